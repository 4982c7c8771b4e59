// Command-line parsing: every option takes one value except the switches.
#include "Options.h"

#include <charconv>
#include <string_view>

namespace vornel::server {

// Turns argv into an Options value that starts from the struct's defaults and is overwritten as
// options are read, so a repeated option keeps its last value. Small helpers check a value and
// report only true or false; parseOptions() turns false into a message naming the option and the
// value. The rule that ties two options together is tested after the loop, when both can have been
// seen. The defaults in this text are written by hand and must be kept in step with Options.
const char* const kUsage = R"(usage: vornel-server [options]
  --listen HOST:PORT    address to accept requests on (default 127.0.0.1:8080; port 0 picks one)
  --store STORE         sqlite:FILE (default sqlite:vornel-server.sqlite) or postgresql://...
  --ads FILE            ad configuration (JSON: app name -> rows)
  --promo DIR           promotion catalogue (DIR/catalogue.json) and pictures (DIR/hd, DIR/sd)
  --log-level LEVEL     error, warn, info (default; one access line per request) or debug
  --threads N           request threads (default 64)
  --db-connections N    database connections (default: one per thread for SQLite, 16 for PostgreSQL)
  --rate-limit N        account and score requests per address and minute (default 60; 0 = off)
  --reuse-port          share the port with other vornel-server processes
  --tls-cert FILE       serve HTTPS with this certificate chain (PEM) ...
  --tls-key FILE        ... and this private key (PEM)
  --game NAME           the leaderboard page's default game (default Plinkard2)
  --help
)";

namespace {

// Accepts a decimal number only if it fills the whole text and lies within low and high, and
// writes out only then. "80a" stops early and fails, and a number too large for int is reported
// through ec.
bool toInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

bool parseListen(std::string_view text, Options& options) {
    // The last colon is the separator, so an IPv6 address may contain others: "[::1]:8080" splits
    // into "[::1]" and 8080, and the brackets are then removed to leave "::1".
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // Catches "[]", which is empty only once its brackets are gone. Port 0 is allowed.
    if (host.empty() || !toInt(text.substr(colon + 1), 0, 65535, options.port)) return false;
    options.host = std::string(host);
    return true;
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Ends parsing at once, so arguments after it are not checked; the empty error tells the
        // caller this was no failure.
        if (arg == "--help" || arg == "-h") {
            error.clear();
            return std::nullopt;
        }
        // Handled before the test for a following value, since a switch may be the last argument.
        if (arg == "--reuse-port") {
            options.reusePort = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // Steps past the value so the loop does not read it as an option; a value that itself
        // begins with dashes is taken as it stands.
        std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--listen") {
            ok = parseListen(value, options);
        } else if (arg == "--store") {
            options.store = value;
            // Only the prefix is tested here, not whether the store can be opened.
            ok = value.starts_with("sqlite:") || value.starts_with("postgresql://") ||
                 value.starts_with("postgres://");
        } else if (arg == "--ads") {
            options.ads = value;
        } else if (arg == "--promo") {
            options.promo = value;
        } else if (arg == "--log-level") {
            ok = parseLogLevel(value, options.logLevel);
        } else if (arg == "--threads") {
            ok = toInt(value, 1, 4096, options.threads);
        } else if (arg == "--db-connections") {
            // The default 0, which picks a number by store type, is below this range, so it is had
            // only by leaving the option out.
            ok = toInt(value, 1, 1024, options.connections);
        } else if (arg == "--rate-limit") {
            ok = toInt(value, 0, 1000000, options.rateLimit);
        } else if (arg == "--tls-cert") {
            options.tlsCert = value;
        } else if (arg == "--tls-key") {
            options.tlsKey = value;
        } else if (arg == "--game") {
            options.game = value;
        } else {
            // Returns directly, so the message is not replaced by the one for a bad value.
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    // True when just one of the two is set; an empty value counts as not set.
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return options;
}

} // namespace vornel::server
