// Sprites, textures and sheets: real picture sizes, the shared texture cache, async loads
// delivered on the main thread, sheet plists, and missing or damaged input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "EngineHarness.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;
using engine::testing::EngineHarness;

namespace {

// A format-2 sheet as the assets generator writes it.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>hero_1.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{40,60}}</string>
            <key>offset</key><string>{3,-2}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{8,0},{40,60}}</string>
            <key>sourceSize</key><string>{50,64}</string>
        </dict>
        <key>hero_2.png</key>
        <dict>
            <key>frame</key><string>{{50,4},{30,20}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceColorRect</key><string>{{0,0},{30,20}}</string>
            <key>sourceSize</key><string>{30,20}</string>
        </dict>
        <key>broken.png</key>
        <dict>
            <key>frame</key><string>{{1,2},{oops}}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>hero.png</string>
        <key>size</key><string>{128,128}</string>
    </dict>
</dict>
</plist>
)";

} // namespace

TEST(Sprite, TakesItsSizeFromTheRealPicture) {
    EngineHarness h;
    h.writePicture("art/ship.png", 37, 21);
    FileUtils::getInstance()->addSearchPath(h.tempDir() + "art/", true);
    // The bare name is found through the search path added above, and the size comes from the
    // file, as no rectangle is given.
    Sprite* sprite = Sprite::create("ship.png");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(37, 21));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(100, 100);
    // The anchor is the middle, so the box starts half a size before the position: 100 - 37 / 2 =
    // 81.5 and 100 - 21 / 2 = 89.5.
    EXPECT_TRUE(sprite->getBoundingBox().equals(Rect(81.5f, 89.5f, 37, 21)));

    // Flipping mirrors the picture, not the box.
    sprite->setFlippedX(true);
    EXPECT_TRUE(sprite->getBoundingBox().equals(Rect(81.5f, 89.5f, 37, 21)));

    // With a rectangle the sprite shows only that part of the picture and takes its size from it.
    Sprite* part = Sprite::create("ship.png", Rect(0, 0, 10, 5));
    EXPECT_EQ(part->getContentSize(), Size(10, 5));
    // Both sprites share one texture; the part is not a copy of the pixels.
    EXPECT_EQ(part->getTexture(), sprite->getTexture());
}

TEST(Sprite, AMissingPictureGivesAnEmptySpriteAndALogLine) {
    EngineHarness h;
    LogCapture log;
    Scene* scene = Scene::create();
    h.runScene(scene);
    Sprite* sprite = Sprite::create("nowhere.png");
    // A failed load still gives a usable node, so callers can set it up and add it to a scene
    // without checking for null.
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_TRUE(log.contains("nowhere.png"));
    scene->addChild(sprite);
    h.step(); // drawing an empty sprite is harmless

    // Forgets the lines of the first case, so that the check below sees only what the missing
    // frame logs.
    log.clear();
    Sprite* framed = Sprite::createWithSpriteFrameName("no_frame.png");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("no_frame.png"));
}

TEST(Sprite, ADamagedPictureIsTreatedAsMissing) {
    EngineHarness h;
    LogCapture log;
    // The first four bytes are those of a real PNG signature and the rest is not, so the file
    // exists and begins like a picture but cannot be read as one.
    const std::string path = h.writeFile("bad.png", "\x89PNG but not really");
    Sprite* sprite = Sprite::create(path);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("bad.png"));
}

TEST(SpriteTextureCache, TheSamePictureAddedTwiceIsOneTexture) {
    EngineHarness h;
    h.writePicture("a.png", 4, 4);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* byName = cache->addImage("a.png");
    // The full path of the same file. Both forms must lead to one cache key, or the picture would
    // be held in memory twice.
    Texture2D* byPath = cache->addImage(h.tempDir() + "a.png");
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(byName->getPixelsWide(), 4);
    // Four bytes for each pixel: 4 × 4 × 4 = 64.
    EXPECT_EQ(byName->getImage().getData().size(), 4u * 4u * 4u);
}

