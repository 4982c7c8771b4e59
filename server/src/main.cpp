// vornel-server: the game's web service. Prints "listening on HOST:PORT" once it accepts requests
// and stops cleanly on SIGTERM or SIGINT.
#include "Gateway.h"
#include "LeaderboardPage.h"
#include "Log.h"
#include "Options.h"
#include "Secrets.h"
#include "Validation.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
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

// Rebuilds the size of the request head from its parsed parts. The first 4 stands for two spaces
// and the line end: "GET /x HTTP/1.1" counts 3 + 2 + 8 + 4 = 17. Each header adds 4 for its colon,
// space and line end.
std::size_t requestBytes(const httplib::Request& req) {
    std::size_t bytes = req.method.size() + req.target.size() + req.version.size() + 4;
    for (const auto& [key, value] : req.headers) bytes += key.size() + value.size() + 4;
    return bytes;
}

void send(httplib::Response& res, const Reply& reply) {
    res.status = reply.httpStatus;
    res.set_content(reply.body, reply.contentType.c_str());
}

// The handlers outlive this function: they hold the gateway and the page, and copies of the helpers.
void installRoutes(httplib::Server& server, Gateway& gateway, LeaderboardPage& page) {
    // The details go to the log only; the client gets a plain 503.
    auto storeFailed = [](httplib::Response& res, const std::exception& e) {
        logLine(LogLevel::Error, e.what());
        res.status = 503;
        res.set_content("store unavailable\n", "text/plain");
    };

    server.Get("/api/gateway.php",
               [&gateway, storeFailed](const httplib::Request& req, httplib::Response& res) {
                   // Checked before the query is parsed. The headers count too, so a short target
                   // with large headers is also turned away.
                   if (requestBytes(req) > kMaxRequestBytes) return send(res, Gateway::statusReply(0));
                   try {
                       send(res, gateway.handle(queryOfTarget(req.target), req.remote_addr));
                   } catch (const std::exception& e) {
                       storeFailed(res, e);
                   }
               });

    // A missing game reads as empty, which is not a valid name, so it falls back to the default
    // game just like a malformed one. The result is a copy, as the query ends with this call.
    auto gameOf = [&page](const httplib::Request& req) {
        Query query = queryOfTarget(req.target);
        const std::string& game = param(query, "game");
        return isValidName(game) ? game : page.defaultGame();
    };
    server.Get("/", [&page, gameOf, storeFailed](const httplib::Request& req, httplib::Response& res) {
        try {
            res.set_content(page.page(gameOf(req)), "text/html; charset=utf-8");
            res.set_header("Content-Security-Policy", LeaderboardPage::contentSecurityPolicy());
            res.set_header("X-Content-Type-Options", "nosniff");
        } catch (const std::exception& e) {
            storeFailed(res, e);
        }
    });
    server.Get("/api/leaderboard",
               [&page, gameOf, storeFailed](const httplib::Request& req, httplib::Response& res) {
                   try {
                       res.set_content(page.rows(gameOf(req)), "application/json");
                   } catch (const std::exception& e) {
                       storeFailed(res, e);
                   }
               });

    // The pattern admits only the two size folders and a single path segment after them; these
    // become matches 1 and 2.
    server.Get(R"(/lurenne/Quangcao/(hd|sd)/([^/]+))", [&gateway](const httplib::Request& req,
                                                                  httplib::Response& res) {
        std::string bytes, type;
        // Without a promotion catalogue the pointer is null, and the answer is the same 404 as for
        // an unknown picture.
        if (!gateway.promo() || !gateway.promo()->picture(req.matches[1], req.matches[2], bytes, type)) {
            res.status = 404;
            return;
        }
        res.set_content(std::move(bytes), type.c_str());
        res.set_header("X-Content-Type-Options", "nosniff");
    });

    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // Tested first so that no line is built when it would not be written.
        if (!logEnabled(LogLevel::Info)) return;
        logLine(LogLevel::Info, req.remote_addr + " " + req.method + " " +
                                    loggedTarget(req.path, req.target) + " " + std::to_string(res.status) +
                                    " " + std::to_string(res.body.size()));
    });
}

} // namespace

