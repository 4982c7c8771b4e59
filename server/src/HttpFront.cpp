// The front's event loop: accepting (with the caps), the request threads and the hand-over of
// their replies back to the loop. What one connection does is in HttpConnection.cpp.
#include "HttpFrontImpl.h"

#include "Log.h"

#include <event2/thread.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <malloc.h>

namespace vornel::server {
namespace {

// Gives the text that keys perAddress and appears in the log. The port is left out, so that
// several connections from one client count together; a family other than IPv4 or IPv6 gives an
// empty string.
std::string addressOf(const sockaddr* sa) {
    char text[INET6_ADDRSTRLEN] = "";
    if (sa->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, text, sizeof text);
    } else if (sa->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, text, sizeof text);
    }
    return text;
}

// Over a cap: a plain reply at once, without reading the request (TLS clients just see the close).
void refuseAtOnce(int fd, bool tls) {
    static constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\n"
                                    "Content-Length: 5\r\nConnection: close\r\n\r\nbusy\n";
    if (!tls) {
        // MSG_DONTWAIT keeps the accepting loop, which holds capsMutex here, from blocking on a
        // slow client. MSG_NOSIGNAL turns the SIGPIPE for a client already gone into an ignored
        // error. The length leaves out the literal's closing zero byte.
        [[maybe_unused]] auto sent = send(fd, kBusy, sizeof kBusy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    close(fd);
}

// At least `wanted` descriptors when the hard limit allows; returns how many there are.
rlim_t raiseDescriptorLimit() {
    rlimit limit{};
    // A limit that cannot be read counts as 1024, which bind then weighs against maxConnections.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Raising the limit may be refused, so it is read again: the caller gets the value in
        // force, not the one asked for.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur;
}

} // namespace

// Runs on the first loop's thread, where the listener lives, so nextLoop needs no lock. Loops take
// connections in turn: with three of them, four connections go to loops 0, 1, 2 and 0.
void HttpFront::Impl::onAccept(evconnlistener*, evutil_socket_t fd, sockaddr* sa, int, void* arg) {
    auto* front = static_cast<Impl*>(arg);
    std::string address = addressOf(sa);
    {
        std::lock_guard lock(front->capsMutex);
        // Looked up with find, since operator[] would leave a zero entry behind for an address
        // that is then refused.
        auto found = front->perAddress.find(address);
        int fromAddress = found == front->perAddress.end() ? 0 : found->second;
        if (front->openConnections >= front->options.maxConnections ||
            fromAddress >= front->options.maxPerAddress) {
            if (logEnabled(LogLevel::Debug))
                logLine(LogLevel::Debug, address + " refused: too many connections");
            refuseAtOnce(fd, front->tls != nullptr);
            return;
        }
        // Counted before adoption, so that a connection still waiting in a loop's incoming list
        // already holds its place under the caps. adopt takes the count back if it fails, forget
        // when the connection closes.
        ++front->openConnections;
        ++front->perAddress[address];
    }
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    Loop& loop = *front->loops[front->nextLoop++ % front->loops.size()];
    // The first loop is this very thread, so it adopts directly. Another loop's connections belong
    // to its own thread, so the socket is queued under that loop's mutex and the loop is woken.
    if (&loop == front->loops[0].get()) return front->adopt(loop, fd, std::move(address));
    {
        std::lock_guard lock(loop.mutex);
        loop.incoming.push_back({fd, std::move(address)});
    }
    event_active(loop.incomingEvent, EV_READ, 0);
}

void HttpFront::Impl::onIncoming(evutil_socket_t, short, void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    std::vector<Loop::Incoming> incoming;
    {
        std::lock_guard lock(loop->mutex);
        incoming.swap(loop->incoming);
    }
    // An earlier run may have taken everything: a socket queued after the event fired but before
    // the swap is taken at once, yet activates the event again.
    if (incoming.empty()) return;
    // Every loop's events carry the loop; the front is reached through any connection's owner.
    for (auto& in : incoming) loop->front->adopt(*loop, in.fd, std::move(in.address));
}

// On the connection's own loop.
void HttpFront::Impl::adopt(Loop& loop, evutil_socket_t fd, std::string address) {
    bufferevent* bev = nullptr;
    if (tls) {
        SSL* ssl = SSL_new(tls);
        if (ssl)
            bev = bufferevent_openssl_socket_new(loop.base, fd, ssl, BUFFEREVENT_SSL_ACCEPTING,
                                                 BEV_OPT_CLOSE_ON_FREE);
        // A TLS client that drops the connection without a closing alert then counts as end of
        // stream, not as an error. Connection::onEvent lets a reply being written finish in the
        // first case and closes at once in the second.
        if (bev) bufferevent_openssl_set_allow_dirty_shutdown(bev, 1);
        if (!bev && ssl) SSL_free(ssl);
    } else {
        // From here the bufferevent owns the descriptor and closes it when freed. It is made
        // without locking, so it must be used on this loop's thread.
        bev = bufferevent_socket_new(loop.base, fd, BEV_OPT_CLOSE_ON_FREE);
    }
    // No Connection exists yet whose forget would undo the counts from onAccept, so they are taken
    // back here.
    if (!bev) {
        close(fd);
        std::lock_guard lock(capsMutex);
        --openConnections;
        if (--perAddress[address] <= 0) perAddress.erase(address);
        return;
    }
    auto* connection = new Connection(*this, loop, bev, std::move(address));
    loop.connections.insert(connection);
    connection->start();
}

void HttpFront::Impl::onAcceptError(evconnlistener* listener, void* arg) {
    auto* front = static_cast<Impl*>(arg);
    int error = EVUTIL_SOCKET_ERROR();
    logLine(LogLevel::Warn, std::string("accept failed: ") + evutil_socket_error_to_string(error));
    // Out of descriptors, most likely: pause accepting for a moment rather than spin.
    evconnlistener_disable(listener);
    // A tenth of a second. Clients meanwhile wait in the kernel's queue, which keeps the listening
    // socket readable; left enabled, the listener would be called again at once.
    timeval pause{0, 100000};
    evtimer_add(front->resumeAccepting, &pause);
}

void HttpFront::Impl::onResumeAccepting(evutil_socket_t, short, void* arg) {
    evconnlistener_enable(static_cast<Impl*>(arg)->listener);
}

void HttpFront::Impl::onStop(evutil_socket_t, short, void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    event_base_loopbreak(loop->base);
}

// The stop events have no descriptor or time-out and fire only when activated like this, from
// whichever thread. onStop then breaks each loop on its own thread.
void HttpFront::Impl::stopLoops() {
    for (auto& loop : loops) event_active(loop->stopEvent, EV_READ, 0);
}

void HttpFront::Impl::onDone(evutil_socket_t, short, void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    std::vector<Finished> finished;
    {
        std::lock_guard lock(loop->mutex);
        // Swapping empties the list under the lock and keeps the lock short: the replies are
        // written after it is released, while request threads can already queue more.
        finished.swap(loop->done);
    }
    for (const auto& f : finished) f.connection->reply(f.response);
}

// The buffers of closed connections go back to the allocator, which keeps them; after many
// closed at once (a flood) they are handed back to the system, so that the resident size
// returns to where it was.
void HttpFront::Impl::onTrim(evutil_socket_t, short, void* arg) {
    auto* front = static_cast<Impl*>(arg);
    {
        std::lock_guard lock(front->capsMutex);
        // The count carries over between ticks: 40 closed in one second and 30 in the next make
        // 70, so the second tick trims and starts again from zero.
        if (front->closedSinceTrim < 64) return;
        front->closedSinceTrim = 0;
    }
    malloc_trim(0);
}

// The connection is Busy when it calls this. Until its reply it starts no other request, and its
// close only marks the peer as gone, so the pointer in the job stays valid while a request thread
// works.
void HttpFront::Impl::dispatch(Connection* connection, HttpRequest request) {
    {
        std::lock_guard lock(jobMutex);
        jobs.push_back({connection, std::move(request)});
    }
    jobQueued.notify_one();
}

void HttpFront::Impl::finish(Connection* connection, HttpResponse response) {
    Loop& loop = connection->loop();
    bool wake = false;
    {
        std::lock_guard lock(loop.mutex);
        // If two request threads finish before onDone runs, the first finds the list empty and
        // wakes the loop; the second only appends, and onDone takes both.
        wake = loop.done.empty(); // otherwise the loop is already woken and has not taken them yet
        loop.done.push_back({connection, std::move(response)});
    }
    if (wake) event_active(loop.doneEvent, EV_READ, 0);
}

void HttpFront::Impl::work() {
    for (;;) {
        std::unique_lock lock(jobMutex);
        jobQueued.wait(lock, [&] { return stopping || !jobs.empty(); });
        // Stopping wins over waiting work: jobs still queued are dropped without a reply.
        if (stopping) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        // Released before the handler runs; otherwise the request threads would answer one at a
        // time.
        lock.unlock();
        HttpResponse response;
        try {
            response = handler(job.request);
        } catch (const std::exception& e) {
            // The exception's text goes to the log only; the client gets a fixed body. The
            // connection must get some reply, as it stays Busy until then.
            logLine(LogLevel::Error, std::string("request failed: ") + e.what());
            response = HttpResponse{500, "text/plain", "internal error\n", {}};
        }
        finish(job.connection, std::move(response));
    }
}

// On the connection's loop, as it closes.
void HttpFront::Impl::forget(Connection* connection) {
    connection->loop().connections.erase(connection);
    std::lock_guard lock(capsMutex);
    --openConnections;
    ++closedSinceTrim;
    auto found = perAddress.find(connection->address);
    // Erased at zero, so the map holds only addresses with counted connections: a count of 2 drops
    // to 1 and stays, a count of 1 goes.
    if (found != perAddress.end() && --found->second <= 0) perAddress.erase(found);
}

// Only stores its arguments. bind must succeed before run, which serves until stop is called.
HttpFront::HttpFront(FrontOptions options, Handler handler, Logger logger) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->handler = std::move(handler);
    impl_->logger = std::move(logger);
}

