// The HTTP client: one worker thread drives every transfer through a libcurl multi handle;
// completions travel to the main thread through the main-thread queue. libcurl (and the many
// libraries it brings) is opened at the first request that goes to the network: a run that
// fetches nothing never maps it.
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/DynamicLibrary.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/OutsideWorld.h"
#include "engine/UserDefault.h"

namespace engine {

namespace {

// Fetches http and https addresses in the background and hands each result to a callback. get()
// records the callback in `pending` and queues a request; the worker turns it into a curl transfer
// and posts the finished response to the main-thread queue, where deliver() takes the callback out
// and runs it. Cancelling removes the `pending` entry, so a response already queued finds nothing
// to call. The client, the worker and queued completions share one State, which lets a late
// completion arrive harmlessly after the client is gone.
constexpr double kDefaultConnectTimeout = 10.0;
constexpr double kDefaultTotalTimeout = 30.0;
constexpr int kDefaultMaxBodyMegabytes = 32;

// Zero, negative, NaN and infinite values give the fallback. The result is at least 1 because curl
// does not read 0 as a very short limit: 0.0001 s rounds to 0 ms and becomes 1.
long toMilliseconds(double seconds, double fallback) {
    if (!(seconds > 0.0) || !std::isfinite(seconds)) seconds = fallback;
    return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0)));
}

bool isFetchableScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// The libcurl functions the client calls, from the library opened at run time.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    bool loaded = false;
};

// Opened and initialised once; not loaded (no library, or one without a function used), the
// client fetches nothing and every request fails.
const CurlLibrary& curlLibrary() {
    static const CurlLibrary library = [] {
        CurlLibrary l;
        static const DynamicLibrary curl({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
        if (!curl.isOpen())
            debugLog("HttpClient: no libcurl (%s): nothing is fetched", curl.getError().c_str());
        bool all = curl.isOpen();
        auto bind = [&](auto& function, const char* name) {
            if (!curl.bind(function, name) && curl.isOpen()) {
                debugLog("HttpClient: libcurl has no %s: nothing is fetched", name);
                all = false;
            }
        };
        bind(l.global_init, "curl_global_init");
        bind(l.easy_init, "curl_easy_init");
        bind(l.easy_setopt, "curl_easy_setopt");
        bind(l.easy_getinfo, "curl_easy_getinfo");
        bind(l.easy_cleanup, "curl_easy_cleanup");
        bind(l.easy_strerror, "curl_easy_strerror");
        bind(l.multi_init, "curl_multi_init");
        bind(l.multi_add_handle, "curl_multi_add_handle");
        bind(l.multi_remove_handle, "curl_multi_remove_handle");
        bind(l.multi_perform, "curl_multi_perform");
        bind(l.multi_info_read, "curl_multi_info_read");
        bind(l.multi_poll, "curl_multi_poll");
        bind(l.multi_wakeup, "curl_multi_wakeup");
        bind(l.multi_cleanup, "curl_multi_cleanup");
        l.loaded = all && l.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return l;
    }();
    return library;
}

} // namespace

struct HttpClient::State {
    struct Request {
        RequestId id;
        std::string url;
        std::string tag;
        long connectTimeoutMs;
        long totalTimeoutMs;
        std::size_t maxBodyBytes;
    };
    struct Pending {
        const void* owner;
        Callback callback;
        // Given back with a reply that comes from a recording or a stand-in.
        std::string tag;
        std::string url;
    };

    // Held while a completion runs, so that a cancel from another thread waits for it.
    // Recursive: a callback may start or cancel requests itself.
    std::recursive_mutex deliveryMutex;

    // Made, with the worker, at the first request that goes to the network (libcurl is opened
    // then); curl_multi_wakeup is thread-safe.
    std::atomic<CURLM*> multi{nullptr};
    std::thread worker;

    mutable std::mutex mutex; // everything below
    HttpClient* client = nullptr;
    std::map<RequestId, Pending> pending; // started and not yet delivered or dropped
    std::deque<Request> incoming;         // for the worker to start
    std::vector<RequestId> aborted;       // for the worker to stop
    bool stopping = false;
    bool noLibrary = false; // libcurl could not be opened: nothing goes to the network
    RequestId nextId = 1;

    void deliver(HttpResponse response, RequestId id) {
        std::lock_guard<std::recursive_mutex> delivery(deliveryMutex);
        Callback callback;
        HttpClient* current = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = pending.find(id);
            if (it == pending.end()) return; // cancelled, or the client is gone
            callback = std::move(it->second.callback);
            if (response.tag.empty()) response.tag = it->second.tag;
            if (response.url.empty()) response.url = it->second.url;
            pending.erase(it);
            current = client;
        }
        if (callback) callback(current, &response);
    }
};