TEST(SpriteTextureCache, APictureIsDecodedOnItsFirstUseNotWhenAdded) {
    EngineHarness h;
    const std::string path = h.writePicture("a.png", 6, 4);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being taken for a
    // function declaration. The file is opened as binary so that the bytes are copied unchanged.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header whole, the pixel data cut short.
    h.writeFile("cut.png", bytes.substr(0, 40));
    TextureCache* cache = TextureCache::getInstance();

    Texture2D* texture = cache->addImage("a.png");
    ASSERT_NE(texture, nullptr);
    // The size is known before any pixel is decoded, which is what lets a sprite be laid out from
    // an undecoded texture.
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    Scene* scene = Scene::create();
    scene->addChild(Sprite::createWithTexture(texture));
    h.director()->runWithScene(scene);
    h.step(3); // the headless backend draws nothing
    // Must come before the next line: asking for the image data is what sets off the decoding,
    // here 6 × 4 × 4 = 96 bytes.
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(texture->getImage().getData().size(), 6u * 4u * 4u);
    EXPECT_TRUE(texture->isDecoded());

    LogCapture log;
    Texture2D* cut = cache->addImage("cut.png");
    ASSERT_NE(cut, nullptr); // its header is sound
    // A PNG's signature (8 bytes) and header chunk (25 bytes) fit into the 40 bytes kept, so the
    // width can be read although the pixels are cut off.
    EXPECT_EQ(cut->getPixelsWide(), 6);
    // The damage shows only on first use: decoding then gives an empty image and a log line, while
    // the texture object itself stays valid.
    EXPECT_TRUE(cut->getImage().empty());
    EXPECT_TRUE(log.contains("cut.png"));
}

TEST(SpriteTextureCache, AsyncLoadsCompleteOnTheMainThreadDuringAFrame) {
    EngineHarness h;
    h.writePicture("big.png", 64, 32);
    h.writePicture("big2.png", 8, 8);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<Texture2D*> delivered;
    std::vector<std::thread::id> threads;
    TextureCache* cache = TextureCache::getInstance();
    // Notes both the texture and the thread of each call. The lists need no lock, because
    // callbacks run on the main thread only, which the test checks below.
    auto record = [&](Texture2D* texture) {
        delivered.push_back(texture);
        threads.push_back(std::this_thread::get_id());
    };
    // The missing one first: its failure is posted at once, and a later request could find the
    // loader already done with the earlier ones.
    cache->addImageAsync("missing.png", record);
    cache->addImageAsync("big.png", record);
    cache->addImageAsync("big2.png", record);
    cache->addImageAsync("big.png", record); // the same picture again
    // Waits until the loader has finished, so that a single step can deliver everything and the
    // test does not depend on timing.
    cache->waitForAsyncLoads();
    EXPECT_TRUE(delivered.empty()); // only a frame delivers
    h.step();
    // Every request gets its own callback, the failed one and the repeated one too: four calls for
    // three names.
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_THAT(threads, ::testing::Each(mainThread));
    // The missing one fails at once; the others arrive in request order.
    EXPECT_EQ(delivered[0], nullptr);
    ASSERT_NE(delivered[1], nullptr);
    EXPECT_EQ(delivered[1]->getContentSize(), Size(64, 32));
    // The second request for big.png gets the same texture as the first, not a second copy.
    EXPECT_EQ(delivered[3], delivered[1]);
    // big.png and big2.png; the missing picture leaves no entry behind.
    EXPECT_EQ(cache->getTextureCount(), 2u);

    // Already cached: still delivered at the next frame, not during the call.
    delivered.clear();
    cache->addImageAsync("big2.png", record);
    // The callback is put off even though the texture is at hand, so a caller can rely on it not
    // running inside addImageAsync().
    EXPECT_TRUE(delivered.empty());
    h.step();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->getContentSize(), Size(8, 8));
}

TEST(SpriteTextureCache, UnboundAsyncCallbacksAreNotCalled) {
    EngineHarness h;
    h.writePicture("c.png", 2, 2);
    bool called = false;
    TextureCache::getInstance()->addImageAsync("c.png", [&](Texture2D*) { called = true; });
    // Takes away the callback but not the load. This matters when whatever the callback refers to
    // may be gone before the picture arrives.
    TextureCache::getInstance()->unbindImageAsync("c.png");
    TextureCache::getInstance()->waitForAsyncLoads();
    h.step();
    EXPECT_FALSE(called);
    // The picture was still loaded and is kept under its full path, so a later request finds it in
    // the cache.
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey(h.tempDir() + "c.png"), nullptr);
}

