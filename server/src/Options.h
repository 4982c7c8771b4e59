// The command line of vornel-server.
#pragma once

#include "Log.h"

#include <optional>
#include <string>

namespace vornel::server {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string store = "sqlite:vornel-server.sqlite";
    std::string ads;   // ad configuration file, optional
    std::string promo; // promotion folder, optional
    LogLevel logLevel = LogLevel::Info;
    int threads = 64;       // each keeps one client connection open at a time
    int connections = 0;    // to the database; 0: one per thread for SQLite, 16 for PostgreSQL
    int rateLimit = 60;     // per address and writing operation, per minute; 0 = off
    bool reusePort = false; // several processes on one port, the kernel spreads connections
    std::string tlsCert, tlsKey;
    std::string game = "Plinkard2"; // the leaderboard page's default game
};

extern const char* const kUsage;

// Parses argv; on failure returns nothing and sets `error` (empty for --help).
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

} // namespace vornel::server
