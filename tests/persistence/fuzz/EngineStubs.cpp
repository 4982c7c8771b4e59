// The engine calls the store makes, for the fuzzer, which builds the store alone with clang.
// The parse path reaches none of the file functions; reaching one is a fault in the harness.
#include <cstdlib>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

void debugLog(const char*, ...) {}

std::int64_t Clock::nowSeconds() {
    return 0;
}

FileUtils* FileUtils::getInstance() {
    std::abort();
}
std::string FileUtils::getWritablePath() const {
    std::abort();
}
bool FileUtils::isFileExist(const std::string&) const {
    std::abort();
}
std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string&) const {
    std::abort();
}
bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>&, const std::string&) const {
    std::abort();
}

} // namespace engine
