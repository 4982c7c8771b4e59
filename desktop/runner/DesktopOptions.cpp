// Command-line parsing of the desktop runner.
#include "DesktopOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

// The whole text must be one base-10 number within low..high, both included. `out` is written only
// on success, so a refused value leaves the option's default in place. Empty text is turned away
// first because strtol would return 0 with `end` on the terminator, which the later test would
// accept as a number.
bool parseInt(const std::string& text, int low, int high, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so a value left by an earlier
    // call would make a good number look bad.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // `*end` catches trailing characters: "12x" stops at the x and is refused. The range is
    // checked while the value is still a long, so the cast below cannot cut it short.
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// Accepts a frame time above 0 and up to 1. Zero is refused because fixedDt uses 0 for "measured".
// strtod also reads "inf" and "nan" and returns infinity on overflow, hence the isfinite test.
bool parseSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1.0) return false;
    out = static_cast<float>(v);
    return true;
}

// Splits at the first x of either case, so "1136x640" gives 1136 and 640. Anything extra falls
// into the second half and fails there: "800x600x2" hands "600x2" to parseInt. `out` changes only
// when both halves are good.
bool parseSize(const std::string& text, engine::Size& out) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseInt(text.substr(0, x), 16, 16384, w) || !parseInt(text.substr(x + 1), 16, 16384, h))
        return false;
    out = engine::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// Checks the shape only, not whether texts exist for the language: 2 to 8 ASCII letters, hyphens
// or underscores. "vi" and "pt-BR" pass, "e" and "en1" do not.
bool isLanguageCode(const std::string& text) {
    if (text.size() < 2 || text.size() > 8) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
    return true;
}

// The options, one row each: the parser and usage() both come from this table, and a test holds
// the README's options block to usage().
struct OptionRow {
    const char* name;
    // The value's placeholder in usage(); null: a switch.
    const char* value;
    // Its line (or lines, at '\n') in usage().
    const char* help;
    // Takes the value (empty for a switch); the refusal's text, or empty when taken.
    std::string (*take)(DesktopOptions& options, const std::string& value);
    // The value may be left out ("--demo", "--demo enemies"): usage() lists the row twice.
    const char* plainHelp = nullptr;
};

// The result is never empty, which is what makes parse() stop: refuse("--frames", "a whole number
// of frames", "abc") reads: --frames wants a whole number of frames, not "abc".
std::string refuse(const char* option, const char* wants, const std::string& value) {
    return std::string(option) + " wants " + wants + ", not \"" + value + "\"";
}

