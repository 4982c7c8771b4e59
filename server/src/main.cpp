// vornel-server: the game's web service. Prints "listening on HOST:PORT" once it accepts requests
// and stops cleanly on SIGTERM or SIGINT.
#include "Gateway.h"
#include "HttpFront.h"
#include "LeaderboardPage.h"
#include "Log.h"
#include "Options.h"
#include "Routes.h"
#include "Secrets.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <thread>

using namespace vornel::server;

namespace {

// Starts the web service, runs it and shuts it down. main reads the options, prepares the store,
// builds the gateway and the leaderboard page on it, installs the routes, binds the port and then
// serves until stopped. Handlers run on the server's pool threads and share the gateway, page and
// store by reference, so those are created before the server and outlive it. The order of signal
// blocking, thread creation and binding matters throughout.
std::unique_ptr<Store> openStore(const Options& options) {
    if (options.store.starts_with("sqlite:")) {
        // Drops the seven characters of "sqlite:", so "sqlite:data.db" opens data.db.
        std::string path = options.store.substr(7);
        // Readers never wait for each other in WAL mode: one connection per request thread.
        return std::make_unique<Store>([path] { return openSqlite(path); },
                                       options.connections ? options.connections : options.threads);
    }
    // Any other text goes to PostgreSQL whole, as the connection string; the pool then defaults to
    // 16 connections instead of one per thread.
    std::string conninfo = options.store;
    return std::make_unique<Store>([conninfo] { return openPostgres(conninfo); },
                                   options.connections ? options.connections : 16);
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        if (error.empty()) {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "vornel-server: %s\n%s", error.c_str(), usage().c_str());
        return 2;
    }
    setLogLevel(options->logLevel);
    if (!initSecrets()) {
        logLine(LogLevel::Error, "libsodium failed to start");
        return 1;
    }

    // Signals go to one waiting thread only, never into a request thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1); // the server's own, when it ended by itself
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto store = openStore(*options);
    try {
        store->prepareSchema();
    } catch (const std::exception& e) {
        logLine(LogLevel::Error, std::string("cannot open the store: ") + e.what());
        return 1;
    }
    RateLimiter limiter(*store, options->rateLimit);
    std::unique_ptr<AdsConfig> ads;
    if (!options->ads.empty()) ads = std::make_unique<AdsConfig>(options->ads);
    std::unique_ptr<PromoCatalogue> promo;
    if (!options->promo.empty()) promo = std::make_unique<PromoCatalogue>(options->promo);
    Gateway gateway(*store, limiter, std::move(ads), std::move(promo));
    LeaderboardPage page(*store, options->game);

    FrontOptions front;
    front.host = options->host;
    front.port = options->port;
    front.reusePort = options->reusePort;
    front.tlsCert = options->tlsCert;
    front.tlsKey = options->tlsKey;
    front.threads = options->threads;
    // Enough loops that reading and writing never queue behind one core; more gain nothing.
    front.loops = std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 2), 2, 8);
    front.maxConnections = options->maxConnections;
    front.maxPerAddress = options->connectionsPerAddress;
    front.requestTimeout = std::chrono::seconds(options->requestTimeout);
    HttpFront server(
        front, [&](const HttpRequest& request) { return route(request, gateway, page); }, logAccess);
    int port = server.bind(error);
    if (port <= 0) {
        logLine(LogLevel::Error, error);
        return 1;
    }

    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        if (received == SIGTERM || received == SIGINT) logLine(LogLevel::Info, "stopping");
        server.stop();
    });

    std::printf("listening on %s:%d\n", options->host.c_str(), port);
    std::fflush(stdout);
    bool served = server.run();
    // Wakes the stopper when the server ended by itself.
    pthread_kill(stopper.native_handle(), SIGUSR1);
    stopper.join();
    return served ? 0 : 1;
}
