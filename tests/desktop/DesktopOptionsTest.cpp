// The runner's bot and gallery options: what is accepted, and what is refused with a reason.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "runner/DesktopOptions.h"

namespace {

using desktop::DesktopOptions;

bool parse(std::vector<const char*> args, DesktopOptions& options, std::string& error) {
    args.insert(args.begin(), "vornel");
    return DesktopOptions::parse(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(DesktopOptions, AutoplayTakesASeedAndMayRecord) {
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--autoplay", "--seed", "42", "--record=bot.rec"}, options, error)) << error;
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.recordPath, "bot.rec");
    ASSERT_TRUE(parse({"--autoplay"}, options, error)) << error;
    EXPECT_EQ(options.seed, 1u);
    EXPECT_EQ(options.soakMinutes, 0);
    EXPECT_EQ(options.reviveGems, 0);
    ASSERT_TRUE(parse({"--autoplay", "--soak", "60"}, options, error)) << error;
    EXPECT_EQ(options.soakMinutes, 60);
    ASSERT_TRUE(parse({"--autoplay", "--revive-gems", "10"}, options, error)) << error;
    EXPECT_EQ(options.reviveGems, 10);
}

TEST(DesktopOptions, TheGalleryDrawsOffScreenAndWithoutAnotherDriver) {
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--gallery", "shots", "--lang", "vi"}, options, error)) << error;
    EXPECT_EQ(options.galleryDir, "shots");
    EXPECT_TRUE(options.headless);
    for (const auto& args :
         std::vector<std::vector<const char*>>{{"--gallery"},
                                               {"--gallery="},
                                               {"--gallery", "d", "--autoplay"},
                                               {"--gallery", "d", "--demo"},
                                               {"--gallery", "d", "--replay", "run.rec"},
                                               {"--record", "r.rec", "--gallery", "d"},
                                               {"--gallery", "d", "--writable", "store"}}) {
        EXPECT_FALSE(parse(args, options, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

TEST(DesktopOptions, RefusesBadSeedsAndAutoplayWithAnotherDriver) {
    const std::vector<std::vector<const char*>> refused = {
        {"--autoplay", "--seed", "-1"},
        {"--autoplay", "--seed", "x"},
        {"--autoplay", "--seed"},
        {"--autoplay", "--replay", "run.rec"},
        {"--autoplay", "--demo"},
        // A soak compares its first minute with its last: it needs two, and the bot.
        {"--autoplay", "--soak", "1"},
        {"--autoplay", "--soak", "x"},
        {"--soak", "5"},
        // Gems are for the bot's one run: the soak buys its own.
        {"--revive-gems", "5"},
        {"--autoplay", "--soak", "5", "--revive-gems", "5"},
        {"--autoplay", "--revive-gems", "-1"},
        {"--autoplay", "--revive-gems", "x"},
    };
    for (const auto& args : refused) {
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << args.back();
        EXPECT_FALSE(error.empty()) << args.back();
    }
}

} // namespace
