// HTTP GET requests, performed by libcurl on a worker thread; every completion runs on the
// main thread (through the main-thread queue, so only when it is drained).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
    std::string tag; // as given to get()
    std::string url;
    bool succeeded = false; // the transfer completed and the status is 2xx
    long responseCode = 0;  // the HTTP status; 0 when no answer arrived
    std::string body;       // kept for error statuses too
    std::string error;      // empty when succeeded
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    // `response` is valid only during the call.
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    static HttpClient* getInstance();
    // Aborts every transfer, drops every completion not yet run and joins the worker.
    static void destroyInstance();

    // Starts a GET. Time-outs come from the settings "http_connect_timeout" (default 10 s)
    // and "http_timeout" (whole request, default 30 s), read at each call, as is the body
    // limit "http_max_body_mb" (default 32: a longer body fails the request). Only http and
    // https are fetched; anything else completes as a failure.
    //
    // An object that may be destroyed with requests in flight passes itself as `owner` and
    // calls cancelOwner(this) before it goes: from then on none of its callbacks runs.
    RequestId get(const std::string& url, const std::string& tag, Callback callback,
                  const void* owner = nullptr);

    // Drops the request's completion (and aborts its transfer). Safe from any thread: when
    // it returns, the callback is neither running on another thread nor going to run.
    void cancel(RequestId id);
    void cancelOwner(const void* owner);

    // Requests started whose completion has not run (or been dropped) yet.
    std::size_t pendingCount() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct State; // shared with the worker and with queued completions

private:
    HttpClient();
    std::shared_ptr<State> _state;
};

} // namespace engine
