// Start-up of the desktop runner without the Java host: `vornel --headless --frames 1` (the
// host's jar pointed at nothing) as a child process, 30 runs, beside a floor measured in the same
// run: `true` with every library vornel maps at start preloaded (what an empty program linked
// the same way costs: mapping, relocations, library constructors), and plain `true`. Reports
// the medians, the part of vornel's start-up above the floor and the ratio of the two. The
// whole process and its children run on one core (VORNEL_BENCH_CPU picks it).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PinToOneCore.h"

extern char** environ;

namespace {

constexpr int kRuns = 30;

std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("VORNEL_HOST_JAR=", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(entry);
    }
    env.emplace_back("VORNEL_HOST_JAR=/nonexistent");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Runs the command to its end with its output thrown away: wall milliseconds, or a negative
// value when it failed. With `output`, its standard output is read instead.
double run(const std::vector<std::string>& args, const std::vector<std::string>& env,
           std::string* output = nullptr) {
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args, e = env;
    for (std::string& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (output && pipe(pipeEnds) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(pipeEnds[1]);
        char buffer[4096];
        for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, static_cast<std::size_t>(n));
        close(pipeEnds[0]);
    }
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The libraries the dynamic loader maps for vornel at start, as it lists them.
std::vector<std::string> librariesOf(const std::string& program) {
    std::string listing;
    if (run({program}, environmentWith({"LD_TRACE_LOADED_OBJECTS=1"}), &listing) < 0.0) return {};
    std::vector<std::string> paths;
    std::size_t at = 0;
    while (at < listing.size()) {
        const std::size_t end = std::min(listing.find('\n', at), listing.size());
        const std::string line = listing.substr(at, end - at);
        at = end + 1;
        // "\tname => /path (0x...)" or "\t/path (0x...)"; the vDSO has no file.
        const std::size_t arrow = line.find("=> ");
        const std::size_t from = arrow == std::string::npos ? line.find('/') : arrow + 3;
        if (from == std::string::npos || line.compare(from, 1, "/") != 0) continue;
        const std::size_t to = line.find(' ', from);
        const std::string path = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (path.find("ld-linux") == std::string::npos) paths.push_back(path);
    }
    return paths;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void BM_StartUp(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "vornel-startup-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::vector<std::string> libraries = librariesOf(VORNEL_RUNNER);
    std::string preload;
    for (const std::string& path : libraries) preload += (preload.empty() ? "" : ":") + path;
    const std::vector<std::string> vornel = {VORNEL_RUNNER, "--headless", "--frames",
                                             "1",           "--writable", folder};
    const std::vector<std::string> plain = environmentWith({});
    const std::vector<std::string> floorEnv = environmentWith({"LD_PRELOAD=" + preload});
    std::vector<double> ours, floor, empty;
    bool failed = libraries.empty();
    for (auto _ : state) {
        for (int i = 0; i < kRuns && !failed; ++i) {
            // Taken in turns, so that a busy moment of the machine weighs on all three.
            const double v = run(vornel, plain), f = run({TRUE_PROGRAM}, floorEnv),
                         t = run({TRUE_PROGRAM}, plain);
            failed = v < 0.0 || f < 0.0 || t < 0.0;
            ours.push_back(v);
            floor.push_back(f);
            empty.push_back(t);
        }
    }
    std::filesystem::remove_all(folder);
    if (failed) {
        state.SkipWithError("vornel --headless --frames 1 or the floor did not run to the end");
        return;
    }
    const double v = median(ours), f = median(floor);
    state.counters["vornel_ms"] = v;
    state.counters["floor_ms"] = f;
    state.counters["true_ms"] = median(empty);
    state.counters["above_floor_ms"] = v - f;
    state.counters["ratio_to_floor"] = f > 0.0 ? v / f : 0.0;
    state.counters["libraries"] = static_cast<double>(libraries.size());
    state.SetLabel("medians of 30 runs");
}

BENCHMARK(BM_StartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    pinToOneCore("bench_startup");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
