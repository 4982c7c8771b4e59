// The runner's options: a table of command lines, each accepted (with what it sets) or refused
// (with the reason); and the README's options block, which must be what `vornel --help` prints.
#include <gmock/gmock.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runner/DesktopOptions.h"

namespace {

using desktop::DesktopOptions;

// Hands one command line to DesktopOptions::parse in the shape main() receives it. The vector is
// taken by value, so the insertion below changes a copy and leaves the row's own arguments as
// written for the trace. The array ends at its last argument, with no null pointer after it as
// main()'s argv has, so the count is the only bound.
bool parse(std::vector<const char*> args, DesktopOptions& options, std::string& error) {
    // Element 0 is the program's name, so {"--frames", "120"} goes in as {"vornel", "--frames",
    // "120"} with a count of 3, and the empty row as a count of 1.
    args.insert(args.begin(), "vornel");
    return DesktopOptions::parse(static_cast<int>(args.size()), args.data(), options, error);
}

// One command line and its expected outcome. An empty refusal selects the accepted branch of the
// loop, so a refused row must name at least some of its message. As check defaults to null,
// refused rows can leave it out.
struct Row {
    // Without the program's name, which parse() adds. The rows hold bare pointers, which is sound
    // because string literals live as long as the program.
    std::vector<const char*> args;
    // Empty: accepted; else a part of the refusal.
    std::string refusal;
    // For an accepted line: what it set.
    std::function<void(const DesktopOptions&)> check = nullptr;
};

// Table-driven: a new option or limit needs only new rows, usually one at each edge of the range
// and one just past it, as with 16384 and 16385 for --size.
TEST(DesktopOptions, EachCommandLineIsAcceptedOrRefusedWithItsReason) {
    using testing::Eq;
    const std::vector<Row> rows = {
        {{},
         "",
         [](const DesktopOptions& o) {
             // The empty command line pins the defaults, so changing a default in DesktopOptions
             // means changing this row too.
             EXPECT_FALSE(o.headless);
             EXPECT_EQ(o.frames, 0);
             EXPECT_EQ(o.fixedDt, 0.0f);
             EXPECT_EQ(o.frameSize.width, 1136.0f);
             EXPECT_EQ(o.seed, 1u);
             EXPECT_EQ(o.soakMinutes, 0);
             EXPECT_EQ(o.reviveGems, 0);
         }},
        // --frames: a whole number from 1.
        {{"--frames", "120"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.frames, 120); }},
        {{"--frames=7"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.frames, 7); }},
        {{"--frames", "0"}, "--frames wants a whole number of frames, not \"0\""},
        {{"--frames", "-3"}, "--frames wants a whole number of frames"},
        {{"--frames", "12x"}, "not \"12x\""},
        {{"--frames", "99999999999999999999"}, "--frames wants a whole number of frames"},
        {{"--frames"}, "--frames needs a value"},
        // --fixed-dt: seconds in (0, 1].
        {{"--fixed-dt", "0.02"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.fixedDt, 0.02f); }},
        {{"--fixed-dt", "1"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.fixedDt, 1.0f); }},
        {{"--fixed-dt", "0"}, "--fixed-dt wants seconds above 0 and at most 1, not \"0\""},
        {{"--fixed-dt", "1.5"}, "--fixed-dt wants seconds above 0 and at most 1"},
        {{"--fixed-dt", "nan"}, "--fixed-dt wants seconds"},
        {{"--fixed-dt", "inf"}, "--fixed-dt wants seconds"},
        {{"--fixed-dt", ""}, "--fixed-dt wants seconds"},
        // --size: WIDTHxHEIGHT, 16 to 16384 each.
        {{"--size", "1280x720"},
         "",
         [](const DesktopOptions& o) {
             // Exact comparison of floats holds here: whole numbers up to the 16384 limit are
             // represented in a float without rounding.
             EXPECT_EQ(o.frameSize.width, 1280.0f);
             EXPECT_EQ(o.frameSize.height, 720.0f);
         }},
        {{"--size=16X16384"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.frameSize.height, 16384.0f); }},
        {{"--size", "1280"}, "--size wants WIDTHxHEIGHT (16 to 16384 each), not \"1280\""},
        {{"--size", "15x600"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "800x16385"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "x600"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "800x600x2"}, "--size wants WIDTHxHEIGHT"},
        // --lang: a language code.
        {{"--lang", "vi"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.language, "vi"); }},
        {{"--lang", "pt-BR"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.language, "pt-BR"); }},
        {{"--lang", "v"}, "--lang wants a language code such as vi or en, not \"v\""},
        {{"--lang", "verylongcode"}, "--lang wants a language code"},
        {{"--lang", "v1"}, "--lang wants a language code"},
        // The bot, its seed and its soak.
        {{"--autoplay", "--seed", "42", "--record=bot.rec"},
         "",
         [](const DesktopOptions& o) {
             // One line mixes a bare switch, a value given as the next argument and a value joined
             // by "=", so it also shows that each takes just its own arguments.
             EXPECT_TRUE(o.autoplay);
             EXPECT_EQ(o.seed, 42u);
             EXPECT_EQ(o.recordPath, "bot.rec");
         }},
        {{"--autoplay", "--soak", "60"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.soakMinutes, 60); }},
        {{"--autoplay", "--seed", "-1"}, "--seed wants a whole number from 0 to 1000000000"},
        {{"--autoplay", "--seed", "x"}, "--seed wants"},
        {{"--autoplay", "--seed"}, "--seed needs a value"},
        {{"--autoplay", "--replay", "run.rec"}, "--autoplay plays by itself"},
        {{"--autoplay", "--demo"}, "--autoplay plays by itself"},
        // A soak compares its first minute with its last: it needs two, and the bot.
        {{"--autoplay", "--soak", "1"}, "--soak wants whole minutes from 2 to 10000"},
        {{"--autoplay", "--soak", "x"}, "--soak wants whole minutes"},
        {{"--soak", "5"}, "--soak is a way for the bot to play: it needs --autoplay"},
        // Gems are for the bot's one run: the soak buys its own.
        {{"--autoplay", "--revive-gems", "10"},
         "",
         [](const DesktopOptions& o) { EXPECT_EQ(o.reviveGems, 10); }},
        {{"--revive-gems", "5"}, "--revive-gems are the gems the bot revives with in one run"},
        {{"--autoplay", "--soak", "5", "--revive-gems", "5"}, "it needs --autoplay and no --soak"},
        {{"--autoplay", "--revive-gems", "-1"},
         "--revive-gems wants a whole number of gems from 0 to 1000000"},
        {{"--autoplay", "--revive-gems", "x"}, "--revive-gems wants"},
        // Recording and replay.
        {{"--record", "a.rec", "--replay", "b.rec"}, "--record and --replay cannot be combined"},
        {{"--record="}, "--record wants a file name"},
        {{"--replay", ""}, "--replay wants a file name"},
        // The demonstrations: the scene's name is optional.
        {{"--demo"},
         "",
         [](const DesktopOptions& o) {
             // The flag and the name are separate results: demo tells that a demonstration was
             // asked for, while the name stays empty when none was given.
             EXPECT_TRUE(o.demo);
             EXPECT_EQ(o.demoName, "");
         }},
        {{"--demo", "enemies"}, "", [](const DesktopOptions& o) { EXPECT_EQ(o.demoName, "enemies"); }},
        {{"--demo", "--mute"},
         "",
         [](const DesktopOptions& o) {
             // An argument that is itself an option is not swallowed as the scene's name: --mute
             // takes effect and the name stays empty.
             EXPECT_TRUE(o.mute);
             EXPECT_EQ(o.demoName, "");
         }},
        {{"--demo", "towers"}, "--demo knows the scene \"enemies\", not \"towers\""},
        // The gallery draws off screen, on a store of its own, and without another driver.
        {{"--gallery", "shots", "--lang", "vi"},
         "",
         [](const DesktopOptions& o) {
             EXPECT_EQ(o.galleryDir, "shots");
             // The row never passes --headless; --gallery alone has to turn it on.
             EXPECT_TRUE(o.headless);
         }},
        {{"--gallery", "d", "--sizes", "1024x768,2400x1080"},
         "",
         [](const DesktopOptions& o) {
             // The size is asserted first because reading element 1 of a shorter list would be out
             // of bounds. A failure leaves only this lambda, and the loop goes on to the next row.
             ASSERT_EQ(o.gallerySizes.size(), 2u);
             EXPECT_EQ(o.gallerySizes[1].width, 2400.0f);
         }},
        {{"--gallery", "d", "--sizes", "1024x768,"}, "--sizes wants WIDTHxHEIGHT,WIDTHxHEIGHT,..."},
        {{"--gallery", "d", "--sizes", "big"}, "--sizes wants WIDTHxHEIGHT"},
        {{"--sizes", "1024x768"}, "--sizes are the gallery's screen sizes: it needs --gallery"},
        {{"--gallery"}, "--gallery needs a value"},
        {{"--gallery="}, "--gallery wants a folder"},
        {{"--gallery", "d", "--autoplay"}, "--gallery sets up its own screens"},
        {{"--gallery", "d", "--demo"}, "--gallery sets up its own screens"},
        {{"--gallery", "d", "--replay", "run.rec"}, "--gallery sets up its own screens"},
        {{"--record", "r.rec", "--gallery", "d"}, "--gallery sets up its own screens"},
        {{"--gallery", "d", "--writable", "store"}, "--gallery sets up its own screens"},
        // Switches, help, and what is no option.
        {{"--headless", "--mute"}, "", [](const DesktopOptions& o) { EXPECT_TRUE(o.headless && o.mute); }},
        {{"--stats"}, "", [](const DesktopOptions& o) { EXPECT_TRUE(o.stats); }},
        {{"--stats=on"}, "--stats takes no value"},
        {{"-h"}, "", [](const DesktopOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--help"}, "", [](const DesktopOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot="}, "--screenshot wants a file name"},
        {{"--writable="}, "--writable wants a folder"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"frames"}, "unknown option \"frames\""},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const char* arg : row.args) line += std::string(arg) + " ";
        // Names the command line in every failure below, including those raised inside a row's
        // check.
        SCOPED_TRACE(line);
        // Fresh for each row, so a value set by one command line can't satisfy the next one's
        // check.
        DesktopOptions options;
        std::string error;
        const bool accepted = parse(row.args, options, error);
        if (row.refusal.empty()) {
            // A wrongly refused line ends the whole test here, printing the parser's reason; later
            // rows are not run.
            ASSERT_TRUE(accepted) << error;
            // A row may be accepted without a check, and calling an empty std::function would
            // throw.
            if (row.check) row.check(options);
        } else {
            EXPECT_FALSE(accepted);
            // A part of the message is enough, so rows can share a short form: "not \"12x\""
            // checks only that the refused value is quoted back.
            EXPECT_THAT(error, testing::HasSubstr(row.refusal));
        }
    }
}

