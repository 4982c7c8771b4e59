// File utilities: search-path resolution, the writable directory, whole-file reads,
// atomic writes and plists.
#include "engine/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>

#include "PlistFormat.h"
#include "engine/Log.h"

#ifndef VORNEL_DEFAULT_RESOURCE_ROOT
// Finds, reads and writes files for the engine. Reads turn a name into a path with resolve(),
// which tries the search paths in order and the resource root last, then load the whole file; a
// failure is logged and gives an empty result. Writes take the path as given and pass through
// writeDataToFile(), which fills a temporary file and renames it over the target. Changes to the
// path settings are made under one mutex; the strict-resource switch and its handler sit under
// another.
#define VORNEL_DEFAULT_RESOURCE_ROOT "resources/"
#endif

namespace engine {

namespace {

// Lets callers join a folder and a name by plain concatenation. An empty path stays empty rather
// than becoming "/", which would mean the file system root.
std::string withSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// stat() follows symbolic links, so a link to a file counts as a file. An empty path, or one that
// cannot be examined, is false.
bool statIs(const std::string& path, mode_t type) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// Creates the missing folders from the top down: "a/b/c" is tried as "a", "a/b" and "a/b/c". The
// search for a slash starts at index 1, so the leading one of an absolute path is not taken for a
// folder of its own.
bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    std::size_t position = 0;
    while (position != std::string::npos) {
        position = path.find('/', position + 1);
        partial = path.substr(0, position);
        if (partial.empty() || statIs(partial, S_IFDIR)) continue;
        // EEXIST is let through because another process may create the folder between the check
        // and mkdir(). If a plain file holds the name instead, a later mkdir() or the final check
        // fails.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return statIs(path, S_IFDIR);
}

// A relative folder is taken from the working directory, once: a later change of directory
// must not move the saves, and the name must never be looked up in the search paths.
std::string absoluteFolder(const std::string& path) {
    // An empty path stays empty, so setWritablePath("") makes the next getWritablePath() work out
    // the default again.
    if (path.empty() || isAbsolute(path)) return withSeparator(path);
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) {
        debugLog("FileUtils: no working directory for \"%s\": %s", path.c_str(), std::strerror(errno));
        return withSeparator(path);
    }
    // With the working directory "/home/u", "saves" becomes "/home/u/saves/".
    return withSeparator(cwd) + withSeparator(path);
}

std::string defaultWritablePath() {
    // The first variable that is set and not empty wins. This one names the folder itself, while
    // the two below get a subfolder: HOME=/home/u gives "/home/u/.local/share/vornel/".
    if (const char* own = std::getenv("VORNEL_WRITABLE"); own && *own) return absoluteFolder(own);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSeparator(xdg) + "vornel/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSeparator(home) + ".local/share/vornel/";
    return "/tmp/vornel/";
}

// Not recursive: code that holds it must not call resolve() or getWritablePath(), which lock it
// themselves.
std::mutex& pathMutex() {
    static std::mutex mutex;
    return mutex;
}

struct StrictState {
    std::mutex mutex;
    bool strict = false;
    FileUtils::MissingResourceHandler handler;
};

StrictState& strictState() {
    static StrictState state;
    return state;
}

// The size is found by seeking to the end, so a stream that cannot report a position fails. On
// failure `out` may already be resized or partly filled, and the caller must discard it.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and counts as success; a file that got shorter since it was
    // measured fails.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
    return true;
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken: with 10000
// bytes and a first result of 4096, 5904 are left. A call interrupted by a signal is repeated, not
// treated as a failure.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    // Allocated and not deleted, so it can still be used while other statics are destroyed at
    // exit.
    static FileUtils* instance = new FileUtils;
    return instance;
}

FileUtils::FileUtils() {
    const char* resources = std::getenv("VORNEL_RESOURCES");
    _resourceRoot = withSeparator(resources && *resources ? resources : VORNEL_DEFAULT_RESOURCE_ROOT);
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(pathMutex());
    _resourceRoot = withSeparator(path);
}

const std::string& FileUtils::getDefaultResourceRootPath() const {
    return _resourceRoot;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(pathMutex());
    _searchPaths = paths;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(pathMutex());
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() const {
    return _searchPaths;
}

// With the root "resources/" and the search path "hd", "a.png" is looked for as
// "resources/hd/a.png" and then "resources/a.png". The first regular file wins, and no match gives
// "". An absolute name skips the folders but must still exist.
std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return statIs(filename, S_IFREG) ? filename : "";
    std::vector<std::string> folders;
    {
        // The folder list is built under the lock and searched after its release, so slow file
        // system calls do not hold up other threads.
        std::lock_guard<std::mutex> lock(pathMutex());
        for (const std::string& path : _searchPaths) {
            if (path.empty()) continue;
            folders.push_back(isAbsolute(path) ? withSeparator(path) : _resourceRoot + withSeparator(path));
        }
        folders.push_back(_resourceRoot);
    }
    for (const std::string& folder : folders) {
        std::string candidate = folder + filename;
        if (statIs(candidate, S_IFREG)) return candidate;
    }
    return "";
}