namespace {

constexpr const char* kHttpKind = "http";

// The words of a reply as an outside event; the address stays out (it may hold a password).
OutsideEvent replyEvent(const HttpResponse& response, HttpClient::RequestId id) {
    return {kHttpKind,
            {std::to_string(id), std::to_string(response.responseCode), response.succeeded ? "1" : "0",
             response.error, response.body}};
}

bool readReplyEvent(const OutsideEvent& event, HttpResponse& response, HttpClient::RequestId& id) {
    if (event.words.size() != 5) return false;
    char* end = nullptr;
    id = std::strtoull(event.words[0].c_str(), &end, 10);
    if (*end != '\0' || id == 0) return false;
    response.responseCode = std::strtol(event.words[1].c_str(), &end, 10);
    if (*end != '\0') return false;
    response.succeeded = event.words[2] == "1";
    response.error = event.words[3];
    response.body = event.words[4];
    return true;
}

HttpClient::StandIn& standInSlot() {
    static HttpClient::StandIn standIn;
    return standIn;
}

} // namespace

namespace {

// Belongs to the worker. The curl handle keeps pointers to it and to its error buffer, so it must
// stay at one address and be deleted only after the handle is cleaned up.
struct Transfer {
    HttpClient::RequestId id = 0;
    std::string url;
    std::string tag;
    std::string body;
    std::size_t maxBodyBytes = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// With a limit of 10 and 8 bytes stored, 2 more fit; a chunk of 3 returns 0, which curl treats as
// a write error and ends the transfer. The min() keeps the unsigned subtraction from wrapping
// below zero.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    // A reply that never ends must not take all the memory: stop it (a write error).
    if (size * count > transfer->maxBodyBytes - std::min(transfer->maxBodyBytes, transfer->body.size()))
        return 0;
    transfer->body.append(data, size * count);
    return size * count;
}

CURL* makeEasy(Transfer* transfer, long connectTimeoutMs, long totalTimeoutMs) {
    CURL* easy = curlLibrary().easy_init();
    if (!easy) return nullptr;
    curlLibrary().easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curlLibrary().easy_setopt(easy, CURLOPT_PRIVATE, transfer);
    // Signals cannot be used from a worker thread; without this, DNS time-outs would raise them.
    curlLibrary().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curlLibrary().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curlLibrary().easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    curlLibrary().easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curlLibrary().easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
    curlLibrary().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curlLibrary().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curlLibrary().easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Addresses come from settings and server replies: never let them reach file:// and the like.
    curlLibrary().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request never continues in the clear.
    std::string scheme = transfer->url.substr(0, 6);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool secure = scheme == "https:";
    curlLibrary().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curlLibrary().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curlLibrary().easy_setopt(easy, CURLOPT_USERAGENT, "vornel/0.1");
    return easy;
}

HttpResponse responseOf(CURL* easy, Transfer& transfer, CURLcode result) {
    HttpResponse response;
    response.tag = transfer.tag;
    response.url = transfer.url;
    long code = 0;
    curlLibrary().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    response.responseCode = code;
    response.body = std::move(transfer.body);
    if (result != CURLE_OK) {
        response.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curlLibrary().easy_strerror(result);
    } else if (code < 200 || code > 299) {
        response.error = "HTTP status " + std::to_string(code);
    } else {
        response.succeeded = true;
    }
    return response;
}

void postCompletion(const std::shared_ptr<HttpClient::State>&, const HttpResponse& response,
                    HttpClient::RequestId id) {
    // The kind's handler, registered by the client, delivers it.
    OutsideWorld::instance().post(replyEvent(response, id));
}

void wakeWorker(const std::shared_ptr<HttpClient::State>& state) {
    if (CURLM* multi = state->multi.load()) curlLibrary().multi_wakeup(multi);
}

// The thread keeps its own copy of the state pointer (std::thread copies its arguments).
void runWorker(const std::shared_ptr<HttpClient::State>& state) {
    // Set before the worker started; emptied only once it has stopped.
    CURLM* const multi = state->multi.load();
    std::unordered_map<HttpClient::RequestId, CURL*> active;
    auto finish = [&](CURL* easy) {
        Transfer* transfer = nullptr;
        curlLibrary().easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        curlLibrary().multi_remove_handle(multi, easy);
        curlLibrary().easy_cleanup(easy);
        if (transfer) active.erase(transfer->id);
        delete transfer;
    };

    for (;;) {
        std::deque<HttpClient::State::Request> starting;
        std::vector<HttpClient::RequestId> stopping;
        bool quit;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            starting.swap(state->incoming);
            stopping.swap(state->aborted);
            quit = state->stopping;
        }
        if (quit) break;
        for (auto& request : starting) {
            auto* transfer = new Transfer;
            transfer->id = request.id;
            transfer->url = std::move(request.url);
            transfer->tag = std::move(request.tag);
            transfer->maxBodyBytes = request.maxBodyBytes;
            CURL* easy = makeEasy(transfer, request.connectTimeoutMs, request.totalTimeoutMs);
            if (!easy || curlLibrary().multi_add_handle(multi, easy) != CURLM_OK) {
                HttpResponse response;
                response.tag = transfer->tag;
                response.url = transfer->url;
                response.error = "cannot start the transfer";
                if (easy) curlLibrary().easy_cleanup(easy);
                postCompletion(state, response, transfer->id);
                delete transfer;
                continue;
            }
            active[transfer->id] = easy;
        }
        for (HttpClient::RequestId id : stopping) {
            auto it = active.find(id);
            if (it != active.end()) finish(it->second);
        }

        int running = 0;
        curlLibrary().multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curlLibrary().multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            Transfer* transfer = nullptr;
            curlLibrary().easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            if (transfer) postCompletion(state, responseOf(easy, *transfer, result), transfer->id);
            finish(easy);
        }
        // Sleeps until a socket is ready, curl's own timer fires, or get()/cancel()/shutdown
        // wakes it.
        curlLibrary().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    while (!active.empty()) finish(active.begin()->second);
}

