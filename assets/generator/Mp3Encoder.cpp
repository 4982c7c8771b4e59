// Encodes a WAV file to MP3 with the lame command-line encoder.
#include "Mp3Encoder.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <stdexcept>
#include <vector>

extern char** environ;

namespace assetgen {

void encodeMp3(const std::string& lame, const std::string& wavPath, const std::string& mp3Path) {
    // Mono, constant bit rate: small, and every decoder plays it.
    std::vector<std::string> args = {lame, "--quiet", "-m", "m", "-b", "96", wavPath, mp3Path};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, lame.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) throw std::runtime_error("cannot start " + lame + " (install lame: scripts/setup)");
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(lame + " failed to encode " + wavPath);
    struct stat info {};
    if (stat(mp3Path.c_str(), &info) != 0 || info.st_size == 0)
        throw std::runtime_error(lame + " wrote no " + mp3Path);
}

} // namespace assetgen