// An absolute name comes back unchecked, unlike in resolve(), so a result that is not empty does
// not prove that the file exists.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (isAbsolute(filename)) return filename;
    std::string found = resolve(filename);
    if (found.empty() && !filename.empty())
        debugLog("FileUtils: \"%s\" not found in the search paths", filename.c_str());
    return found;
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(pathMutex());
        if (_writablePath.empty()) _writablePath = defaultWritablePath();
        path = _writablePath;
    }
    // Checked on each call, so a directory deleted meanwhile is created again. The character cut
    // off is the separator that the stored path ends with. If creation fails, the path is still
    // returned after the log line.
    if (!statIs(path, S_IFDIR) && !makeDirectories(path.substr(0, path.size() - 1))) {
        debugLog("FileUtils: cannot create the writable directory %s: %s", path.c_str(),
                 std::strerror(errno));
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(pathMutex());
    _writablePath = absoluteFolder(path);
}

bool FileUtils::isFileExist(const std::string& path) const {
    return !resolve(path).empty();
}

// Walks the same folders as resolve(), but looks for a directory and holds the lock throughout.
bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (isAbsolute(path)) return statIs(path, S_IFDIR);
    std::lock_guard<std::mutex> lock(pathMutex());
    for (const std::string& searchPath : _searchPaths) {
        std::string folder =
            isAbsolute(searchPath) ? withSeparator(searchPath) : _resourceRoot + withSeparator(searchPath);
        if (statIs(folder + path, S_IFDIR)) return true;
    }
    return statIs(_resourceRoot + path, S_IFDIR);
}

// A relative path counts from the working directory, not the search paths. A directory that
// already exists is a success.
bool FileUtils::createDirectory(const std::string& path) const {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    if (makeDirectories(trimmed)) return true;
    debugLog("FileUtils: cannot create directory %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

// The path goes to unlink() as it stands, without a search. A file that is already gone returns
// false, like other failures.
bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) == 0) return true;
    debugLog("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<std::uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

// Missing, unreadable and empty files all give an empty vector; only the log tells them apart.
std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<std::uint8_t> data;
    std::string path = resolve(filename);
    if (path.empty()) {
        debugLog("FileUtils: cannot read \"%s\": no such file", filename.c_str());
        return data;
    }
    if (!readWholeFile(path, data)) {
        debugLog("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        // A failed read can leave partial bytes behind, which callers must not take for the file.
        data.clear();
    }
    return data;
}

namespace {

// A process killed mid-write leaves its temporary file behind; the next successful write
// clears those older than a minute (younger ones may belong to a writer still at work).
void removeStaleTemporaries(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t cutoff = ::time(nullptr) - 60;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        // lstat() looks at the entry itself, so a symbolic link with a matching name is not
        // removed.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < cutoff) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

} // namespace

// A reader that opens the target gets the old content or the new, not a half-written file, because
// rename() puts the finished temporary in place in one step. Steps that fail before it leave the
// target untouched. Missing parent folders are not created.
bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& fullPath) const {
    if (fullPath.empty() || fullPath.back() == '/') {
        debugLog("FileUtils: cannot write \"%s\": not a file path", fullPath.c_str());
        return false;
    }
    std::size_t slash = fullPath.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/s/a.txt" gives "/s".
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : fullPath.substr(0, slash));
    std::string base = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    // The temporary sits in the target's own folder because rename() cannot cross file systems.
    // The root is a special case, so that the name does not begin with two slashes.
    std::string temp = (folder == "/" ? "" : folder) + "/." + base + ".tmp-XXXXXX";

    bool tempCreated = false;
    auto fail = [&](const char* step, int fd) {
        // Saved first, since close() and unlink() may overwrite errno.
        int error = errno;
        if (fd >= 0) ::close(fd);
        if (tempCreated) ::unlink(temp.c_str());
        debugLog("FileUtils: cannot write %s (%s: %s); the previous file is kept", fullPath.c_str(), step,
                 std::strerror(error));
        return false;
    };

    // mkstemp() replaces the X's in `temp` itself, so after success it holds the real name that
    // fail() and rename() need.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("create the temporary file", -1);
    tempCreated = true;
    // Keep the mode of the file being replaced; a new file gets the usual 0644.
    struct stat previous {};
    mode_t mode = ::stat(fullPath.c_str(), &previous) == 0 ? (previous.st_mode & 07777) : 0644;
    // mkstemp() gives access to the owner only, so the mode has to be set explicitly.
    if (::fchmod(fd, mode) != 0) return fail("set the mode", fd);
    if (!writeAll(fd, data.data(), data.size())) return fail("write", fd);
    // The data must reach the disk before the rename; otherwise a power cut could leave the
    // target's name on an incomplete file.
    if (::fsync(fd) != 0) return fail("fsync", fd);
    // A descriptor must not be closed again after a failed close(), so fail() gets -1.
    if (::close(fd) != 0) return fail("close", -1);
    if (::rename(temp.c_str(), fullPath.c_str()) != 0) return fail("rename", -1);
    // The rename is durable only once the folder itself is synced.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    removeStaleTemporaries(folder, "." + base + ".tmp-");
    return true;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeDataToFile(std::vector<std::uint8_t>(text.begin(), text.end()), fullPath);
}

