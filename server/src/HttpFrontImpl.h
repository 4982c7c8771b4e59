// The inside of HttpFront, shared by its two files. Everything but the job and reply queues
// belongs to the loop's thread.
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

class Connection {
public:
    Connection(HttpFront::Impl& front, bufferevent* bev, std::string address);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start();
    // The request thread's reply, back on the loop.
    void reply(HttpResponse response);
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
    bufferevent* bev_;
    event* timer_;
    State state_ = State::Idle;
    bool closeAfterWrite_ = false;
    bool peerGone_ = false; // seen while busy: the reply still goes out, then the close
    int served_ = 0;
    std::size_t dropped_ = 0;
    HttpRequest request_; // the one in progress, for the access log
};

struct HttpFront::Impl {
    struct Job {
        Connection* connection;
        HttpRequest request;
    };
    struct Finished {
        Connection* connection;
        HttpResponse response;
    };

    static void onAccept(evconnlistener*, evutil_socket_t fd, sockaddr* sa, int, void* arg);
    static void onAcceptError(evconnlistener* listener, void* arg);
    static void onResumeAccepting(evutil_socket_t, short, void* arg);
    static void onStop(evutil_socket_t, short, void* arg);
    static void onDone(evutil_socket_t, short, void* arg);
    static void onTrim(evutil_socket_t, short, void* arg);

    void dispatch(Connection* connection, HttpRequest request);
    void work();
    void forget(Connection* connection);

    FrontOptions options;
    Handler handler;
    Logger logger;
    event_base* base = nullptr;
    evconnlistener* listener = nullptr;
    SSL_CTX* tls = nullptr;
    event* doneEvent = nullptr;
    event* stopEvent = nullptr;
    event* resumeAccepting = nullptr;
    event* trimTimer = nullptr;
    int closedSinceTrim = 0;

    std::unordered_set<Connection*> connections;
    std::unordered_map<std::string, int> perAddress;
    int openConnections = 0;
    long long refusedConnections = 0;

    std::mutex jobMutex;
    std::condition_variable jobQueued;
    std::deque<Job> jobs;
    bool stopping = false;
    std::vector<std::thread> workers;

    std::mutex doneMutex;
    std::vector<Finished> done;
};

} // namespace vornel::server
