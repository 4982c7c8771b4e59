// The engine tests' loopback server playing the web service and its faults: each request is
// answered through a function of its target (delays, silence, error statuses, huge bodies,
// bodies cut short), and the targets are kept for the query shapes.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/http/LoopbackServer.h"

namespace online_test {

using Reply = testing_support::LoopbackServer::Reply;

struct Replies {
    static Reply ok(std::string body) { return error(200, std::move(body)); }
    static Reply error(int code, std::string body = "") {
        return testing_support::LoopbackServer::answering(code, std::move(body));
    }
    static Reply late(std::string body, int milliseconds) {
        return testing_support::LoopbackServer::answering(200, std::move(body),
                                                          std::chrono::milliseconds(milliseconds));
    }
    static Reply silent() { return testing_support::LoopbackServer::silent(); }
    static Reply cut(std::string body, std::size_t bytes) {
        Reply reply = ok(std::move(body));
        reply.cutAfter = bytes;
        return reply;
    }
};

class GatewayTestServer {
public:
    using Handler = std::function<Reply(const std::string& target)>;

    explicit GatewayTestServer(Handler handler)
        : _server(
              [handler = std::move(handler)](const std::string& line) { return handler(targetOf(line)); }) {}

    std::string base() const { return "http://127.0.0.1:" + std::to_string(_server.port()); }
    static int closedPort() { return testing_support::LoopbackServer::closedPort(); }

    // Request targets ("/api/gateway.php?api=..."), in arrival order.
    std::vector<std::string> targets() const {
        std::vector<std::string> found;
        for (const std::string& line : _server.requestLines()) found.push_back(targetOf(line));
        return found;
    }
    // Targets whose api is `api`.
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

private:
    // "GET /path HTTP/1.1" → "/path".
    static std::string targetOf(const std::string& line) {
        const auto first = line.find(' ');
        const auto last = line.rfind(' ');
        return first != std::string::npos && last > first ? line.substr(first + 1, last - first - 1) : line;
    }

    testing_support::LoopbackServer _server;
};

} // namespace online_test