// The order matters: request threads go first, since finish uses the loops; then the loop threads,
// since they use the connections; then the events, each before the base it belongs to.
HttpFront::~HttpFront() {
    Impl& f = *impl_;
    {
        // Set under the mutex, so that a worker between testing the condition and falling asleep
        // cannot miss the notification.
        std::lock_guard lock(f.jobMutex);
        f.stopping = true;
    }
    f.jobQueued.notify_all();
    for (auto& worker : f.workers) worker.join();
    if (!f.loops.empty()) f.stopLoops();
    for (auto& loop : f.loops) {
        if (loop->thread.joinable()) loop->thread.join();
    }
    if (f.listener) evconnlistener_free(f.listener);
    if (f.resumeAccepting) event_free(f.resumeAccepting);
    if (f.trimTimer) event_free(f.trimTimer);
    for (auto& loop : f.loops) {
        // With the loop threads ended, connections may be freed from here. destroy is called
        // without forget, so the set and the caps are left as they are.
        for (Connection* connection :
             std::vector<Connection*>(loop->connections.begin(), loop->connections.end()))
            connection->destroy();
        // Accepted but never adopted: no bufferevent owns these descriptors, so they are closed by
        // hand.
        for (auto& in : loop->incoming) close(in.fd);
        if (loop->doneEvent) event_free(loop->doneEvent);
        if (loop->incomingEvent) event_free(loop->incomingEvent);
        if (loop->stopEvent) event_free(loop->stopEvent);
        if (loop->base) event_base_free(loop->base);
    }
    if (f.tls) SSL_CTX_free(f.tls);
}

