// The real web service for the tests: a vornel-server process on a free loopback port with a
// fresh SQLite file and operator files of the test's own, stopped with SIGTERM at the end.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace online_test {

class ServiceProcess {
public:
    // `folder` holds the store and, when given, "ads.json" and "promo/".
    ServiceProcess(const std::string& binary, const std::string& folder, bool withAds, bool withPromo) {
        std::vector<std::string> args = {
            binary,         "--listen", "127.0.0.1:0", "--store", "sqlite:" + folder + "vornel.sqlite",
            "--rate-limit", "0",        "--log-level", "warn"};
        if (withAds) args.insert(args.end(), {"--ads", folder + "ads.json"});
        if (withPromo) args.insert(args.end(), {"--promo", folder + "promo"});
        int out[2];
        if (::pipe(out) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The one line it prints once it accepts requests: "listening on HOST:PORT".
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        _stdout = out[0];
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0) _base = "http://" + line.substr(prefix.size());
    }
    ~ServiceProcess() {
        if (_pid > 0) {
            ::kill(_pid, SIGTERM);
            int status = 0;
            ::waitpid(_pid, &status, 0);
        }
        if (_stdout >= 0) ::close(_stdout);
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // "http://127.0.0.1:PORT", or empty when the server did not start.
    const std::string& base() const { return _base; }

private:
    pid_t _pid = -1;
    int _stdout = -1;
    std::string _base;
};

} // namespace online_test