// Exits with 0 after a normal stop or a plain usage request, 2 for bad options and 1 when starting
// or serving fails.
int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        // No options and no error text means that the usage was asked for, so it goes to stdout as
        // a success.
        if (error.empty()) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "vornel-server: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    setLogLevel(options->logLevel);
    // Comes before the store and the routes, since hashing and random tokens need libsodium
    // initialised.
    if (!initSecrets()) {
        logLine(LogLevel::Error, "libsodium failed to start");
        return 1;
    }

    // Signals go to one waiting thread only, never into a request thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads inherit the mask of the thread that creates them, so this must precede openStore,
    // whose Store already starts its committer. A thread started earlier could take SIGTERM and
    // end the process without a clean stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that closes its connection early then causes a failed write instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);

    auto store = openStore(*options);
    try {
        store->prepareSchema();
    } catch (const std::exception& e) {
        logLine(LogLevel::Error, std::string("cannot open the store: ") + e.what());
        return 1;
    }
    RateLimiter limiter(options->rateLimit);
    // Stays null when the option is empty, and so does the promotion catalogue below.
    std::unique_ptr<AdsConfig> ads;
    if (!options->ads.empty()) ads = std::make_unique<AdsConfig>(options->ads);
    std::unique_ptr<PromoCatalogue> promo;
    if (!options->promo.empty()) promo = std::make_unique<PromoCatalogue>(options->promo);
    Gateway gateway(*store, limiter, std::move(ads), std::move(promo));
    LeaderboardPage page(*store, options->game);

    std::unique_ptr<httplib::Server> server;
    if (!options->tlsCert.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(options->tlsCert.c_str(), options->tlsKey.c_str());
        // The constructor reports a bad certificate or key only through this state, so it is
        // checked before the server is used.
        if (!tls->is_valid()) {
            logLine(LogLevel::Error, "cannot load the TLS certificate or key");
            return 1;
        }
        server = std::move(tls);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    int threads = options->threads;
    // The server calls this when it starts listening and owns the pool it gets back.
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server->set_tcp_nodelay(true);
    server->set_keep_alive_max_count(10000);
    server->set_keep_alive_timeout(5);
    server->set_payload_max_length(kMaxRequestBytes);
    bool reusePort = options->reusePort;
    // Replaces the library's own default socket options, so address reuse has to be set here as
    // well. SO_REUSEPORT lets several server processes share one port.
    server->set_socket_options([reusePort](int sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (reusePort) setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    });
    installRoutes(*server, gateway, page);

    int port = options->port;
    if (port == 0) {
        // Port 0 lets the system choose; the result is the real port, or negative on failure,
        // which the check below treats like a failed fixed port.
        port = server->bind_to_any_port(options->host);
    } else if (!server->bind_to_port(options->host, port)) {
        port = -1;
    }
    if (port <= 0) {
        logLine(LogLevel::Error, "cannot listen on " + options->host + ":" + std::to_string(options->port));
        return 1;
    }

    // Started only after the last early return: destroying a thread that has not been joined would
    // terminate the process.
    std::thread stopper([&] {
        int received = 0;
        // Works because both signals are blocked in all threads; they stay pending until this call
        // takes one.
        sigwait(&stopSignals, &received);
        if (received == SIGTERM || received == SIGINT) logLine(LogLevel::Info, "stopping");
        // Makes listen_after_bind return in the main thread.
        server->stop();
    });

    // The socket is already bound and listening, so whoever reads this line can connect at once,
    // and it shows the chosen port when 0 was asked for.
    std::printf("listening on %s:%d\n", options->host.c_str(), port);
    // Output to a pipe or file is buffered, and the line would otherwise stay unseen while the
    // server runs.
    std::fflush(stdout);
    bool served = server->listen_after_bind();
    // Wakes the stopper when the server ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The stopper uses stopSignals and the server by reference, so it must end before they are
    // destroyed.
    stopper.join();
    return served ? 0 : 1;
}
