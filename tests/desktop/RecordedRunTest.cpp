// `vornel` recording and replaying whole runs of the application, with what came from outside:
// the golden run replays to its end whatever the web service does, a run recorded against the
// real service replays without it, a host answer comes at its recorded frame, and a recording at
// 120 Hz ends where the same run at 60 Hz does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#ifdef VORNEL_SERVER_BINARY
#include "server/ServerProcess.h"
#endif
#include "engine/InputRecording.h"
#include "persistence/StoreTestSupport.h"

namespace {

struct Outcome {
    int status = -1;
    std::string log;
};

// A loopback service that answers every request one way: status 500, bytes that are no reply of
// the service, or nothing at all (the connection accepted and held open).
class FixtureService {
public:
    enum class Way { Error500, Garbage, Silent };
    explicit FixtureService(Way way) : _way(way) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listener, 16) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        _base = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        _thread = std::thread([this] { serve(); });
    }
    ~FixtureService() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
        for (int held : _held) ::close(held);
        ::close(_listener);
    }
    FixtureService(const FixtureService&) = delete;
    FixtureService& operator=(const FixtureService&) = delete;
    const std::string& base() const { return _base; }
    int requests() const { return _requests; }

private:
    void serve() {
        while (!_stop) {
            pollfd ready{_listener, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) continue;
            const int client = ::accept(_listener, nullptr, nullptr);
            if (client < 0) continue;
            ++_requests;
            if (_way == Way::Silent) {
                _held.push_back(client);
                continue;
            }
            char request[4096];
            (void)::recv(client, request, sizeof request, 0);
            const std::string body =
                _way == Way::Error500 ? "<html>500</html>" : std::string("\x01\xff{not json", 11);
            const std::string reply = std::string(_way == Way::Error500 ? "HTTP/1.1 500 Internal Server Error"
                                                                        : "HTTP/1.1 200 OK") +
                                      "\r\nContent-Length: " + std::to_string(body.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body;
            (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    Way _way;
    int _listener = -1;
    std::string _base;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::vector<int> _held;
    std::thread _thread;
};

#ifdef VORNEL_SERVER_BINARY
// The real web service on a store of its own in `folder`.
struct RealService : vornel::servertest::ServerProcess {
    explicit RealService(const std::string& folder)
        : ServerProcess("sqlite:" + folder + "/vornel.sqlite", {"--rate-limit", "0", "--log-level", "warn"}) {
    }
};
#endif

class RecordedRun : public testing::Test {
protected:
    // `vornel --headless` with the service at `service` and no Java host.
    Outcome vornel(const std::string& service, const std::string& args) {
        const std::string command = std::string(VORNEL_RUNNER_ENV " VORNEL_HOST_JAR=/nonexistent ") +
                                    "VORNEL_SERVICE_URL=" + service +
                                    " " VORNEL_RUNNER " --headless --writable " + folder() + " " + args +
                                    " 2>&1";
        Outcome run;
        std::FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.log.append(buffer, n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
    std::string folder() {
        const std::string path = dir.path() + "store" + std::to_string(++_folders);
        std::filesystem::create_directories(path);
        return path;
    }
    static engine::InputRecording golden() {
        engine::InputRecording recording;
        std::string error;
        EXPECT_TRUE(engine::InputRecording::load(VORNEL_GOLDEN_RUN, recording, error)) << error;
        return recording;
    }
    std::string save(const engine::InputRecording& recording, const std::string& name) {
        const std::string path = dir.path() + name;
        EXPECT_TRUE(recording.save(path));
        return path;
    }
    static std::vector<std::string> found(const std::string& log, const std::string& pattern) {
        std::vector<std::string> all;
        const std::regex expression(pattern);
        for (auto it = std::sregex_iterator(log.begin(), log.end(), expression); it != std::sregex_iterator();
             ++it)
            all.push_back((*it)[1].str());
        return all;
    }

    TempDir dir;
    int _folders = 0;
};

constexpr const char* kRefused = "http://127.0.0.1:9";

TEST_F(RecordedRun, TheGoldenRunReplaysToItsEndWhateverTheServiceDoes) {
    const engine::InputRecording recording = golden();
    ASSERT_TRUE(recording.hasAppState);
    const std::string frames = std::to_string(recording.frameCount);
    FixtureService error500(FixtureService::Way::Error500), garbage(FixtureService::Way::Garbage),
        silent(FixtureService::Way::Silent);
    std::vector<std::string> services = {kRefused, error500.base(), garbage.base(), silent.base()};
#ifdef VORNEL_SERVER_BINARY
    const RealService real(folder());
    ASSERT_TRUE(real.started()) << "the real service did not start: " << real.errors();
    services.push_back(real.baseUrl());
#endif
    for (const std::string& service : services) {
        SCOPED_TRACE(service);
        const Outcome replay = vornel(service, std::string("--replay ") + VORNEL_GOLDEN_RUN);
        EXPECT_EQ(replay.status, 0) << replay.log;
        EXPECT_THAT(replay.log, testing::HasSubstr("replayed " + frames + " of " + frames + " frames"));
        EXPECT_THAT(replay.log, testing::HasSubstr("the replay ended in the recorded state"));
    }
    EXPECT_EQ(error500.requests() + garbage.requests() + silent.requests(), 0) << "a replay sends nothing";
}

TEST_F(RecordedRun, ARunRecordedAgainstTheRealServiceReplaysWithoutIt) {
#ifndef VORNEL_SERVER_BINARY
    GTEST_SKIP() << "no vornel-server in this build";
#else
    const std::string path = dir.path() + "served.rec";
    {
        const RealService real(folder());
        ASSERT_TRUE(real.started()) << "the real service did not start: " << real.errors();
        // Drawn, so that the frames take some wall time and the replies come while they go by.
        const Outcome recorded = vornel(real.baseUrl(), "--frames 900 --record " + path + " --screenshot " +
                                                            dir.path() + "served.png");
        ASSERT_EQ(recorded.status, 0) << recorded.log;
        // The server's time opened the daily gift on a fresh store: a replay without the reply
        // would end without it.
        EXPECT_THAT(recorded.log, testing::HasSubstr("ending in scene=home dialog=gift"));
    }
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_THAT(text, testing::ContainsRegex(" outside http [0-9]+ 200 1 "));
    const Outcome replay = vornel(kRefused, "--replay " + path);
    EXPECT_EQ(replay.status, 0) << replay.log;
    EXPECT_THAT(replay.log, testing::HasSubstr("ending in scene=home dialog=gift"));
    EXPECT_THAT(replay.log, testing::HasSubstr("the replay ended in the recorded state"));
#endif
}

TEST_F(RecordedRun, AHostVideoClosedAtAFrameClosesAtThatFrameInTheReplay) {
    engine::InputRecording recording = golden();
    std::vector<std::string> recorded;
    for (const engine::TimedOutsideEvent& event : recording.outside)
        if (event.event.kind == "host" && event.event.words.size() == 3 &&
            event.event.words[1] == "EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO")
            recorded.push_back(std::to_string(event.frame));
    ASSERT_FALSE(recorded.empty()) << "the golden run watches no video";
    const std::string pattern = "host: EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO 1 at frame ([0-9]+)";
    const Outcome replay = vornel(kRefused, std::string("--replay ") + VORNEL_GOLDEN_RUN);
    EXPECT_EQ(found(replay.log, pattern), recorded);

    // The recording decides, not the host: the same video closed 30 frames later closes later.
    std::vector<std::string> later;
    for (engine::TimedOutsideEvent& event : recording.outside)
        if (event.event.kind == "host") {
            event.frame += 30;
            if (event.event.words[1] == "EVENT_CLOSE_FULLADS_AFTER_WATCH_VIDEO")
                later.push_back(std::to_string(event.frame));
        }
    std::stable_sort(recording.outside.begin(), recording.outside.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    recording.hasAppState = recording.hasRunState = false; // that run goes another way
    const Outcome moved = vornel(kRefused, "--replay " + save(recording, "later.rec"));
    EXPECT_EQ(found(moved.log, pattern), later);
}

TEST_F(RecordedRun, ARecordingAt120HzEndsInTheStateOfTheSameRunAt60Hz) {
    // The same run on a display twice as fast: every frame half as long, everything that came
    // at a frame at twice its number.
    engine::InputRecording fast = golden();
    for (auto& change : fast.frameTimes) {
        change.frame *= 2;
        change.frameTime /= 2.0f;
    }
    for (auto& entry : fast.events) entry.frame *= 2;
    for (auto& entry : fast.outside) entry.frame *= 2;
    fast.frameCount *= 2;
    const Outcome replay = vornel(kRefused, "--replay " + save(fast, "fast.rec"));
    EXPECT_EQ(replay.status, 0) << replay.log;
    EXPECT_THAT(replay.log, testing::HasSubstr("the replay ended in the recorded state"));
}

} // namespace
