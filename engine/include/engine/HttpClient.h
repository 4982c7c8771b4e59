// HTTP GET requests, performed by libcurl on a worker thread; every completion runs on the
// main thread (through the main-thread queue, so only when it is drained). Replies are outside
// events ("http": the request's number, status, success, error, body): a recording keeps them
// and a replay delivers them at the same frames without sending anything. A stand-in (a
// simulated service on game time) may answer in place of the network.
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

// A stand-in's answer: as a reply would come, after this many frames; `never`: the request is
// taken and never answered.
struct HttpStandInReply {
    long responseCode = 0;
    std::string body;
    std::string error;
    unsigned long long delayFrames = 1;
    bool never = false;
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

    // Main thread. Answers every request from now on in place of the network (empty: the network
    // again). Kept across destroyInstance().
    using StandIn = std::function<HttpStandInReply(const std::string& url, const std::string& tag)>;
    static void setStandIn(StandIn standIn);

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