// Rows appear in usage() in this order. The takers capture nothing, so they convert to the plain
// function pointer in OptionRow. Each looks only at its own value; rules between options belong
// after the loop in parse(), since a taker can't know what is still to come on the command line.
const OptionRow kOptions[] = {
    {"--headless", nullptr, "no window: draw off screen (fixed frame time, 600 frames unless --frames)",
     [](DesktopOptions& o, const std::string&) {
         o.headless = true;
         return std::string();
     }},
    {"--frames", "N", "stop after N frames",
     [](DesktopOptions& o, const std::string& v) {
         // The low bound is 1 because 0 in `frames` stands for "no limit given".
         return parseInt(v, 1, 100000000, o.frames) ? std::string()
                                                    : refuse("--frames", "a whole number of frames", v);
     }},
    {"--fixed-dt", "S", "every frame lasts S seconds (0 < S <= 1); default: measured",
     [](DesktopOptions& o, const std::string& v) {
         return parseSeconds(v, o.fixedDt) ? std::string()
                                           : refuse("--fixed-dt", "seconds above 0 and at most 1", v);
     }},
    {"--screenshot", "FILE", "write the last frame drawn as a PNG",
     [](DesktopOptions& o, const std::string& v) {
         // "--screenshot=" arrives here with an empty value. An empty field means the option was
         // not given, so accepting it would silently drop the request. The other file and folder
         // options refuse it for the same reason.
         if (v.empty()) return std::string("--screenshot wants a file name");
         o.screenshot = v;
         return std::string();
     }},
    {"--size", "WxH", "window size in pixels (default 1136x640); the design width stays 1136",
     [](DesktopOptions& o, const std::string& v) {
         return parseSize(v, o.frameSize) ? std::string()
                                          : refuse("--size", "WIDTHxHEIGHT (16 to 16384 each)", v);
     }},
    {"--lang", "xx", "language code (\"vi\" for the Vietnamese texts)",
     [](DesktopOptions& o, const std::string& v) {
         if (!isLanguageCode(v)) return refuse("--lang", "a language code such as vi or en", v);
         o.language = v;
         return std::string();
     }},
    {"--writable", "DIR", "folder for settings, saves and screen captures",
     [](DesktopOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--writable wants a folder");
         o.writablePath = v;
         return std::string();
     }},
    {"--record", "FILE",
     "write every frame's time and input, and what came from outside, to FILE\n"
     "when the run ends",
     [](DesktopOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--record wants a file name");
         o.recordPath = v;
         return std::string();
     }},
    {"--replay", "FILE",
     "play FILE's frames, input and outside answers instead of live ones\n"
     "(headless or in a window); nothing is sent to the network or the host",
     [](DesktopOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--replay wants a file name");
         o.replayPath = v;
         return std::string();
     }},
    {"--autoplay", nullptr, "the bot plays, until the player is hit (headless: 36000 frames at most)",
     [](DesktopOptions& o, const std::string&) {
         o.autoplay = true;
         return std::string();
     }},
    {"--seed", "N", "the run the bot plays (default 1); the same seed plays the same run",
     [](DesktopOptions& o, const std::string& v) {
         // parseInt writes an int while the seed is a uint64_t, so the number goes through a
         // local; the low bound of 0 keeps the cast from wrapping a negative.
         int seed = 0;
         if (!parseInt(v, 0, 1000000000, seed))
             return refuse("--seed", "a whole number from 0 to 1000000000", v);
         o.seed = static_cast<uint64_t>(seed);
         return std::string();
     }},
    {"--revive-gems", "N",
     "with --autoplay: the player is given N gems, and the bot revives with them\n"
     "after a hit while they pay for it",
     [](DesktopOptions& o, const std::string& v) {
         return parseInt(v, 0, 1000000, o.reviveGems)
                    ? std::string()
                    : refuse("--revive-gems", "a whole number of gems from 0 to 1000000", v);
     }},
    {"--soak", "MINUTES",
     "with --autoplay: run after run for MINUTES (2 or more) of game time, then\n"
     "one line of figures; fails when the bot does not really play",
     [](DesktopOptions& o, const std::string& v) {
         // The upper bound also keeps the launcher's frame count within an int: 10000 minutes at
         // 3600 frames each is 36,000,000.
         return parseInt(v, 2, 10000, o.soakMinutes) ? std::string()
                                                     : refuse("--soak", "whole minutes from 2 to 10000", v);
     }},
    {"--demo", "enemies", "every enemy kind at work, a few at a time, with health bars and hit boxes",
     [](DesktopOptions& o, const std::string& v) {
         o.demo = true;
         if (!v.empty() && v != "enemies")
             return std::string("--demo knows the scene \"enemies\", not \"" + v + "\"");
         // Empty for a plain "--demo", which selects the engine's own scene.
         o.demoName = v;
         return std::string();
     },
     "the engine's own demonstration scene instead of the game"},
    {"--gallery", "DIR", "every screen in English and Vietnamese as PNGs in DIR, with DIR/index.html",
     [](DesktopOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--gallery wants a folder");
         o.galleryDir = v;
         // The gallery draws off screen whether or not --headless is given.
         o.headless = true;
         return std::string();
     }},
    {"--sizes", "LIST", "with --gallery: every screen at each size (WxH,WxH,...), a folder each",
     [](DesktopOptions& o, const std::string& v) {
         // A second --sizes replaces the first list instead of adding to it.
         o.gallerySizes.clear();
         // The bound is <= so that an empty last piece is still looked at: in "800x600," the
         // second turn starts at 8, the text's length, and parseSize refuses the empty piece.
         // Without the comma the text is 7 long, `at` becomes 8 and the loop ends.
         for (std::size_t at = 0; at <= v.size();) {
             // With no comma left, find returns npos; min turns that into the end of the text.
             const std::size_t comma = std::min(v.find(',', at), v.size());
             engine::Size size;
             if (!parseSize(v.substr(at, comma - at), size))
                 return refuse("--sizes", "WIDTHxHEIGHT,WIDTHxHEIGHT,... (16 to 16384 each)", v);
             o.gallerySizes.push_back(size);
             at = comma + 1;
         }
         return std::string();
     }},
    {"--mute", nullptr, "no sound in a window (off screen there is never sound)",
     [](DesktopOptions& o, const std::string&) {
         o.mute = true;
         return std::string();
     }},
    {"--stats", nullptr, "the frame rate and a frame's cost (updates and drawing) in the bottom-left corner",
     [](DesktopOptions& o, const std::string&) {
         o.stats = true;
         return std::string();
     }},
    {"--help", nullptr, "this text and the controls",
     [](DesktopOptions& o, const std::string&) {
         // Only a flag: parsing goes on, so a bad option elsewhere on the line still makes parse()
         // fail.
         o.help = true;
         return std::string();
     }},
};

