// Every manifest entry loaded through the engine the way the game loads it, in strict-resources
// mode: frames through their sheets, pictures and sounds through the game's search paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineHarness.h"
#include "app/GameResources.h"
#include "assets/AssetManifest.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Value.h"

using assets_test::manifest;
using engine::FileUtils;

namespace {

// Runs each test against the generated files inside a strict harness. The harness is a member, so
// it exists before SetUp and outlives TearDown, and both may use the engine's singletons.
class StrictLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils* files = FileUtils::getInstance();
        // Kept so that TearDown can put the previous root back; the test's own root applies only
        // while it runs.
        _savedRoot = files->getDefaultResourceRootPath();
        files->setDefaultResourceRootPath(assets_test::resourceRoot());
        GameResources::useSearchPaths();
    }

    void TearDown() override {
        FileUtils::getInstance()->setDefaultResourceRootPath(_savedRoot);
        // Done here, not left to the members' destruction, so the audio engine goes while the
        // harness still exists.
        engine::AudioEngine::destroyInstance();
    }

    // Static because it supplies the harness's initialiser, which runs while the fixture is still
    // being constructed.
    static engine::testing::EngineHarness::Options strict() {
        engine::testing::EngineHarness::Options options;
        options.strictResources = true;
        return options;
    }

    engine::testing::EngineHarness harness{strict()};
    // Must be declared after harness, since members are initialised in declaration order. It is a
    // reference to the harness's own list, so names reported later in a test appear in it without
    // asking again.
    const std::vector<std::string>& misses = harness.missingResources();

private:
    std::string _savedRoot;
};

} // namespace

TEST_F(StrictLoadTest, EveryFrameComesFromItsSheetAtItsSize) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // All sheets are loaded before any frame is looked up, so the frames are checked with the
    // whole set in the cache together, not sheet by sheet.
    for (const auto& sheet : manifest().sheets) {
        cache->addSpriteFramesWithFile(sheet.name + ".plist");
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet.name + ".plist")) << sheet.name;
    }
    for (const auto& sheet : manifest().sheets) {
        for (const auto& frame : sheet.frames) {
            SCOPED_TRACE(frame.name);
            engine::SpriteFrame* sf = cache->findSpriteFrame(frame.name);
            ASSERT_NE(sf, nullptr) << "not in the frame cache";
            // The plain-file test of the sheets compares width with width and height with height,
            // which holds only for frames stored unrotated.
            EXPECT_FALSE(sf->isRotated());
            EXPECT_EQ(sf->getOriginalSize(), engine::Size(float(frame.width), float(frame.height)));
            ASSERT_NE(sf->getTexture(), nullptr);
            // Goes by name again, as the game does, to show that the sprite takes the full
            // manifest size from the cached frame.
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame.name);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getContentSize(), engine::Size(float(frame.width), float(frame.height)));
        }
    }
    // Catches names the engine reported as missing while still returning something usable, which
    // the checks above would not notice.
    EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
}

TEST_F(StrictLoadTest, EveryPictureFileResolvesThroughTheSearchPathsAtItsSize) {
    for (const auto& file : manifest().files) {
        SCOPED_TRACE(file.name);
        const std::string path = FileUtils::getInstance()->fullPathForFilename(file.name);
        ASSERT_FALSE(path.empty());
        int w = 0, h = 0;
        // Fatal, because w and h have meaning only after a successful read.
        ASSERT_TRUE(engine::Image::readSize(path, w, h));
        EXPECT_EQ(w, file.width);
        EXPECT_EQ(h, file.height);
        // Uses the bare name, not the path found above, so that creating the sprite has to resolve
        // it through the search paths too.
        engine::Sprite* sprite = engine::Sprite::create(file.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size(float(file.width), float(file.height)));
    }
    EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
}

TEST_F(StrictLoadTest, SoundsAndFontsResolve) {
    for (const std::string& sound : manifest().sounds) {
        EXPECT_FALSE(FileUtils::getInstance()->fullPathForFilename(sound).empty()) << sound;
        // The call's result is not looked at; a failed preload shows up in misses, as the last
        // test of this file demonstrates for an unknown sound.
        engine::AudioEngine::getInstance()->preloadEffect(sound.c_str());
    }
    // The font map is found through the "fonts" search path and names every TrueType font.
    const engine::ValueMap fontMap = FileUtils::getInstance()->getValueMapFromFile("fontmap.plist");
    for (const std::string& font : manifest().truetype) {
        auto entry = fontMap.find(font);
        // Fatal, since the entry is dereferenced next. The mapped value is then checked as a file,
        // because a name in the map proves nothing about its target.
        ASSERT_NE(entry, fontMap.end()) << font;
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(entry->second.asString())) << font;
    }
    for (const std::string& fnt : manifest().bitmapFonts)
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(fnt)) << fnt;
    EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
}

TEST_F(StrictLoadTest, EveryNameInTheGamesResourceListsIsThere) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    // These two sheets are named apart from kGameSheets, so they are loaded here by hand;
    // addGameSheets below is checked against the list itself.
    for (const char* sheet : {GameResources::kSplashSheet, GameResources::kPromotionSheet}) {
        cache->addSpriteFramesWithFile(sheet);
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    GameResources::addGameSheets();
    for (const char* sheet : GameResources::kGameSheets)
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    // The names come from the game's lists and not from the manifest, so an entry added to the
    // game but never generated fails here.
    for (const char* texture : GameResources::kLoadingTextures)
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(texture)) << texture;
    for (const char* sound : GameResources::kPreloadedSounds)
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(sound)) << sound;
    EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
}

TEST_F(StrictLoadTest, StrictModeReportsANameThatIsNotThere) {
    // Without this the checks above could pass against a mode that reports nothing.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("vornel47.plist");
    engine::Sprite::createWithSpriteFrameName("no such frame.png");
    engine::Sprite::create("no such picture.png");
    engine::AudioEngine::getInstance()->preloadEffect("no such sound.wav");
    // An exact count, not just a non-empty list: it matches one report for each of the three "no
    // such" names, so a double report would fail as well as a silent one.
    EXPECT_EQ(misses.size(), 3u) << ::testing::PrintToString(misses);
}
