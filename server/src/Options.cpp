// The table of options. Every option takes one value except the switches; each row reads its
// value into Options and gives its line of the help text.
#include "Options.h"

#include <charconv>
#include <string_view>

namespace vornel::server {
namespace {

// Turns the command line into an Options value and the same table into the help text, so a row
// added to kOptions is parsed and documented at once. parseOptions() finds a row by its name,
// takes the next argument if the row has a placeholder, and passes it to the row's read function,
// which checks it and writes into the Options being built. That object is returned only after the
// whole line has passed, so a row may leave it partly changed when it refuses a value.
bool toInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "80x" stops before the end and is refused, as are an
    // empty text, a leading "+" or space, and a number too big for int. `out` is written only on
    // success, so a default survives a refusal.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

bool parseListen(std::string_view text, Options& options) {
    // The last colon splits, so an IPv6 host keeps its own: "[::1]:8080" gives "[::1]" and "8080",
    // and the brackets are then dropped to leave "::1". A text without a colon, or with nothing
    // before it, is refused.
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // The host is tested here because "[]:80" becomes empty only once its brackets are gone. An
    // empty port fails in toInt().
    if (host.empty() || !toInt(text.substr(colon + 1), 0, 65535, options.port)) return false;
    options.host = std::string(host);
    return true;
}

// `value` does two jobs: it is printed in the help, and by being non-null it makes parseOptions()
// consume an argument. `read` is a plain function pointer, so the lambdas in the table cannot
// capture anything.
struct Option {
    const char* name;
    const char* value; // the value's placeholder; nullptr for a switch
    const char* help;
    bool (*read)(std::string_view value, Options& options); // false: a bad value
};

// clang-format off
constexpr Option kOptions[] = {
    {"--listen", "HOST:PORT", "address to accept requests on (default 127.0.0.1:8080; port 0 picks one)",
     [](std::string_view v, Options& o) { return parseListen(v, o); }},
    {"--store", "STORE", "sqlite:FILE (default sqlite:vornel-server.sqlite) or postgresql://...",
     [](std::string_view v, Options& o) {
         // Assigned before the prefix is checked; on a refusal parseOptions() drops the whole
         // Options, this value included.
         o.store = v;
         return v.starts_with("sqlite:") || v.starts_with("postgresql://") || v.starts_with("postgres://");
     }},
    {"--ads", "FILE", "ad configuration (JSON: app name -> rows)",
     [](std::string_view v, Options& o) { o.ads = v; return true; }},
    {"--promo", "DIR", "promotion catalogue (DIR/catalogue.json) and pictures (DIR/hd, DIR/sd)",
     [](std::string_view v, Options& o) { o.promo = v; return true; }},
    {"--log-level", "LEVEL", "error, warn, info (default; one access line per request) or debug",
     [](std::string_view v, Options& o) { return parseLogLevel(v, o.logLevel); }},
    {"--threads", "N", "request threads (default 64)",
     [](std::string_view v, Options& o) { return toInt(v, 1, 4096, o.threads); }},
    {"--db-connections", "N", "database connections (default: one per thread for SQLite, 16 for PostgreSQL)",
     [](std::string_view v, Options& o) { return toInt(v, 1, 1024, o.connections); }},
    {"--rate-limit", "N", "account and score requests per address and minute (default 60; 0 = off)",
     [](std::string_view v, Options& o) { return toInt(v, 0, 1000000, o.rateLimit); }},
    {"--max-connections", "N", "open connections in all; more are refused at once (default 4096)",
     [](std::string_view v, Options& o) { return toInt(v, 1, 1000000, o.maxConnections); }},
    {"--connections-per-address", "N", "open connections from one address (default 128)",
     [](std::string_view v, Options& o) { return toInt(v, 1, 1000000, o.connectionsPerAddress); }},
    {"--request-timeout", "S", "seconds a request head may take from its first byte (default 10)",
     [](std::string_view v, Options& o) { return toInt(v, 1, 3600, o.requestTimeout); }},
    {"--reuse-port", nullptr, "share the port with other vornel-server processes",
     [](std::string_view, Options& o) { o.reusePort = true; return true; }},
    {"--tls-cert", "FILE", "serve HTTPS with this certificate chain (PEM) ...",
     [](std::string_view v, Options& o) { o.tlsCert = v; return true; }},
    {"--tls-key", "FILE", "... and this private key (PEM)",
     [](std::string_view v, Options& o) { o.tlsKey = v; return true; }},
    {"--game", "NAME", "the leaderboard page's default game (default Plinkard2)",
     [](std::string_view v, Options& o) { o.game = v; return true; }},
};
// clang-format on

std::string synopsis(const Option& option) {
    return option.value ? std::string(option.name) + " " + option.value : std::string(option.name);
}

} // namespace

std::string usage() {
    std::size_t width = 0;
    // The longest synopsis sets the column: "--connections-per-address N" has 27 characters, so
    // "--listen HOST:PORT" with 18 gets 27 + 2 - 18 = 11 spaces. The maximum is taken over the
    // same rows that are printed, so the unsigned subtraction below cannot wrap.
    for (const Option& option : kOptions) width = std::max(width, synopsis(option).size());
    std::string out = "usage: vornel-server [options]\n";
    for (const Option& option : kOptions) {
        std::string left = synopsis(option);
        out += "  " + left + std::string(width + 2 - left.size(), ' ') + option.help + "\n";
    }
    // Written by hand because parseOptions() answers it before it looks in the table.
    out += "  --help\n";
    return out;
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes effect where it is reached: a bad option before it is reported instead, and what
        // follows it is not read.
        if (arg == "--help" || arg == "-h") {
            error.clear();
            return std::nullopt;
        }
        const Option* option = nullptr;
        for (const Option& candidate : kOptions) {
            // The name must match in full, so "--threads=8" is an unknown option; the value has to
            // be an argument of its own.
            if (arg == candidate.name) option = &candidate;
        }
        if (!option) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
        std::string_view value;
        if (option->value) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            // Advancing `i` keeps the value from being read as the next option. It is taken
            // whatever it looks like: "--ads --help" sets the ads file to "--help". When an option
            // is repeated, the later value overwrites the earlier one.
            value = argv[++i];
        }
        if (!option->read(value, options)) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    // Checked after the loop because the two may come in either order. An empty value counts as
    // not given.
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    return options;
}

} // namespace vornel::server
