// File utilities: resource search paths, the writable directory, whole-file I/O, plists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder relative search paths start from (the build's resource folder by default,
    // or $VORNEL_RESOURCES). Ends in a separator.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const;

    // Search paths are tried in order; a relative one is taken under the resource root.
    // The resource root itself is always tried last.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const;

    // Absolute paths come back unchanged; a name found nowhere gives "" and a log line.
    std::string fullPathForFilename(const std::string& filename) const;

    // The writable directory ends in a separator and exists (created on first use).
    // Default: $VORNEL_WRITABLE, else $XDG_DATA_HOME/vornel/, else ~/.local/share/vornel/.
    // A relative folder is made absolute against the working directory when it is set.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path) const; // a name or an absolute path
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;

    // Whole-file reads; a missing file gives an empty result and a log line.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;

    // Writes through a temporary file in the same folder, flushed, fsynced and renamed over
    // the target, then fsyncs the folder: a crash leaves the old file or the new one.
    // Returns false (with a log line) and leaves the old file untouched on any failure.
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;

    // XML property lists. A missing or damaged file reads as empty, with a log line.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    ValueMap getValueMapFromData(const char* data, std::size_t size) const;
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) const;

    // Strict resources: a name that cannot be resolved (picture, frame, font, sound) is
    // reported through the strict handler (a test failure) instead of only a log line.
    static void setStrictResources(bool strict);
    static bool isStrictResources();
    // What strict mode does with a miss; tests install one that fails the test. Without a
    // handler, strict mode aborts the process.
    using MissingResourceHandler = std::function<void(const std::string& kind, const std::string& name)>;
    static void setMissingResourceHandler(MissingResourceHandler handler);
    // Called by every loader that misses a resource: always a log line ("missing <kind>:
    // "<name>""), then the handler (or abort) when strict.
    static void reportMissingResource(const std::string& kind, const std::string& name);

private:
    FileUtils();
    // The full path of an existing file, or "" (no log line).
    std::string resolve(const std::string& filename) const;
    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
};

} // namespace engine
