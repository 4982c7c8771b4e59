// Child-process plumbing for the server tests.
#include "ServerProcess.h"

#include <json/reader.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vornel::servertest {

// Runs the server binary as a child process and talks to it, either through an HTTP client or
// through raw sockets that can send malformed bytes. The constructor learns the port from the
// child's first output line, and the client exists only once that port is known. Standard error
// goes to a file in a temporary folder, which can be read at any time until the destructor removes
// it. Stopping has an order: drop the client, send the signal, then wait. `RawConnection` keeps
// bytes read past one reply in `pending_` for the next read.
std::filesystem::path freshTempDir(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() / ("vornel-server-test-" + tag + "-" + uniqueTag(10));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string uniqueTag(std::size_t hexDigits) {
    // The shift binds tighter than `^`, so the process id is mixed into the upper 32 bits. One
    // generator per thread needs no lock.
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
    // Unsigned, so that bytes of 0x80 and above give a valid index below: `&` (0x26) becomes
    // `%26`, and the two UTF-8 bytes of `Đ` become `%C4%90`.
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
    // Port 0 lets the system pick a free one, so servers can run side by side.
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
        // Reached only if `execv` failed. `_exit` skips the exit handlers and buffers copied from
        // the parent; the parent sees the pipe end without a line.
        _exit(127);
    }
    // While the parent held this end open, the read below would never see end of file after the
    // child died.
    close(out[1]);
    // Reads until the first line or a time-out: a server that cannot start fails the test, not the run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string buffer;
    while (buffer.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // Short waits, so that the deadline is looked at again at least about every 100 ms.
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

// After an earlier `waitExit` the process is already reaped, and just the log folder is left to
// remove.
ServerProcess::~ServerProcess() {
    if (pid_ > 0 && !exited_) {
        client_.reset(); // an open keep-alive connection would hold the server's stop
        signal(SIGTERM);
        waitExit();
    }
    // The overload with an error code does not throw on a file system error, which a destructor
    // must not let out.
    std::error_code ignored;
    std::filesystem::remove_all(stderrFile_.parent_path(), ignored);
}

std::string ServerProcess::get(const std::string& path, int* status, std::string* contentType) {
    // Set first, so that -1 stays when there is no client or the request gets no response.
    // `contentType` is left untouched in those cases.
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

// Reads the process's entry in `/proc`, where a line like `VmRSS:   12345 kB` gives 12345: `stol`
// skips the blanks and stops before the unit. Returns -1 if there is no such line.
long ServerProcess::residentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return -1;
}

// After SIGTERM `get` returns an empty string, as the client is gone. Once the child is reaped
// nothing is sent, because its process id may belong to another process.
void ServerProcess::signal(int sig) {
    if (sig == SIGTERM) client_.reset();
    if (pid_ > 0 && !exited_) ::kill(pid_, sig);
}

// Blocks without a time limit until the child ends. Returns its exit code, or 128 plus the signal
// number (SIGKILL, 9, gives 137). A second call returns -1, since a child can be reaped only once.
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

// Reads the file anew on each call, so a running server's output is returned as far as it has been
// written.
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
    // Text that does not parse comes back as a JSON string holding it, so that a failed comparison
    // can show what arrived.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        return Json::Value("<not JSON: " + text + ">");
    return value;
}

// Binds to `source` before connecting, so that the server sees that address as the peer; Linux
// accepts any 127.x.x.x address for this. The source port stays 0, which lets the system choose
// one.
RawConnection::RawConnection(int port, const std::string& source) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd_);
        // The other methods take -1 as not connected, and the destructor then closes nothing.
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed connection into an error instead of a SIGPIPE that would end the test program.
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
}

namespace {

// Appends what arrives before `deadline`; false once the peer has closed (or on an error).
bool readSome(int fd, std::string& into, std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // A time-out also returns true, meaning only that no close was seen; callers check the
    // deadline themselves.
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return true;
    char chunk[16384];
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    // An interrupted call leaves the connection open; an orderly close or a reset counts as
    // closed.
    if (n <= 0) return n < 0 && errno == EINTR;
    into.append(chunk, static_cast<std::size_t>(n));
    return true;
}

} // namespace

std::string RawConnection::readUntilClosed(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string out = std::move(pending_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    pending_.clear();
    while (fd_ >= 0 && std::chrono::steady_clock::now() < deadline && readSome(fd_, out, deadline)) {
    }
    return out;
}

// Returns one reply and leaves what follows in `pending_` for the next call. With `HTTP/1.1 200
// OK`, `Content-Length: 5` and the body `hello`, the blank line is found at 34 and the reply is 34
// + 4 + 5 = 43 bytes. On a close or time-out the result is empty and the partial bytes stay.
std::string RawConnection::readReply(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string& got = pending_;
    for (;;) {
        auto end = got.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::size_t length = 0;
            auto at = got.find("Content-Length: ");
            // Must lie before the end of the head, so that the same words in a body are not taken
            // for the header. Without the header the body counts as empty.
            if (at != std::string::npos && at < end) length = std::stoul(got.substr(at + 16));
            if (got.size() >= end + 4 + length) {
                std::string reply = got.substr(0, end + 4 + length);
                got.erase(0, end + 4 + length);
                return reply;
            }
        }
        if (fd_ < 0 || std::chrono::steady_clock::now() >= deadline || !readSome(fd_, got, deadline))
            return "";
    }
}

// Discards whatever arrives while it waits, so replies have to be read before this is called.
bool RawConnection::closedWithin(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string ignored;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!readSome(fd_, ignored, deadline)) return true;
        ignored.clear();
    }
    return false;
}

int statusOf(const std::string& reply) {
    // The status starts at offset 9, after `HTTP/1.1 `, and its three digits need 12 characters.
    // An empty reply, as after a time-out, gives -1.
    if (!reply.starts_with("HTTP/1.") || reply.size() < 12) return -1;
    return std::atoi(reply.c_str() + 9);
}

std::string bodyOf(const std::string& reply) {
    auto end = reply.find("\r\n\r\n");
    return end == std::string::npos ? "" : reply.substr(end + 4);
}

// `target` goes into the request line as it is, so a caller can smuggle in header lines of its own
// by including line breaks.
std::string rawGet(int port, const std::string& target, const std::string& source) {
    RawConnection connection(port, source);
    if (!connection.send("GET " + target + " HTTP/1.1\r\nHost: test\r\n\r\n")) return "";
    return connection.readReply(std::chrono::seconds(30));
}

} // namespace vornel::servertest
