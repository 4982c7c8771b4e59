// A fresh folder per test, used as the writable directory; removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace testing_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornel-test-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's in place, so it needs the string's own
        // writable buffer.
        char* made = ::mkdtemp(pattern.data());
        _path = std::string(made ? made : pattern.c_str()) + "/";
        engine::FileUtils::getInstance()->setWritablePath(_path);
        // Drops settings loaded for an earlier folder. The next getInstance() starts afresh with
        // the writable path set above.
        engine::UserDefault::destroyInstance();
    }
    ~TempDir() {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        // With an error code, remove_all reports file system errors through it instead of throwing
        // from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the same folder a second time, while the other object may still be using
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; } // ends in '/'

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(_path + name, std::ios::binary) << content;
    }
    // Gives an empty string for a file that does not exist.
    std::string read(const std::string& name) const {
        std::ifstream in(_path + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts the top level only; a subfolder is one entry.
    int entryCount() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(_path)) ++count;
        return count;
    }

private:
    std::string _path;
};

} // namespace testing_support
