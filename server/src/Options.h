// The command line of vornel-server: one table of options (Options.cpp) from which both the
// parser and the help text come.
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
    int threads = 64;                // request threads; connections wait on the event loop, not here
    int connections = 0;             // to the database; 0: one per thread for SQLite, 16 for PostgreSQL
    int rateLimit = 60;              // per address and writing operation, per minute; 0 = off
    int maxConnections = 4096;       // open connections in all
    int connectionsPerAddress = 128; // open connections from one address
    int requestTimeout = 10;         // seconds from a request's first byte to the end of its head
    bool reusePort = false;          // several processes on one port, the kernel spreads connections
    std::string tlsCert, tlsKey;
    std::string game = "Plinkard2"; // the leaderboard page's default game
};

// What --help prints: one line per option of the table.
std::string usage();

// Parses argv; on failure returns nothing and sets `error` (empty for --help).
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

} // namespace vornel::server