constexpr std::size_t kHelpColumn = 19;

// Writes one entry, with the help text starting after 21 characters (two of indent plus
// kHelpColumn). "--headless" takes 12 with its indent and is padded by 9; a `left` of more than 18
// characters pushes its help further right but keeps one space between.
void addUsageLine(std::string& text, const std::string& left, const char* help) {
    std::string pad = "  " + left;
    pad.resize(std::max(pad.size() + 1, kHelpColumn + 2), ' ');
    for (const char* line = help;;) {
        const char* end = std::strchr(line, '\n');
        text += pad + std::string(line, end ? end : line + std::strlen(line)) + "\n";
        if (!end) break;
        line = end + 1;
        // Further lines of the same help get blanks in place of the option's name, so they line up
        // under the first.
        pad.assign(kHelpColumn + 2, ' ');
    }
}

} // namespace

const char* DesktopOptions::usage() {
    // Built on the first call and kept for the rest of the program, so the returned pointer stays
    // valid and callers must not free it.
    static const std::string text = [] {
        std::string lines = "usage: vornel [options]\n";
        for (const OptionRow& row : kOptions) {
            if (row.plainHelp) addUsageLine(lines, row.name, row.plainHelp);
            addUsageLine(lines, row.value ? std::string(row.name) + " " + row.value : row.name, row.help);
        }
        return lines;
    }();
    return text.c_str();
}

// Starts from the defaults, skips the program name and stops at the first error. After a false
// return, `options` may hold the values taken so far, so go by the result before using them.
bool DesktopOptions::parse(int argc, const char* const* argv, DesktopOptions& options, std::string& error) {
    options = DesktopOptions();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options with a value take it from the next argument or after '='.
        std::string name = arg, value;
        bool inlineValue = false;
        // The split is at the first '=', so "--screenshot=a=b.png" keeps "a=b.png" as its value.
        // Arguments without leading dashes are left whole.
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        if (name == "-h") name = "--help";
        const OptionRow* row = nullptr;
        for (const OptionRow& candidate : kOptions)
            if (name == candidate.name) row = &candidate;
        if (!row) {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        // Tests inlineValue, not the value's text, so "--mute=" is refused as well.
        if (!row->value && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        // "--demo --stats" leaves --stats to the next turn, while "--demo enemies" takes the word.
        // An option that must have a value takes whatever follows, so "--frames -5" reaches
        // parseInt and is refused by its range.
        if (row->value && !inlineValue) {
            // A value that may be left out is one only when it does not look like an option.
            const bool next = i + 1 < argc && !(row->plainHelp && argv[i + 1][0] == '-');
            if (next)
                value = argv[++i];
            else if (!row->plainHelp) {
                error = name + " needs a value";
                return false;
            }
        }
        // A repeated option runs its taker again, so the later value wins: "--frames 10 --frames
        // 20" ends at 20.
        error = row->take(options, value);
        if (!error.empty()) return false;
    }
    // Combinations are checked only once every argument is taken, so the order on the command line
    // does not matter.
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        error = "--record and --replay cannot be combined";
        return false;
    }
    if (!options.galleryDir.empty() && (options.autoplay || options.demo || !options.recordPath.empty() ||
                                        !options.replayPath.empty() || !options.writablePath.empty())) {
        // Its shots write to the store (a best score, the gift's day): never to a player's own.
        error = "--gallery sets up its own screens on a store of its own: it cannot be combined with "
                "--autoplay, --demo, --record, --replay or --writable";
        return false;
    }
    if (!options.gallerySizes.empty() && options.galleryDir.empty()) {
        error = "--sizes are the gallery's screen sizes: it needs --gallery";
        return false;
    }
    if (options.soakMinutes > 0 && !options.autoplay) {
        error = "--soak is a way for the bot to play: it needs --autoplay";
        return false;
    }
    // An explicit "--revive-gems 0" equals the default and passes without --autoplay.
    if (options.reviveGems > 0 && (!options.autoplay || options.soakMinutes > 0)) {
        // The soak buys the gems it revives with.
        error =
            "--revive-gems are the gems the bot revives with in one run: it needs --autoplay and no --soak";
        return false;
    }
    // --record is not refused here: a bot's run can be recorded.
    if (options.autoplay && (!options.replayPath.empty() || options.demo)) {
        error = "--autoplay plays by itself: it cannot be combined with --replay or --demo";
        return false;
    }
    return true;
}

} // namespace desktop
