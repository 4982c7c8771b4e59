// The service's HTTP/1.1 front: one event loop (libevent) holds every connection and reads
// request heads as they arrive; a pool of request threads runs the handler. A connection costs
// a few KB of buffers and no thread while its client is slow or idle, so slow clients cannot
// hold the request threads, and each connection is bounded:
//  - its request head within kMaxHeadBytes and within `requestTimeout` of its first byte;
//  - idle (no byte of a next request) for at most `idleTimeout`;
//  - no body, nor anything else HttpHead refuses (answered with its status, then closed);
//  - at most `maxConnections` open in all and `maxPerAddress` from one address; the excess is
//    answered 503 at once and closed, never queued.
#pragma once

#include "HttpHead.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vornel::server {

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // extra ones
};

struct FrontOptions {
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free one
    bool reusePort = false;
    std::string tlsCert, tlsKey; // both or neither
    int threads = 64;            // request threads
    int loops = 4;               // event loops
    int maxConnections = 4096;
    int maxPerAddress = 128;
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds idleTimeout{5000};
    int maxRequestsPerConnection = 10000;
};

class HttpFront {
public:
    // Runs on a request thread; may block (store, password hashing).
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Called on the loop after every reply, for the access log.
    using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;

    HttpFront(FrontOptions options, Handler handler, Logger logger);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Loads the TLS files and binds; returns the port, or -1 with `error` set.
    int bind(std::string& error);
    // Serves until stop(); returns false when the loop failed.
    bool run();
    // From any thread.
    void stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace vornel::server