TEST(SpriteFrameCache, ReadsFrameGeometryFromASheetAndSkipsBrokenFrames) {
    EngineHarness h;
    LogCapture log;
    // The sheet names its texture just "hero.png"; the picture lies in the sheet's own folder, and
    // that is where it has to be found.
    h.writePicture("sheets/hero.png", 128, 128);
    h.writeFile("sheets/hero.plist", kSheet);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheets/hero.plist");
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("sheets/hero.plist"));
    // Two of the three entries: the frame of broken.png has no readable size, so it is skipped
    // with a log line and the rest of the sheet is kept.
    EXPECT_EQ(frames->getSpriteFrameCount(), 2u);
    EXPECT_TRUE(log.contains("broken.png"));

    SpriteFrame* one = frames->getSpriteFrameByName("hero_1.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getRect(), Rect(2, 4, 40, 60));
    EXPECT_EQ(one->getOffset(), Vec2(3, -2));
    EXPECT_EQ(one->getOriginalSize(), Size(50, 64));
    EXPECT_FALSE(one->isRotated());
    EXPECT_TRUE(frames->getSpriteFrameByName("hero_2.png")->isRotated());

    // A trimmed frame keeps the untrimmed layout: content size and offset inside it.
    Sprite* sprite = Sprite::createWithSpriteFrameName("hero_1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(50, 64));
    // The 40 × 60 picture is centred in the 50 × 64 original, leaving (50 - 40) / 2 = 5 and (64 -
    // 60) / 2 = 2, and the sheet's offset of (3, -2) is added: (8, 0).
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(5 + 3, 2 - 2));
    EXPECT_EQ(sprite->getTextureRect(), Rect(2, 4, 40, 60));
    // A leading '#' is not part of the frame's name. The size is the upright 30 × 20, although the
    // frame is stored rotated.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("#hero_2.png")->getContentSize(), Size(30, 20));

    // Frame animation swaps frames on a live sprite.
    sprite->setSpriteFrame(frames->getSpriteFrameByName("hero_2.png"));
    // The swap replaces everything the old frame set, size and rotation included; nothing of
    // hero_1.png's 50 × 64 layout may remain.
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("hero_2.png")));
}

TEST(SpriteFrameCache, ToleratesFormat3Sheets) {
    EngineHarness h;
    h.writePicture("v3.png", 64, 64);
    h.writeFile("v3.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>gem.png</key><dict>
    <key>aliases</key><array/>
    <key>spriteOffset</key><string>{1,1}</string>
    <key>spriteSize</key><string>{10,12}</string>
    <key>spriteSourceSize</key><string>{12,14}</string>
    <key>textureRect</key><string>{{3,5},{10,12}}</string>
    <key>textureRotated</key><true/>
  </dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>3</integer><key>textureFileName</key><string>v3.png</string></dict>
</dict></plist>
)");
    // Format 3 uses other key names for the same geometry: textureRect gives the rectangle,
    // spriteSourceSize the untrimmed size and textureRotated the rotation.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("v3.plist");
    SpriteFrame* gem = SpriteFrameCache::getInstance()->getSpriteFrameByName("gem.png");
    ASSERT_NE(gem, nullptr);
    // The rectangle is kept as written, 10 wide and 12 high; rotation does not swap its sides.
    EXPECT_EQ(gem->getRect(), Rect(3, 5, 10, 12));
    EXPECT_EQ(gem->getOriginalSize(), Size(12, 14));
    EXPECT_TRUE(gem->isRotated());
}

TEST(SpriteFrameCache, DamagedOrMissingSheetsAddNothing) {
    EngineHarness h;
    LogCapture log;
    // Ends in the middle of a key, so the text cannot be parsed at all.
    h.writeFile("damaged.plist", "<plist><dict><key>frames</key><dict><key>x");
    // Well formed, but the picture it names does not exist; its frame must not be added without a
    // texture.
    h.writeFile("notexture.plist", R"(<plist version="1.0"><dict><key>frames</key><dict>
<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>gone.png</string></dict>
</dict></plist>)");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("damaged.plist");
    frames->addSpriteFramesWithFile("notexture.plist");
    frames->addSpriteFramesWithFile("absent.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    // A sheet that added nothing does not count as loaded.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("notexture.plist"));
    // The log names the picture that is missing here, and for the absent sheet the sheet itself,
    // so each failure can be traced to its file.
    EXPECT_TRUE(log.contains("gone.png"));
    EXPECT_TRUE(log.contains("absent.plist"));
}
