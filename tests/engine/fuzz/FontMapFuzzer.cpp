// Fuzz target for the font map: the input is a resource folder's "fonts/fontmap.plist", and
// every name the game asks for must resolve to a regular file or to the fallback font.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FontMap.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Kept for the whole run (never destroyed), so that the exit handler can still remove it.
const std::string& resourceFolder() {
    static const std::string* folder = [] {
        // A long run goes faster with TMPDIR on a memory file system (/dev/shm).
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vornel-fontmap-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        const std::string root = pattern + "/";
        ::mkdir((root + "fonts").c_str(), 0700);
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setSearchPaths({});
        std::atexit([] {
            std::remove((resourceFolder() + "fonts/fontmap.plist").c_str());
            ::rmdir((resourceFolder() + "fonts").c_str());
            ::rmdir(resourceFolder().c_str());
        });
        return new std::string(root);
    }();
    return *folder;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = resourceFolder() + "fonts/fontmap.plist";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    engine::FontMap::reset();
    // A mapped name, one under a folder (found by its last part), a folder, and the map itself.
    for (const char* name : {"UVNBaiSau_R.TTF", "fonts/UVNHollen.TTF", "fonts", "fontmap.plist"}) {
        const std::string found = engine::FontMap::resolve(name);
        if (found != engine::FontMap::kFallbackFont && !isRegularFile(found)) __builtin_trap();
    }
    return 0;
}
