// The inside of HttpFront, shared by its two files. The front runs a few event loops, each on a
// thread of its own; the first also accepts and hands each new connection to the next loop in
// turn. A connection and everything in it belongs to its loop's thread; the counts behind the
// caps, the job queue and each loop's queues are shared under their locks.
#pragma once

#include "HttpFront.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/bufferevent_ssl.h>
#include <event2/event.h>
#include <event2/listener.h>
#include <openssl/ssl.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vornel::server {

struct Loop;

class Connection {
public:
    Connection(HttpFront::Impl& front, Loop& loop, bufferevent* bev, std::string address);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start();
    Loop& loop() const { return loop_; }
    // The request thread's reply, back on the loop.
    void reply(const HttpResponse& response);
    // Frees at once (the front's end); close() waits for a request thread still at work.
    void destroy();

    const std::string address;

private:
    // Idle: between requests; Head: a head has begun; Busy: a request thread has it; Writing: the
    // reply is going out; Lingering: refused, the rest of what the client sent is read and dropped.
    enum class State { Idle, Head, Busy, Writing, Lingering };

    static void onRead(bufferevent* bev, void* arg);
    static void onWrite(bufferevent* bev, void* arg);
    static void onEvent(bufferevent* bev, short what, void* arg);
    static void onTimer(evutil_socket_t, short, void* arg);

    void readHeads();
    void refuse(int status, const std::string& reason);
    void send(const HttpResponse& response, bool bodyToo);
    void arm(std::chrono::milliseconds after);
    void close();

    HttpFront::Impl& front_;
    Loop& loop_;
    bufferevent* bev_;
    event* timer_;
    State state_ = State::Idle;
    bool closeAfterWrite_ = false;
    bool peerGone_ = false; // seen while busy: the reply still goes out, then the close
    int served_ = 0;
    std::size_t dropped_ = 0;
    HttpRequest request_; // the one in progress, for the access log
};

struct Finished {
    Connection* connection;
    HttpResponse response;
};

struct Loop {
    HttpFront::Impl* front = nullptr;
    event_base* base = nullptr;
    event* doneEvent = nullptr;     // replies from the request threads
    event* incomingEvent = nullptr; // connections from the accepting loop
    event* stopEvent = nullptr;     // an activation waits for the loop, even one not yet running
    std::thread thread;
    std::unordered_set<Connection*> connections;

    std::mutex mutex;
    std::vector<Finished> done;
    struct Incoming {
        evutil_socket_t fd;
        std::string address;
    };
    std::vector<Incoming> incoming;
};

struct HttpFront::Impl {
    struct Job {
        Connection* connection;
        HttpRequest request;
    };

    static void onAccept(evconnlistener*, evutil_socket_t fd, sockaddr* sa, int, void* arg);
    static void onAcceptError(evconnlistener* listener, void* arg);
    static void onResumeAccepting(evutil_socket_t, short, void* arg);
    static void onStop(evutil_socket_t, short, void* arg);
    static void onDone(evutil_socket_t, short, void* arg);
    static void onIncoming(evutil_socket_t, short, void* arg);
    static void onTrim(evutil_socket_t, short, void* arg);

    void adopt(Loop& loop, evutil_socket_t fd, std::string address);
    void stopLoops();
    void dispatch(Connection* connection, HttpRequest request);
    void finish(Connection* connection, HttpResponse response);
    void work();
    void forget(Connection* connection);

    FrontOptions options;
    Handler handler;
    Logger logger;
    std::vector<std::unique_ptr<Loop>> loops; // loops[0] accepts
    std::size_t nextLoop = 0;
    evconnlistener* listener = nullptr;
    SSL_CTX* tls = nullptr;
    event* resumeAccepting = nullptr;
    event* trimTimer = nullptr;

    std::mutex capsMutex;
    std::unordered_map<std::string, int> perAddress;
    int openConnections = 0;
    int closedSinceTrim = 0;

    std::mutex jobMutex;
    std::condition_variable jobQueued;
    std::deque<Job> jobs;
    bool stopping = false;
    std::vector<std::thread> workers;
};

} // namespace vornel::server
