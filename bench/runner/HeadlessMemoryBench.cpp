// Peak memory of the desktop runner drawing the game off screen: `vornel --headless --frames N
// --screenshot FILE` in a child process, N = 300 and N = 3,000 in the same iteration, read from the child's
// own resource usage. Reports both peaks, their ratio and the growth per frame between them, on the GL path
// (SDL's off-screen driver through EGL) and, for reference, on SDL's software renderer.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The child's peak resident set in MB, or a negative value when it did not run to the end.
double peakMegabytes(int frames, bool software, const std::string& writable) {
    // A screenshot to write makes every frame drawn; without one the frames are only simulated.
    std::vector<std::string> args = {VORNEL_RUNNER, "--headless", "--frames",     std::to_string(frames),
                                     "--writable",  writable,     "--screenshot", writable + "/last.png"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("SDL_RENDER_DRIVER=", 0) != 0) env.emplace_back(*e);
    }
    if (software) env.emplace_back("SDL_RENDER_DRIVER=software");
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KB
}

void BM_HeadlessPeakMemory(benchmark::State& state) {
    const bool software = state.range(0) != 0;
    std::string folder = (std::filesystem::temp_directory_path() / "vornel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    double shortRun = 0.0, longRun = 0.0;
    for (auto _ : state) {
        shortRun = peakMegabytes(300, software, folder);
        longRun = peakMegabytes(3000, software, folder);
    }
    std::filesystem::remove_all(folder);
    if (shortRun < 0.0 || longRun < 0.0) {
        state.SkipWithError("vornel did not finish its frames");
        return;
    }
    state.counters["peak_MB_300"] = shortRun;
    state.counters["peak_MB_3000"] = longRun;
    state.counters["ratio_3000_to_300"] = longRun / shortRun;
    state.counters["KB_per_frame"] = (longRun - shortRun) * 1024.0 / 2700.0;
    state.SetLabel(software ? "software renderer" : "GL off screen");
}

BENCHMARK(BM_HeadlessPeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