// The worker and its multi handle, made at the first request for the network (the caller holds
// the state's mutex). False when libcurl is not there: requests then fail at once.
bool startWorker(const std::shared_ptr<HttpClient::State>& state) {
    if (state->multi.load()) return true;
    if (state->stopping || state->noLibrary) return false;
    const CurlLibrary& curl = curlLibrary();
    CURLM* multi = curl.loaded ? curl.multi_init() : nullptr;
    if (!multi) {
        state->noLibrary = true;
        return false;
    }
    state->multi.store(multi);
    state->worker = std::thread(runWorker, state);
    return true;
}

HttpClient*& instanceSlot() {
    static HttpClient* instance = nullptr;
    return instance;
}

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

HttpClient* HttpClient::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) instanceSlot() = new HttpClient;
    return instanceSlot();
}

// The slot is emptied first, so a later getInstance() creates a fresh client.
void HttpClient::destroyInstance() {
    HttpClient* client;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        client = instanceSlot();
        instanceSlot() = nullptr;
    }
    // Done with the mutex free: the destructor waits for the worker and destroys callbacks, whose
    // captured objects may call getInstance().
    delete client;
}

HttpClient::HttpClient() : _state(std::make_shared<State>()) {
    _state->client = this;
    OutsideWorld::instance().setHandler(kHttpKind,
                                        [weak = std::weak_ptr<State>(_state)](const OutsideEvent& event) {
                                            HttpResponse response;
                                            RequestId id = 0;
                                            if (!readReplyEvent(event, response, id)) {
                                                debugLog("HttpClient: a damaged reply event; dropped");
                                                return;
                                            }
                                            if (auto state = weak.lock())
                                                state->deliver(std::move(response), id);
                                        });
}

void HttpClient::setStandIn(StandIn standIn) {
    standInSlot() = std::move(standIn);
}

