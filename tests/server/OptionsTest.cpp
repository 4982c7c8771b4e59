// The server's command line: a table of arguments, each accepted (with what it sets) or
// refused (with the message), and the README's options block held to what --help prints.
#include "Options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace vornel::server {
namespace {

// Runs the option parser over a table of command lines, then compares the help text in three
// places. Each table row becomes a `Case`, which `parse` turns into an argv for `parseOptions`;
// the result is checked as help, accepted or refused. The second test runs the built server with
// `--help` and holds its output against `usage()` and against the block that `readmeBlock` cuts
// from the README.
struct Case {
    std::vector<std::string> args;
    std::string error; // empty: accepted
    // Looked at just for accepted rows, so refused rows leave it out and keep this default.
    std::function<bool(const Options&)> holds = [](const Options&) { return true; };
};

// Takes `args` by value because argv needs writable strings. The pointers are collected after the
// program name is inserted, since an insert can move the strings. The closing null is not counted:
// `--threads 8x` gives an argc of 3 and four pointers.
std::optional<Options> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "vornel-server");
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // A marker no row expects, so an empty `error` afterwards proves that `parseOptions` cleared
    // it.
    error = "(not set)";
    return parseOptions(static_cast<int>(args.size()), argv.data(), error);
}

TEST(OptionsTest, EachArgumentIsAcceptedOrRefusedWithItsMessage) {
    const Case cases[] = {
        {{}, "", [](const Options& o) { return o.host == "127.0.0.1" && o.port == 8080 && o.threads == 64; }},
        {{"--listen", "0.0.0.0:0"}, "", [](const Options& o) { return o.host == "0.0.0.0" && o.port == 0; }},
        {{"--listen", "[::1]:9000"}, "", [](const Options& o) { return o.host == "::1" && o.port == 9000; }},
        {{"--listen", "127.0.0.1:65536"}, "bad value for --listen: 127.0.0.1:65536"},
        {{"--listen", ":80"}, "bad value for --listen: :80"},
        {{"--listen", "localhost"}, "bad value for --listen: localhost"},
        {{"--store", "postgresql://u@h/db"},
         "",
         [](const Options& o) { return o.store == "postgresql://u@h/db"; }},
        {{"--store", "mysql://h"}, "bad value for --store: mysql://h"},
        {{"--ads", "a.json", "--promo", "p"},
         "",
         [](const Options& o) { return o.ads == "a.json" && o.promo == "p"; }},
        {{"--log-level", "debug"}, "", [](const Options& o) { return o.logLevel == LogLevel::Debug; }},
        {{"--log-level", "loud"}, "bad value for --log-level: loud"},
        {{"--threads", "4096"}, "", [](const Options& o) { return o.threads == 4096; }},
        {{"--threads", "0"}, "bad value for --threads: 0"},
        {{"--threads", "8x"}, "bad value for --threads: 8x"},
        {{"--db-connections", "3"}, "", [](const Options& o) { return o.connections == 3; }},
        {{"--rate-limit", "0"}, "", [](const Options& o) { return o.rateLimit == 0; }},
        {{"--rate-limit", "lots"}, "bad value for --rate-limit: lots"},
        {{"--max-connections", "10"}, "", [](const Options& o) { return o.maxConnections == 10; }},
        {{"--max-connections", "-1"}, "bad value for --max-connections: -1"},
        {{"--connections-per-address", "2"},
         "",
         [](const Options& o) { return o.connectionsPerAddress == 2; }},
        {{"--request-timeout", "1"}, "", [](const Options& o) { return o.requestTimeout == 1; }},
        {{"--request-timeout", "0"}, "bad value for --request-timeout: 0"},
        {{"--reuse-port", "--game", "G"}, "", [](const Options& o) { return o.reusePort && o.game == "G"; }},
        {{"--tls-cert", "c", "--tls-key", "k"}, "", [](const Options& o) { return o.tlsCert == "c"; }},
        {{"--tls-cert", "c"}, "--tls-cert and --tls-key go together"},
        {{"--threads"}, "--threads needs a value"},
        {{"--frobnicate", "1"}, "unknown option --frobnicate"},
        {{"--help"}, ""},
        {{"--threads", "2", "-h"}, ""},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& arg : c.args) joined += arg + " ";
        std::string error;
        auto options = parse(c.args, error);
        // The first row has no arguments, and `back()` on an empty vector is undefined, hence the
        // check before it. Help is recognised by the last argument, so `--threads 2 -h` counts
        // too.
        bool help = !c.args.empty() && (c.args.back() == "--help" || c.args.back() == "-h");
        // Must come before the test for an empty message: help rows have one as well, yet they
        // expect no options back.
        if (help) {
            EXPECT_FALSE(options) << joined;
            EXPECT_EQ(error, "") << joined;
        } else if (c.error.empty()) {
            // Fatal because the next line dereferences `options`; a failure here ends the test,
            // and later rows are not run.
            ASSERT_TRUE(options) << joined << ": " << error;
            EXPECT_TRUE(c.holds(*options)) << joined;
        } else {
            EXPECT_FALSE(options) << joined;
            EXPECT_EQ(error, c.error) << joined;
        }
    }
}

// Returns the lines from `firstLine` up to the next code fence, each ended by a newline, without
// the fence itself. The match is on the exact line; if it is not found, or the README cannot be
// opened, the result is empty.
std::string readmeBlock(const std::string& firstLine) {
    std::ifstream in(VORNEL_README);
    std::string line, block;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (!inBlock && line == firstLine) inBlock = true;
        // Fences before the block are passed over because `inBlock` is still false there.
        if (inBlock && line.starts_with("```")) break;
        if (inBlock) block += line + "\n";
    }
    return block;
}

TEST(OptionsTest, TheReadmeShowsWhatHelpPrints) {
    std::string help;
    FILE* pipe = popen(VORNEL_SERVER_BINARY " --help", "r");
    ASSERT_NE(pipe, nullptr);
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) help.append(chunk, n);
    // `pclose` returns the wait status, which is 0 only if the command exited with 0.
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(help, usage());
    EXPECT_EQ(readmeBlock("usage: vornel-server [options]"), help)
        << "README.md's block of the server's options is not what --help prints";
}

} // namespace
} // namespace vornel::server
