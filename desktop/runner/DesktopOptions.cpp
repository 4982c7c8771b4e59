// Command-line parsing of the desktop runner.
#include "DesktopOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace desktop {

namespace {

bool parseInt(const std::string& text, int low, int high, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSeconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 1.0) return false;
    out = static_cast<float>(v);
    return true;
}

bool parseSize(const std::string& text, engine::Size& out) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseInt(text.substr(0, x), 16, 16384, w) || !parseInt(text.substr(x + 1), 16, 16384, h))
        return false;
    out = engine::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

bool isLanguageCode(const std::string& text) {
    if (text.size() < 2 || text.size() > 8) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
    return true;
}

} // namespace

const char* DesktopOptions::usage() {
    return "usage: vornel [options]\n"
           "  --headless         no window: draw off screen (fixed frame time, 600 frames unless --frames)\n"
           "  --frames N         stop after N frames\n"
           "  --fixed-dt S       every frame lasts S seconds (0 < S <= 1)\n"
           "  --screenshot FILE  write the last frame as a PNG\n"
           "  --size WxH         window size in pixels (default 1136x640)\n"
           "  --lang xx          language code (\"vi\" for Vietnamese)\n"
           "  --writable DIR     folder for settings, saves and captures\n"
           "  --record FILE      write every frame's time and input to FILE at the end\n"
           "  --replay FILE      play FILE's frames and input instead of live input\n"
           "  --autoplay         the bot plays, until the player is hit (headless: 36000 frames at most)\n"
           "  --soak MINUTES     with --autoplay: run after run for MINUTES (2 or more) of game time, then\n"
           "                     one line of figures (frames, runs, deaths, revivals, peak memory, frame "
           "cost)\n"
           "  --seed N           the run the bot plays (default 1); the same seed plays the same run\n"
           "  --revive-gems N    with --autoplay: the player is given N gems, and the bot revives with\n"
           "                     them after a hit while they pay for it\n"
           "  --demo             the engine's demonstration scene instead of the game\n"
           "  --demo enemies     every enemy kind at work, with health bars and hit boxes\n"
           "  --gallery DIR      every screen in English and Vietnamese as PNGs in DIR, with DIR/index.html\n"
           "  --sizes LIST       with --gallery: every screen at each size (WxH,WxH,...), a folder each\n"
           "  --mute             no sound\n"
           "  --stats            the frame rate and a frame's cost in the bottom-left corner\n"
           "  --help             this text\n";
}

bool DesktopOptions::parse(int argc, const char* const* argv, DesktopOptions& options, std::string& error) {
    options = DesktopOptions();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Options with a value take it from the next argument or after '='.
        std::string name = arg, value;
        bool inlineValue = false;
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        if (name == "--headless") {
            options.headless = true;
        } else if (name == "--autoplay") {
            options.autoplay = true;
        } else if (name == "--seed") {
            if (!takeValue()) return false;
            int seed = 0;
            if (!parseInt(value, 0, 1000000000, seed)) {
                error = "--seed wants a whole number from 0 to 1000000000, not \"" + value + "\"";
                return false;
            }
            options.seed = static_cast<uint64_t>(seed);
        } else if (name == "--revive-gems") {
            if (!takeValue()) return false;
            if (!parseInt(value, 0, 1000000, options.reviveGems)) {
                error = "--revive-gems wants a whole number of gems from 0 to 1000000, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--soak") {
            if (!takeValue()) return false;
            if (!parseInt(value, 2, 10000, options.soakMinutes)) {
                error = "--soak wants whole minutes from 2 to 10000, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--demo") {
            options.demo = true;
            // An optional scene name: "--demo enemies" or "--demo=enemies".
            if (inlineValue || (i + 1 < argc && argv[i + 1][0] != '-')) {
                if (!takeValue()) return false;
                if (value != "enemies") {
                    error = "--demo knows the scene \"enemies\", not \"" + value + "\"";
                    return false;
                }
                options.demoName = value;
            }
        } else if (name == "--mute") {
            options.mute = true;
        } else if (name == "--stats") {
            options.stats = true;
        } else if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--frames") {
            if (!takeValue()) return false;
            if (!parseInt(value, 1, 100000000, options.frames)) {
                error = "--frames wants a whole number of frames, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--fixed-dt") {
            if (!takeValue()) return false;
            if (!parseSeconds(value, options.fixedDt)) {
                error = "--fixed-dt wants seconds above 0 and at most 1, not \"" + value + "\"";
                return false;
            }
        } else if (name == "--screenshot") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--screenshot wants a file name";
                return false;
            }
            options.screenshot = value;
        } else if (name == "--size") {
            if (!takeValue()) return false;
            if (!parseSize(value, options.frameSize)) {
                error = "--size wants WIDTHxHEIGHT (16 to 16384 each), not \"" + value + "\"";
                return false;
            }
        } else if (name == "--sizes") {
            if (!takeValue()) return false;
            options.gallerySizes.clear();
            for (std::size_t at = 0; at <= value.size();) {
                const std::size_t comma = std::min(value.find(',', at), value.size());
                engine::Size size;
                if (!parseSize(value.substr(at, comma - at), size)) {
                    error = "--sizes wants WIDTHxHEIGHT,WIDTHxHEIGHT,... (16 to 16384 each), not \"" + value +
                            "\"";
                    return false;
                }
                options.gallerySizes.push_back(size);
                at = comma + 1;
            }
        } else if (name == "--lang") {
            if (!takeValue()) return false;
            if (!isLanguageCode(value)) {
                error = "--lang wants a language code such as vi or en, not \"" + value + "\"";
                return false;
            }
            options.language = value;
        } else if (name == "--writable") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--writable wants a folder";
                return false;
            }
            options.writablePath = value;
        } else if (name == "--gallery") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--gallery wants a folder";
                return false;
            }
            options.galleryDir = value;
            options.headless = true;
        } else if (name == "--record" || name == "--replay") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = name + " wants a file name";
                return false;
            }
            (name == "--record" ? options.recordPath : options.replayPath) = value;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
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
    if (options.reviveGems > 0 && (!options.autoplay || options.soakMinutes > 0)) {
        // The soak buys the gems it revives with.
        error =
            "--revive-gems are the gems the bot revives with in one run: it needs --autoplay and no --soak";
        return false;
    }
    if (options.autoplay && (!options.replayPath.empty() || options.demo)) {
        error = "--autoplay plays by itself: it cannot be combined with --replay or --demo";
        return false;
    }
    return true;
}

} // namespace desktop
