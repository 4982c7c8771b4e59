// Child-process plumbing for the server tests.
#include "ServerProcess.h"

#include <json/reader.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace vornel::servertest {

std::filesystem::path freshTempDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() / ("vornel-server-test-" + tag + "-" + uniqueTag(10));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string uniqueTag(std::size_t hexDigits) {
    static thread_local std::mt19937_64 random(
        std::random_device{}() ^ static_cast<std::uint64_t>(getpid()) << 32 ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < hexDigits; ++i) out += kHex[random() % 16];
    return out;
}

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

ServerProcess::ServerProcess(const std::string& store, std::vector<std::string> extra) {
    stderrFile_ = freshTempDir("log") / "stderr.txt";
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {VORNEL_SERVER_BINARY, "--listen", "127.0.0.1:0", "--store", store};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], 1);
        int err = open(stderrFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    // Reads until the first line or a time-out: a server that cannot start fails the test, not the run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string buffer;
    while (buffer.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char chunk[256];
        ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    close(out[0]);
    firstLine_ = buffer.substr(0, buffer.find('\n'));
    auto colon = firstLine_.rfind(':');
    if (firstLine_.starts_with("listening on ") && colon != std::string::npos)
        port_ = std::stoi(firstLine_.substr(colon + 1));
    if (port_ > 0) {
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_keep_alive(true);
        client_->set_tcp_nodelay(true);
        client_->set_url_encode(false); // queries are sent exactly as written
        client_->set_read_timeout(30, 0);
    }
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0 && !exited_) {
        client_.reset(); // an open keep-alive connection would hold the server's stop
        signal(SIGTERM);
        waitExit();
    }
    std::error_code ignored;
    std::filesystem::remove_all(stderrFile_.parent_path(), ignored);
}

std::string ServerProcess::get(const std::string& path, int* status, std::string* contentType) {
    if (status) *status = -1;
    if (!client_) return "";
    auto result = client_->Get(path.c_str());
    if (!result) return "";
    if (status) *status = result->status;
    if (contentType) *contentType = result->get_header_value("Content-Type");
    return result->body;
}

std::string ServerProcess::gateway(const std::string& query, int* status) {
    return get("/api/gateway.php?" + query, status);
}

Json::Value ServerProcess::gatewayJson(const std::string& query) {
    return parseJson(gateway(query));
}

void ServerProcess::signal(int sig) {
    if (sig == SIGTERM) client_.reset();
    if (pid_ > 0 && !exited_) ::kill(pid_, sig);
}

int ServerProcess::waitExit() {
    if (pid_ <= 0 || exited_) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exited_ = true;
    client_.reset();
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::string ServerProcess::errors() const {
    std::ifstream in(stderrFile_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Json::Value parseJson(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        return Json::Value("<not JSON: " + text + ">");
    return value;
}

} // namespace vornel::servertest
