// A loopback HTTP server of the tests' own that answers each request through a function of
// its target, so one server can play the web service and its faults: delays, silence, error
// statuses, huge bodies, bodies cut short, redirects.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace online_test {

struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
    bool never = false;       // read the request, then say nothing until the server stops
    std::size_t cutAfter = 0; // > 0: announce the whole body, send this many bytes, close
    std::string extraHeaders; // whole lines, each ending in "\r\n"

    static Reply ok(std::string body) { return error(200, std::move(body)); }
    static Reply error(int code, std::string body = "") {
        Reply reply;
        reply.status = code;
        reply.body = std::move(body);
        return reply;
    }
    static Reply late(std::string body, int milliseconds) {
        Reply reply = ok(std::move(body));
        reply.delay = std::chrono::milliseconds(milliseconds);
        return reply;
    }
    static Reply silent() {
        Reply reply;
        reply.never = true;
        return reply;
    }
    static Reply cut(std::string body, std::size_t bytes) {
        Reply reply = ok(std::move(body));
        reply.cutAfter = bytes;
        return reply;
    }
};

class GatewayTestServer {
public:
    using Handler = std::function<Reply(const std::string& target)>;

    explicit GatewayTestServer(Handler handler) : _handler(std::move(handler)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 64);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { acceptLoop(); });
    }

    ~GatewayTestServer() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        ::shutdown(_listener, SHUT_RDWR);
        ::close(_listener);
        _acceptor.join();
        for (auto& worker : _workers) worker.join();
    }
    GatewayTestServer(const GatewayTestServer&) = delete;
    GatewayTestServer& operator=(const GatewayTestServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int port() const { return _port; }

    // Request targets ("/api/gateway.php?api=..."), in arrival order.
    std::vector<std::string> targets() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _targets;
    }
    // Targets whose api is `api` ("api=" + api followed by "&" or the end).
    std::vector<std::string> targetsFor(const std::string& api) const {
        std::vector<std::string> found;
        for (const std::string& target : targets()) {
            if (apiOf(target) == api) found.push_back(target);
        }
        return found;
    }
    static std::string apiOf(const std::string& target) {
        const auto start = target.find("api=");
        if (start == std::string::npos) return {};
        const auto end = target.find('&', start);
        return target.substr(start + 4, end == std::string::npos ? std::string::npos : end - start - 4);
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
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        const auto first = line.find(' ');
        const auto last = line.rfind(' ');
        const std::string target =
            first != std::string::npos && last > first ? line.substr(first + 1, last - first - 1) : line;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _targets.push_back(target);
        }
        const Reply reply = _handler(target);
        std::unique_lock<std::mutex> lock(_mutex);
        if (reply.never) {
            _wake.wait(lock, [this] { return _stopping; });
        } else {
            _wake.wait_for(lock, reply.delay, [this] { return _stopping; });
        }
        const bool stopping = _stopping;
        lock.unlock();
        if (!stopping) {
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n" +
                               reply.extraHeaders +
                               "Content-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                               std::to_string(reply.body.size()) + "\r\n\r\n";
            const std::size_t bodyBytes = reply.cutAfter > 0 ? reply.cutAfter : reply.body.size();
            sendAll(connection, head.data(), head.size());
            sendAll(connection, reply.body.data(), bodyBytes);
        }
        ::close(connection);
    }

    static void sendAll(int connection, const char* data, std::size_t size) {
        while (size > 0) {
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
    std::vector<std::string> _targets;
};

} // namespace online_test
