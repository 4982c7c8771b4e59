// The files the operator edits while the server runs: the ad configuration and the promotion
// catalogue. Both are re-read when their modification time changes.
#pragma once

#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace vornel::server {

// A JSON file re-read at most once a second when it has changed; a damaged edit keeps the last
// good contents (and logs why).
class WatchedJsonFile {
public:
    explicit WatchedJsonFile(std::filesystem::path path) : path_(std::move(path)) {}
    std::shared_ptr<const Json::Value> get();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::shared_ptr<const Json::Value> value_ = std::make_shared<Json::Value>();
    std::filesystem::file_time_type stamp_{};
    std::chrono::steady_clock::time_point checked_{};
    bool loaded_ = false;
    std::mutex mutex_;
};

// {"<app_name>": [ {"startapp_devID": "...", ...}, ... ], ...}
class AdsConfig {
public:
    explicit AdsConfig(std::filesystem::path file) : file_(std::move(file)) {}
    // The rows for one app, each with the nine keys the client reads (all strings); [] if unknown.
    Json::Value rowsFor(const std::string& appName);

private:
    WatchedJsonFile file_;
};

// DIR/catalogue.json: {"entries": [ {"img": "a.png", "link_qc": "...", "des": "...",
//   "md5": optional, "game_name": optional, "platform": optional}, ... ]};
// pictures in DIR/hd/ and DIR/sd/.
class PromoCatalogue {
public:
    explicit PromoCatalogue(const std::filesystem::path& dir) : dir_(dir), file_(dir / "catalogue.json") {}
    // The entries offered to one game: not the game itself, only for its platform when one is set.
    Json::Value entriesFor(const std::string& gameName, const std::string& platform);
    // The picture bytes for /lurenne/Quangcao/<resolution>/<name>, or false.
    bool picture(const std::string& resolution, const std::string& name, std::string& bytes,
                 std::string& type);

private:
    std::string md5Of(const std::string& img);
    // The file's real path when it is a regular file inside the folder once every symbolic link
    // is followed; a path that leads out is refused with a log line.
    std::optional<std::filesystem::path> insideFolder(const std::filesystem::path& path);

    std::filesystem::path dir_;
    WatchedJsonFile file_;
    std::mutex md5Mutex_;
    std::unordered_map<std::string, std::string> md5Cache_;
};

} // namespace vornel::server