namespace {

// Reads a plist whose root must be of `expected` type; anything else reads as null.
Value readPlistRoot(const std::string& path, const std::string& filename, Value::Type expected,
                    const char* expectedName) {
    if (path.empty()) {
        debugLog("FileUtils: plist \"%s\" not found", filename.c_str());
        return {};
    }
    std::vector<std::uint8_t> data;
    if (!readWholeFile(path, data)) {
        debugLog("FileUtils: cannot read plist %s: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    Value root;
    std::string error;
    if (!plist::parse(reinterpret_cast<const char*>(data.data()), data.size(), root, error)) {
        debugLog("FileUtils: damaged plist %s (%s); read as empty", path.c_str(), error.c_str());
        return {};
    }
    if (root.getType() != expected) {
        debugLog("FileUtils: plist %s does not hold %s; read as empty", path.c_str(), expectedName);
        return {};
    }
    return root;
}

} // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Value root = readPlistRoot(resolve(filename), filename, Value::Type::Map, "a dictionary");
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Value root = readPlistRoot(resolve(filename), filename, Value::Type::Vector, "an array");
    return std::move(root.asValueVector());
}

// Takes plist text already in memory, so there is no path to resolve. Damage, or a root that is
// not a dictionary, is logged and gives an empty map.
ValueMap FileUtils::getValueMapFromData(const char* data, std::size_t size) const {
    Value root;
    std::string error;
    if (!plist::parse(data, size, root, error)) {
        debugLog("FileUtils: damaged plist data (%s); read as empty", error.c_str());
        return {};
    }
    if (root.getType() != Value::Type::Map) {
        debugLog("FileUtils: plist data does not hold a dictionary; read as empty");
        return {};
    }
    return std::move(root.asValueMap());
}

// Goes through writeDataToFile() in the end, so a failed save leaves the earlier plist in place.
bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writeStringToFile(plist::write(Value(dict)), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& array, const std::string& fullPath) const {
    return writeStringToFile(plist::write(Value(array)), fullPath);
}

void FileUtils::setStrictResources(bool strict) {
    std::lock_guard<std::mutex> lock(strictState().mutex);
    strictState().strict = strict;
}

bool FileUtils::isStrictResources() {
    std::lock_guard<std::mutex> lock(strictState().mutex);
    return strictState().strict;
}

// An empty handler brings back the default, which aborts the process in strict mode.
void FileUtils::setMissingResourceHandler(MissingResourceHandler handler) {
    std::lock_guard<std::mutex> lock(strictState().mutex);
    strictState().handler = std::move(handler);
}

void FileUtils::reportMissingResource(const std::string& kind, const std::string& name) {
    debugLog("missing %s: \"%s\"", kind.c_str(), name.c_str());
    bool strict;
    MissingResourceHandler handler;
    {
        // The switch and the handler are copied so that the handler runs with the mutex free. It
        // may then call setStrictResources() or replace itself without a deadlock.
        std::lock_guard<std::mutex> lock(strictState().mutex);
        strict = strictState().strict;
        handler = strictState().handler;
    }
    if (!strict) return;
    // A handler takes the place of both the stderr line and the abort; if it returns, so does this
    // function, and the caller must cope with the missing resource.
    if (handler) {
        handler(kind, name);
    } else {
        std::fprintf(stderr, "strict resources: missing %s \"%s\"\n", kind.c_str(), name.c_str());
        std::abort();
    }
}

} // namespace engine