TEST(DesktopOptions, TheReadmeOptionsBlockIsTheUsage) {
    // A file that can't be opened reads as an empty string, which then fails at the search for the
    // block's head.
    std::ifstream file(VORNEL_README);
    // Stream buffer iterators keep spaces and newlines, which the exact comparison at the end
    // depends on.
    const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string head = "```\nbuild/default/desktop/vornel [options]\n";
    const auto start = readme.find(head);
    ASSERT_NE(start, std::string::npos) << "the README has no options block";
    // The search starts past the head because the head itself begins with a fence: from start it
    // would find the opening one again.
    const auto end = readme.find("```\n", start + head.size());
    ASSERT_NE(end, std::string::npos);
    // The head is 43 characters long, so with start at 100 and end at 500 the block is the 357
    // characters from 143 on. It keeps the newline before the closing fence, so the usage has to
    // end with one too.
    const std::string block = readme.substr(start + head.size(), end - start - head.size());
    const std::string usage = DesktopOptions::usage();
    // The usage's first line is dropped because its counterpart in the README was already matched
    // as part of the head. The rest must agree character for character, so any change to an
    // option's help text has to be made in the README as well.
    EXPECT_EQ(block, usage.substr(usage.find('\n') + 1))
        << "the README's options block says what `vornel --help` says";
}

} // namespace
