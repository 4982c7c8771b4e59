// One connection of the front: reading heads under their limits, handing each request to a
// request thread, writing its reply, and closing on time.
#include "HttpFrontImpl.h"

#include "Log.h"

#include <sys/socket.h>

namespace vornel::server {
namespace {

// After a refusal the client may still be sending; what it sends is read and dropped for a
// moment, up to this much, so that the refusal reaches it before the close.
constexpr std::size_t kMaxDroppedBytes = 64 * 1024;
constexpr std::chrono::milliseconds kLinger{2000};

const char* reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

} // namespace

Connection::Connection(HttpFront::Impl& front, Loop& loop, bufferevent* bev, std::string address)
    : address(std::move(address)), front_(front), loop_(loop), bev_(bev),
      timer_(evtimer_new(loop.base, onTimer, this)) {}

void Connection::start() {
    bufferevent_setcb(bev_, onRead, onWrite, onEvent, this);
    // Reading stops at a full head's worth: what is not yet a head cannot grow past it.
    bufferevent_setwatermark(bev_, EV_READ, 0, kMaxHeadBytes);
    bufferevent_enable(bev_, EV_READ | EV_WRITE);
    arm(front_.options.idleTimeout);
}

void Connection::arm(std::chrono::milliseconds after) {
    timeval tv{static_cast<time_t>(after.count() / 1000),
               static_cast<suseconds_t>(after.count() % 1000 * 1000)};
    evtimer_add(timer_, &tv);
}

void Connection::onRead(bufferevent*, void* arg) {
    auto* self = static_cast<Connection*>(arg);
    if (self->state_ == State::Lingering) {
        evbuffer* in = bufferevent_get_input(self->bev_);
        self->dropped_ += evbuffer_get_length(in);
        evbuffer_drain(in, evbuffer_get_length(in));
        if (self->dropped_ > kMaxDroppedBytes) self->close();
        return;
    }
    if (self->state_ == State::Idle || self->state_ == State::Head) self->readHeads();
}

void Connection::readHeads() {
    evbuffer* in = bufferevent_get_input(bev_);
    std::size_t length = std::min(evbuffer_get_length(in), kMaxHeadBytes);
    if (length == 0) return;
    if (state_ == State::Idle) {
        state_ = State::Head;
        arm(front_.options.requestTimeout); // from the first byte of the head
    }
    const char* bytes = reinterpret_cast<const char*>(evbuffer_pullup(in, static_cast<ev_ssize_t>(length)));
    HeadReading head = readHead(std::string_view(bytes, length));
    if (head.state == HeadReading::State::Incomplete) return;
    if (head.state == HeadReading::State::Refused) return refuse(head.status, head.reason);
    evbuffer_drain(in, head.consumed);
    evtimer_del(timer_);
    // Reading goes on while the request is answered: a next request waits in the buffer (up to
    // its watermark), and a client that goes away is seen.
    state_ = State::Busy;
    head.request.remoteAddress = address;
    if (++served_ >= front_.options.maxRequestsPerConnection) head.request.keepAlive = false;
    request_ = head.request;
    front_.dispatch(this, std::move(head.request));
}

void Connection::refuse(int status, const std::string& reason) {
    logLine(LogLevel::Info, address + " refused (" + std::to_string(status) + "): " + reason);
    evbuffer* in = bufferevent_get_input(bev_);
    evbuffer_drain(in, evbuffer_get_length(in));
    request_ = HttpRequest{};
    request_.keepAlive = false;
    HttpResponse response{status, "text/plain", reason + "\n", {}};
    if (status == 405) response.headers.emplace_back("Allow", "GET, HEAD");
    send(response, true);
}

void Connection::reply(const HttpResponse& response) {
    if (peerGone_) request_.keepAlive = false;
    send(response, request_.method != "HEAD");
    if (front_.logger && !request_.method.empty()) front_.logger(request_, response);
}

void Connection::send(const HttpResponse& response, bool bodyToo) {
    closeAfterWrite_ = !request_.keepAlive;
    std::string head = "HTTP/1.1 ";
    head += std::to_string(response.status);
    head += ' ';
    head += reasonPhrase(response.status);
    head += "\r\n";
    auto header = [&head](std::string_view name, std::string_view value) {
        head += name;
        head += ": ";
        head += value;
        head += "\r\n";
    };
    if (!response.contentType.empty()) header("Content-Type", response.contentType);
    header("Content-Length", std::to_string(response.body.size()));
    for (const auto& [name, value] : response.headers) header(name, value);
    if (closeAfterWrite_) {
        head += "Connection: close\r\n";
    } else if (request_.version == "HTTP/1.0") {
        head += "Connection: keep-alive\r\n";
    }
    head += "\r\n";
    evbuffer* out = bufferevent_get_output(bev_);
    evbuffer_add(out, head.data(), head.size());
    if (bodyToo) evbuffer_add(out, response.body.data(), response.body.size());
    state_ = State::Writing;
    arm(front_.options.requestTimeout); // a client that does not read its reply is let go too
}

void Connection::onWrite(bufferevent*, void* arg) {
    auto* self = static_cast<Connection*>(arg);
    if (self->state_ != State::Writing) return;
    if (self->closeAfterWrite_ || self->peerGone_) {
        if (self->front_.tls || self->peerGone_) return self->close();
        // Only our side is closed: the refusal or the last reply is read before the client
        // sees the connection end.
        shutdown(bufferevent_getfd(self->bev_), SHUT_WR);
        self->state_ = State::Lingering;
        bufferevent_setwatermark(self->bev_, EV_READ, 0, 0);
        bufferevent_enable(self->bev_, EV_READ);
        self->arm(kLinger);
        return;
    }
    self->state_ = State::Idle;
    self->request_ = HttpRequest{};
    bufferevent_enable(self->bev_, EV_READ);
    self->arm(self->front_.options.idleTimeout);
    self->readHeads(); // a request sent while the last one was answered
}

void Connection::onEvent(bufferevent*, short what, void* arg) {
    auto* self = static_cast<Connection*>(arg);
    if (!(what & (BEV_EVENT_EOF | BEV_EVENT_ERROR | BEV_EVENT_TIMEOUT))) return;
    bool answering = self->state_ == State::Busy || self->state_ == State::Writing;
    if (self->state_ == State::Busy || (answering && !(what & BEV_EVENT_ERROR))) {
        // The reply still goes out (a client that only shut down its side reads it), then the close.
        self->peerGone_ = true;
        bufferevent_disable(self->bev_, EV_READ);
        return;
    }
    self->close();
}

void Connection::onTimer(evutil_socket_t, short, void* arg) {
    auto* self = static_cast<Connection*>(arg);
    if (self->state_ == State::Head) {
        auto ms = self->front_.options.requestTimeout.count();
        logLine(LogLevel::Info,
                self->address + " closed: request head not complete within " +
                    (ms % 1000 ? std::to_string(ms) + " ms" : std::to_string(ms / 1000) + " s"));
    }
    if (self->state_ != State::Busy) self->close();
}

void Connection::close() {
    if (state_ == State::Busy) {
        peerGone_ = true;
        return;
    }
    front_.forget(this);
    destroy();
}

void Connection::destroy() {
    event_free(timer_);
    bufferevent_free(bev_);
    delete this;
}

} // namespace vornel::server