HttpClient::~HttpClient() {
    std::map<RequestId, State::Pending> dropped; // callbacks are destroyed outside the lock
    OutsideWorld::instance().setHandler(kHttpKind, nullptr);
    {
        std::lock_guard<std::recursive_mutex> delivery(_state->deliveryMutex);
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->stopping = true;
        _state->client = nullptr;
        dropped.swap(_state->pending); // queued completions now find nothing to run
        _state->incoming.clear();
    }
    // Started or not, no other thread starts it now: the lock above marked it stopping.
    CURLM* multi = _state->multi.exchange(nullptr);
    if (!multi) return;
    curlLibrary().multi_wakeup(multi);
    if (_state->worker.joinable()) _state->worker.join();
    curlLibrary().multi_cleanup(multi);
}

HttpClient::RequestId HttpClient::get(const std::string& url, const std::string& tag, Callback callback,
                                      const void* owner) {
    UserDefault* settings = UserDefault::getInstance();
    long connectMs = toMilliseconds(settings->getDoubleForKey("http_connect_timeout", kDefaultConnectTimeout),
                                    kDefaultConnectTimeout);
    long totalMs =
        toMilliseconds(settings->getDoubleForKey("http_timeout", kDefaultTotalTimeout), kDefaultTotalTimeout);
    const int maxBodyMegabytes = settings->getIntegerForKey("http_max_body_mb", kDefaultMaxBodyMegabytes);
    const std::size_t maxBody =
        static_cast<std::size_t>(maxBodyMegabytes > 0 ? maxBodyMegabytes : kDefaultMaxBodyMegabytes) << 20;

    // A replay sends nothing: its recording holds the reply. A stand-in answers on game time.
    const bool replaying = OutsideWorld::instance().isReplaying();
    const StandIn& standIn = standInSlot();
    const bool toNetwork = !replaying && !standIn && isFetchableScheme(url);
    RequestId id;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        id = _state->nextId++;
        _state->pending[id] = State::Pending{owner, std::move(callback), tag, url};
        if (toNetwork && startWorker(_state))
            _state->incoming.push_back(State::Request{id, url, tag, connectMs, totalMs, maxBody});
    }
    if (replaying) return id;
    if (standIn) {
        const HttpStandInReply reply = standIn(url, tag);
        if (reply.never) return id;
        HttpResponse response;
        response.responseCode = reply.responseCode;
        response.body = reply.body;
        response.error = reply.error;
        response.succeeded = reply.error.empty() && reply.responseCode >= 200 && reply.responseCode <= 299;
        if (!response.succeeded && response.error.empty())
            response.error = "HTTP status " + std::to_string(reply.responseCode);
        OutsideWorld::instance().postAfter(reply.delayFrames, replyEvent(response, id));
        return id;
    }
    if (toNetwork && !_state->multi.load()) {
        HttpResponse response;
        response.tag = tag;
        response.url = url;
        response.error = "no HTTP library";
        postCompletion(_state, response, id);
        return id;
    }
    if (!isFetchableScheme(url)) {
        // Not the address itself: its query may hold a password.
        debugLog("HttpClient: refusing an address of scheme \"%s\": only http and https are fetched",
                 url.substr(0, std::min(url.find(':'), std::size_t{16})).c_str());
        HttpResponse response;
        response.tag = tag;
        response.url = url;
        response.error = "unsupported address";
        postCompletion(_state, response, id);
        return id;
    }
    wakeWorker(_state);
    return id;
}

void HttpClient::cancel(RequestId id) {
    std::lock_guard<std::recursive_mutex> delivery(_state->deliveryMutex);
    Callback dropped; // destroyed outside the lock: it may hold objects that call back in
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        auto it = _state->pending.find(id);
        if (it == _state->pending.end()) return;
        dropped = std::move(it->second.callback);
        _state->pending.erase(it);
        _state->aborted.push_back(id);
    }
    wakeWorker(_state);
}

void HttpClient::cancelOwner(const void* owner) {
    if (!owner) return;
    std::lock_guard<std::recursive_mutex> delivery(_state->deliveryMutex);
    std::vector<Callback> dropped;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        for (auto it = _state->pending.begin(); it != _state->pending.end();) {
            if (it->second.owner == owner) {
                _state->aborted.push_back(it->first);
                dropped.push_back(std::move(it->second.callback));
                it = _state->pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    wakeWorker(_state);
}

// Counts requests whose callback has not been taken yet, including those finished by the worker
// but still waiting in the main-thread queue.
std::size_t HttpClient::pendingCount() const {
    std::lock_guard<std::mutex> lock(_state->mutex);
    return _state->pending.size();
}

} // namespace engine
