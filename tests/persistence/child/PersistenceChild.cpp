// Child process of the store tests.
//   persistence_child save-loop DIR FD  loads the store in DIR, writes one byte to FD, then
//                                       saves over and over until killed
//   persistence_child save-exit DIR N   stores generation N in DIR with save() and returns
//                                       from main at once, leaving the write to the exit
//   persistence_child seeds DIR       writes seed inputs for the parse fuzzer into DIR
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "persistence/DataEncrypt.h"
#include "persistence/SaveLoop.h"

namespace {

int saveLoop(const std::string& dir, int readyFd) {
    engine::FileUtils::getInstance()->setWritablePath(dir);
    DataEncrypt* store = DataEncrypt::share();
    int generation = store->getIntegerForKey("generation", 0);
    // One save through the writer first, so that its thread is up and at work.
    store->save();
    DataEncrypt::flushSaves();
    // Start-up time varies (sanitizers, load); the parent's clock starts from here.
    const char ready = 1;
    if (write(readyFd, &ready, 1) != 1) return 1;
    close(readyFd);
    for (;;) {
        ++generation;
        store->setIntegerForKey("generation", generation);
        store->setStringForKey("payload", saveLoopPayload(generation));
        store->save();
    }
}

int saveExit(const std::string& dir, int generation) {
    engine::FileUtils::getInstance()->setWritablePath(dir);
    DataEncrypt* store = DataEncrypt::share();
    store->setIntegerForKey("generation", generation);
    store->setStringForKey("payload", saveLoopPayload(generation));
    store->save();
    return 0;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The fuzzer reads a first byte 'F' as "a whole file image follows" and anything else as
// "plain text follows, to be encrypted"; seeds of both kinds.
int seeds(const std::string& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::string> plains = {
        "<?1.0?>\n<UserData/>\n",
        "<?1.0?>\n<UserData>\n    <level>1</level>\n    <highscore>120</highscore>\n</UserData>\n",
        "<?1.0?>\n<UserData>\n    <account>a &amp; b</account>\n    <empty></empty>\n    <a>1</a>\n    "
        "<a>2</a>\n"
        "</UserData>\n",
        "<?1.0?>\n<Other>\n    <level><x/></level>\n    <!-- note -->\n    <b "
        "attr=\"1\">&#x41;</b>\n</Other>\n",
        "<?1.0?>\n<UserData>\n    <c><![CDATA[raw <text>]]></c>\n</UserData>\n",
    };
    int index = 0;
    for (const std::string& plain : plains) {
        if (!writeFile(dir + "/plain-" + std::to_string(index++), "P" + plain)) return 1;
    }

    engine::FileUtils::getInstance()->setWritablePath(dir);
    DataEncrypt store;
    store.createNewData();
    store.setIntegerForKey("highscore", 120);
    store.setStringForKey("account", "player");
    for (int i = 0; i < 3; ++i) {
        store.setStringForKey("payload", std::string(static_cast<std::size_t>(i) * 40, 'p'));
        const std::string path = dir + "/image-" + std::to_string(i);
        if (!store.saveToFile(path + ".g9d")) return 1;
        std::FILE* file = std::fopen((path + ".g9d").c_str(), "rb");
        std::string image;
        char buffer[4096];
        std::size_t n;
        while (file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) image.append(buffer, n);
        if (file) std::fclose(file);
        std::remove((path + ".g9d").c_str());
        if (!writeFile(path, "F" + image)) return 1;
        if (!writeFile(path + "-short", "F" + image.substr(0, 47))) return 1;
        if (!writeFile(path + "-ragged", "F" + image + "x")) return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "save-loop") == 0) return saveLoop(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "save-exit") == 0) return saveExit(argv[2], std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "seeds") == 0) return seeds(argv[2]);
    std::fprintf(stderr, "usage: %s save-loop DIR FD | save-exit DIR N | seeds DIR\n", argv[0]);
    return 2;
}
