// A tiny HTTP server on 127.0.0.1 (a free port) for the client's tests. Each connection is
// answered on its own thread after an optional delay, or never (it is then held open); the
// reply is fixed, or chosen for each request line by a function.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One acceptor thread gives each connection its own worker, and the destructor joins them all, so
// no thread outlives the members it uses. The mutex guards the stop flag and the request lines,
// and the worker list while the acceptor runs. The handler is called on worker threads without the
// lock, so calls may overlap and a handler with state must guard it itself.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
        bool never = false;       // accept, read the request, then say nothing
        std::size_t cutAfter = 0; // > 0: announce the whole body, send this many bytes, close
    };
    using Handler = std::function<Reply(const std::string& requestLine)>;
    static Reply answering(int status, std::string body, std::chrono::milliseconds delay = {}) {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        reply.delay = delay;
        return reply;
    }
    static Reply silent() {
        Reply reply;
        reply.never = true;
        return reply;
    }

    // A fixed reply is a handler that ignores the request line and returns a copy each time.
    explicit LoopbackServer(Reply reply) : LoopbackServer([reply](const std::string&) { return reply; }) {}
    explicit LoopbackServer(Handler handler) : _handler(std::move(handler)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port; getsockname below reads back which one it
        // chose.
        address.sin_port = 0;
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started in the body, after the socket is listening and every member exists: the thread
        // uses the worker list and the mutex, which are declared after it and would not be
        // constructed yet in the initialiser list.
        _acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LoopbackServer() {
        {
            // The flag changes under the lock, so a worker that has just tested it cannot miss the
            // wake-up before it goes to sleep.
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        // The acceptor is joined first: after that nobody adds workers, and the list can be walked
        // without the lock.
        _acceptor.join();
        for (auto& worker : _workers) worker.join();
    }

    int port() const { return _port; }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    // Counts the replies that were sent, cut ones included; silent connections and those dropped
    // at shutdown are left out.
    int answered() const { return _answered; }
    std::vector<std::string> requestLines() const {
        // Returns a copy, since workers may append while the caller looks at it.
        std::lock_guard<std::mutex> lock(_mutex);
        return _requestLines;
    }

    // A port with nothing listening on it: bound once, then closed.
    static int closedPort() {
        int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(probe);
        return ntohs(address.sin_port);
    }

private:
    void acceptLoop() {
        for (;;) {
            int connection = ::accept(_listener, nullptr, nullptr);
            // The destructor's shutdown of the listener makes accept fail, which ends the loop.
            if (connection < 0) return;
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) {
                ::close(connection);
                return;
            }
            _workers.emplace_back([this, connection] { answer(connection); });
        }
    }

    void answer(int connection) {
        std::string request;
        char buffer[1024];
        // Searches all that has arrived so far, because the blank line ending the headers may be
        // split between two reads. A request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        {
            // Logged before the handler and the delay, so a test can see that a request arrived
            // while its reply is still held back.
            std::lock_guard<std::mutex> lock(_mutex);
            _requestLines.push_back(line);
        }
        const Reply reply = _handler(line);
        std::unique_lock<std::mutex> lock(_mutex);
        if (reply.never) {
            _wake.wait(lock, [this] { return _stopping; });
        } else {
            // A zero delay passes straight through, and a stop ends a longer one early.
            _wake.wait_for(lock, reply.delay, [this] { return _stopping; });
        }
        bool stopping = _stopping;
        lock.unlock();
        if (!stopping) {
            // With a body of 10 bytes and a cut after 4, the header still announces 10 and the
            // connection closes after 4, which the client sees as a broken transfer.
            std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n" +
                                   "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                                   std::to_string(reply.body.size()) + "\r\n\r\n" +
                                   (reply.cutAfter > 0 ? reply.body.substr(0, reply.cutAfter) : reply.body);
            sendAll(connection, response.data(), response.size());
            ++_answered;
        }
        ::close(connection);
    }

    static void sendAll(int connection, const char* data, std::size_t size) {
        while (size > 0) {
            // One call may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing
            // to a client that has already hung up into an error return; otherwise SIGPIPE would
            // end the test program.
            const ssize_t sent = ::send(connection, data, size, MSG_NOSIGNAL);
            if (sent <= 0) return;
            data += sent;
            size -= static_cast<std::size_t>(sent);
        }
    }

    Handler _handler;
    int _listener = -1;
    int _port = 0;
    std::thread _acceptor;
    std::vector<std::thread> _workers;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::vector<std::string> _requestLines;
    std::atomic<int> _answered{0};
};

} // namespace testing_support