// Prepares everything run needs and returns the port listened on, or -1 with the reason in error.
// An empty tlsCert leaves tls null, which means plain HTTP.
int HttpFront::bind(std::string& error) {
    Impl& f = *impl_;
    const FrontOptions& o = f.options;
    if (!o.tlsCert.empty()) {
        f.tls = SSL_CTX_new(TLS_server_method());
        if (!f.tls || SSL_CTX_set_min_proto_version(f.tls, TLS1_2_VERSION) != 1 ||
            SSL_CTX_use_certificate_chain_file(f.tls, o.tlsCert.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(f.tls, o.tlsKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_check_private_key(f.tls) != 1) {
            // Empties this thread's OpenSSL error queue, where old entries could be mistaken for
            // the failure of a later call.
            ERR_clear_error();
            error = "cannot load the TLS certificate or key";
            return -1;
        }
    }
    // Every connection holds a descriptor; keep room for the store's and the operator's files.
    rlim_t descriptors = raiseDescriptorLimit();
    // With maxConnections 1000 and a limit of 1024, 1024 is below 1256, so the cap becomes 768. At
    // 512 descriptors or fewer, half are kept back instead: 400 leave room for 200.
    if (descriptors < 256 + static_cast<rlim_t>(f.options.maxConnections)) {
        int room =
            descriptors > 512 ? static_cast<int>(descriptors - 256) : static_cast<int>(descriptors / 2);
        logLine(LogLevel::Warn, "at most " + std::to_string(room) + " connections: the descriptor limit is " +
                                    std::to_string(descriptors));
        f.options.maxConnections = room;
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string port = std::to_string(o.port);
    if (getaddrinfo(o.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + o.host;
        return -1;
    }
    int fd = -1;
    // Takes the first resolved address that can be bound and listened on; fd is back at -1 after a
    // failure, which lets the loop try the next.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (o.reusePort) setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, 1024) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(found);
    if (fd < 0) {
        error = "cannot listen on " + o.host + ":" + port;
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    // Asks the kernel for the port, because a configured port of 0 lets it pick a free one.
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    int boundPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                      : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);

    // Must come before the event bases are created: only then do they get the locks that let
    // request threads and other loops wake them with event_active.
    evthread_use_pthreads();
    for (int i = 0; i < std::max(1, o.loops); ++i) {
        auto loop = std::make_unique<Loop>();
        loop->front = &f;
        // Changes to a descriptor's events within one turn of the loop reach the kernel as one.
        event_config* config = event_config_new();
        event_config_set_flag(config, EVENT_BASE_FLAG_EPOLL_USE_CHANGELIST);
        loop->base = event_base_new_with_config(config);
        event_config_free(config);
        if (!loop->base) {
            close(fd);
            error = "cannot start the event loop";
            return -1;
        }
        loop->doneEvent = event_new(loop->base, -1, 0, Impl::onDone, loop.get());
        loop->incomingEvent = event_new(loop->base, -1, 0, Impl::onIncoming, loop.get());
        loop->stopEvent = event_new(loop->base, -1, 0, Impl::onStop, loop.get());
        f.loops.push_back(std::move(loop));
    }
    event_base* first = f.loops[0]->base;
    // The listener now owns fd and closes it when freed; on the failure paths before that, fd is
    // closed by hand.
    f.listener = evconnlistener_new(first, Impl::onAccept, &f, LEV_OPT_CLOSE_ON_FREE, -1, fd);
    if (!f.listener) {
        close(fd);
        error = "cannot listen on " + o.host + ":" + port;
        return -1;
    }
    evconnlistener_set_error_cb(f.listener, Impl::onAcceptError);
    f.resumeAccepting = evtimer_new(first, Impl::onResumeAccepting, &f);
    f.trimTimer = event_new(first, -1, EV_PERSIST, Impl::onTrim, &f);
    timeval second{1, 0};
    event_add(f.trimTimer, &second);
    return boundPort;
}

// Blocks the calling thread, which becomes the first loop's thread. Returns false if there are no
// loops or the first one fails.
bool HttpFront::run() {
    Impl& f = *impl_;
    if (f.loops.empty()) return false;
    for (int i = 0; i < f.options.threads; ++i) f.workers.emplace_back([&f] { f.work(); });
    // The other loops wait on nothing until their first connection: keep them running.
    for (std::size_t i = 1; i < f.loops.size(); ++i) {
        Loop& loop = *f.loops[i];
        loop.thread = std::thread([&loop] { event_base_loop(loop.base, EVLOOP_NO_EXIT_ON_EMPTY); });
    }
    // Ends when onStop breaks the loop, or on an error; in that case the other loops still have to
    // be told to stop, hence stopLoops before the joins.
    bool ok = event_base_dispatch(f.loops[0]->base) >= 0;
    f.stopLoops();
    for (std::size_t i = 1; i < f.loops.size(); ++i) f.loops[i]->thread.join();
    return ok;
}

// Only asks the loops to end and returns without waiting. The request threads go on until the
// destructor joins them.
void HttpFront::stop() {
    if (!impl_->loops.empty()) impl_->stopLoops();
}

} // namespace vornel::server
