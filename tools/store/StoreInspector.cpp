// vornel-store: shows and edits a player's encrypted store ("UserData.g9d") for support.
// Edits go through the store's own save, so the file stays one the game reads.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "persistence/DataEncrypt.h"

namespace {

enum Exit {
    kDone = 0,
    kNoSuchKey = 1,
    kUsage = 2,
    kUnreadable = 3,
    kDamaged = 4,
    kNotWritten = 5,
};

const char* kUsageText = "usage:\n"
                         "  vornel-store dump FILE            print the store's XML text\n"
                         "  vornel-store get FILE KEY         print the value stored under KEY\n"
                         "  vornel-store set FILE KEY VALUE   store VALUE under KEY and re-encrypt FILE\n"
                         "exit status: 0 done, 1 no such key, 2 usage or invalid key, 3 file missing or\n"
                         "unreadable, 4 file damaged (holds no store), 5 file could not be written\n";

// The engine's log lines, shown only when a write fails (they carry the reason).
std::vector<std::string>& engineLines() {
    static std::vector<std::string> lines;
    return lines;
}

int fail(int code, const std::string& message, bool withEngineLines = false) {
    std::fprintf(stderr, "vornel-store: %s\n", message.c_str());
    if (withEngineLines) {
        for (const std::string& line : engineLines()) std::fprintf(stderr, "  %s\n", line.c_str());
    }
    return code;
}

int load(DataEncrypt& store, const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return fail(kUnreadable, path + ": no such file");
    if (!std::ifstream(path, std::ios::binary)) return fail(kUnreadable, path + ": cannot be read");
    if (!store.readFromFile(path)) return fail(kDamaged, path + ": damaged, holds no store");
    return kDone;
}

} // namespace

int main(int argc, char** argv) {
    engine::setLogSink([](const std::string& line) { engineLines().push_back(line); });
    if (argc < 3) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    const std::string command = argv[1];
    // The engine looks relative names up in its search paths; the tool means the working folder.
    std::error_code error;
    const std::string path = std::filesystem::absolute(argv[2], error).string();

    const bool dump = command == "dump" && argc == 3;
    const bool get = command == "get" && argc == 4;
    const bool set = command == "set" && argc == 5;
    if (!dump && !get && !set) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    const char* key = argc > 3 ? argv[3] : nullptr;
    if (key && !isValidStoreKey(key)) return fail(kUsage, std::string("\"") + key + "\" is not a valid key");

    DataEncrypt store;
    if (const int loaded = load(store, path); loaded != kDone) return loaded;

    if (dump) {
        // The text as the file holds it, not as the store would print it again.
        std::ifstream in(path, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        const std::string text =
            DataEncrypt::decryptedText(static_cast<unsigned>(bytes.size()), bytes.data());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kDone;
    }
    if (get) {
        tinyxml2::XMLElement* element = getNodeForKey(key, store.getDocument()->FirstChildElement());
        if (!element) return fail(kNoSuchKey, std::string("no key \"") + key + "\" in " + path);
        const char* value = element->FirstChild() ? element->FirstChild()->Value() : "";
        std::printf("%s\n", value);
        return kDone;
    }
    store.setStringForKey(key, argv[4]);
    if (!store.saveToFile(path))
        return fail(kNotWritten, path + ": could not be written; the file is unchanged", true);
    return kDone;
}
