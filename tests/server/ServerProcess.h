// Runs the real vornel-server as a child process for the tests, on a free loopback port: the
// server's own tests and the game's clients against it (tests/online) start it the same way.
#pragma once

#include <httplib.h>
#include <json/value.h>

#include <filesystem>
#include <memory>
#include <string>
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

} // namespace vornel::servertest
