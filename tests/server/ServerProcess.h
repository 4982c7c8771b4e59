// Runs the real vornel-server as a child process for the tests, on a free loopback port: the
// server's own tests and the game's clients against it (tests/online) start it the same way.
#pragma once

#include <httplib.h>
#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vornel::servertest {

std::filesystem::path freshTempDir(const std::string& tag);
// A short random suffix, so that tests sharing one PostgreSQL database never meet.
std::string uniqueTag(std::size_t hexDigits = 6);
std::string percentEncode(const std::string& text);

class ServerProcess {
public:
    // Starts vornel-server with the store and extra arguments; waits for "listening on".
    explicit ServerProcess(const std::string& store, std::vector<std::string> extra = {});
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess();

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // GET /api/gateway.php?<query>; the HTTP status goes to *status.
    std::string gateway(const std::string& query, int* status = nullptr);
    std::string get(const std::string& path, int* status = nullptr, std::string* contentType = nullptr);
    Json::Value gatewayJson(const std::string& query);

    // The process's resident size (VmRSS in /proc), in KiB; -1 when it cannot be read.
    long residentKiB() const;

    void signal(int sig);
    int waitExit();             // the exit code, or 128 + signal
    std::string errors() const; // what the server wrote to standard error

private:
    pid_t pid_ = -1;
    int port_ = -1;
    bool exited_ = false;
    std::string firstLine_;
    std::filesystem::path stderrFile_;
    std::unique_ptr<httplib::Client> client_;
};

Json::Value parseJson(const std::string& text);

// A connection of its own to a server on loopback, from any address of 127.0.0.0/8, for what a
// well-behaved client would never send.
class RawConnection {
public:
    RawConnection(int port, const std::string& source = "127.0.0.1");
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection();

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed the connection (or reset it).
    bool send(std::string_view bytes);
    // Reads until the server closes or `timeout` passes.
    std::string readUntilClosed(std::chrono::milliseconds timeout);
    // Reads one reply (its head and Content-Length bytes of body); empty when none came in time.
    std::string readReply(std::chrono::milliseconds timeout);
    // Whether the server closed the connection within `timeout` (anything it sent is dropped).
    bool closedWithin(std::chrono::milliseconds timeout);

private:
    int fd_ = -1;
    std::string pending_;
};

// The status of a reply's status line ("HTTP/1.1 400 ..."), -1 when there is none.
int statusOf(const std::string& reply);
// The body of a reply, after its blank line.
std::string bodyOf(const std::string& reply);
// One GET on a fresh connection from `source`; the whole reply, empty when none came.
std::string rawGet(int port, const std::string& target, const std::string& source = "127.0.0.1");

} // namespace vornel::servertest
