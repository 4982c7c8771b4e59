// `vornel --gallery` as a child process: every screen in every language is written as a picture
// that shows something, each language really is drawn in its own words, and the index page
// names and shows every picture.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/Image.h"
#include "gallery/Gallery.h"
#include "persistence/StoreTestSupport.h"

namespace {

using desktop::Gallery;

struct Outcome {
    int status = -1;
    std::string log;
};

Outcome vornel(const std::string& args) {
    const std::string command = std::string(VORNEL_RUNNER_ENV " " VORNEL_RUNNER) + " " + args + " 2>&1";
    Outcome run;
    std::FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.log.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::size_t distinctColours(const engine::Image& image) {
    std::set<std::uint32_t> colours;
    const auto& data = image.getData();
    for (std::size_t i = 0; i + 3 < data.size() && colours.size() < 1000; i += 4)
        colours.insert(static_cast<std::uint32_t>(data[i]) << 16 |
                       static_cast<std::uint32_t>(data[i + 1]) << 8 | data[i + 2]);
    return colours.size();
}

// One gallery for the whole suite: it is the slow part.
class GalleryRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir();
        outcome = new Outcome(vornel("--gallery " + dir->path() + "shots --size 568x320"));
    }
    static void TearDownTestSuite() {
        delete outcome;
        delete dir;
    }
    static std::string shotPath(const std::string& shot, const std::string& language) {
        return dir->path() + "shots/" + Gallery::fileName(shot, language);
    }

    static TempDir* dir;
    static Outcome* outcome;
};

TempDir* GalleryRun::dir = nullptr;
Outcome* GalleryRun::outcome = nullptr;

TEST_F(GalleryRun, WritesEveryScreenInEveryLanguageAsAPictureThatShowsSomething) {
    ASSERT_EQ(outcome->status, 0) << outcome->log;
    std::size_t pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir->path() + "shots"))
        if (entry.path().extension() == ".png") ++pictures;
    EXPECT_EQ(pictures, Gallery::shots().size() * Gallery::languages().size());
    for (const desktop::GalleryShot& shot : Gallery::shots()) {
        for (const std::string& language : Gallery::languages()) {
            SCOPED_TRACE(Gallery::fileName(shot.name, language));
            engine::Image image;
            ASSERT_TRUE(image.initWithImageFile(shotPath(shot.name, language)));
            EXPECT_EQ(image.getWidth(), 568);
            EXPECT_EQ(image.getHeight(), 320);
            // A blank or single-colour frame (nothing drawn, a scene that never came) has a handful.
            EXPECT_GT(distinctColours(image), 32u);
        }
    }
}

TEST_F(GalleryRun, EachLanguageIsDrawnInItsOwnWords) {
    ASSERT_EQ(outcome->status, 0) << outcome->log;
    // The home menu's buttons and captions are in the language; the same picture twice would
    // mean the language never reached the scenes.
    for (const char* shot : {"home", "gift", "result"}) {
        SCOPED_TRACE(shot);
        engine::Image english, vietnamese;
        ASSERT_TRUE(english.initWithImageFile(shotPath(shot, "en")));
        ASSERT_TRUE(vietnamese.initWithImageFile(shotPath(shot, "vi")));
        EXPECT_NE(english.getData(), vietnamese.getData());
    }
}

TEST_F(GalleryRun, TheIndexPageShowsEveryPictureByName) {
    ASSERT_EQ(outcome->status, 0) << outcome->log;
    std::ifstream in(dir->path() + "shots/" + Gallery::kIndexName);
    ASSERT_TRUE(in) << "no index page";
    std::stringstream page;
    page << in.rdbuf();
    const std::string html = page.str();
    for (const desktop::GalleryShot& shot : Gallery::shots()) {
        EXPECT_NE(html.find(std::string(">") + shot.name + "<"), std::string::npos) << shot.name;
        for (const std::string& language : Gallery::languages())
            EXPECT_NE(html.find("src=\"" + Gallery::fileName(shot.name, language) + "\""), std::string::npos)
                << Gallery::fileName(shot.name, language);
    }
    EXPECT_NE(html.find("English"), std::string::npos);
    EXPECT_NE(html.find("Vietnamese"), std::string::npos);
}

} // namespace
