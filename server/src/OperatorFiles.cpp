// Reading the operator's ad configuration and promotion catalogue.
#include "OperatorFiles.h"

#include "Log.h"
#include "Validation.h"

#include <json/reader.h>
#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vornel::server {
namespace {

// Serves advertising rows and promotion entries from JSON files that may be edited while the
// server runs, and the promotion pictures from a folder. Both catalogues ask WatchedJsonFile for a
// shared snapshot and copy only known fields out of it, as text. Picture reads and their MD5 sums
// go through insideFolder first, which resolves links and keeps the result within the folder. One
// mutex guards the loaded JSON, another the digest cache.
bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file sets the fail bit on `buffer`, not on `in`, so it still counts as read, with
    // empty text.
    buffer << in.rdbuf();
    out = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

// A number or boolean is converted, so 42 becomes "42"; null, arrays and objects give the
// fallback.
std::string asText(const Json::Value& v, const char* fallback) {
    if (v.isNull()) return fallback;
    if (v.isString() || v.isNumeric() || v.isBool()) return v.asString();
    return fallback;
}

} // namespace

std::shared_ptr<const Json::Value> WatchedJsonFile::get() {
    // Held through the reload too, so callers arriving meanwhile wait for the new value and the
    // file is parsed once.
    std::lock_guard lock(mutex_);
    auto now = std::chrono::steady_clock::now();
    // After the first load, the file system is asked at most once a second.
    if (loaded_ && now - checked_ < std::chrono::seconds(1)) return value_;
    checked_ = now;
    std::error_code error;
    auto stamp = std::filesystem::last_write_time(path_, error);
    if (error) {
        // Logs when the file goes missing, not at each check after that: the stamp is cleared
        // below, which makes this test false next time.
        if (!loaded_ || stamp_ != std::filesystem::file_time_type{})
            logLine(LogLevel::Warn, "cannot read " + path_.string() + ": " + error.message());
        // A missing file empties the configuration, whereas one that fails to parse leaves the
        // previous value in place.
        value_ = std::make_shared<Json::Value>();
        stamp_ = {};
        loaded_ = true;
        return value_;
    }
    // Any difference counts, so putting back a file with an older time also triggers a reload.
    if (loaded_ && stamp == stamp_) return value_;
    // Recorded before the read, so a broken file is parsed and logged once, not every second,
    // until its time changes.
    stamp_ = stamp;
    loaded_ = true;
    std::string text;
    if (!readFile(path_, text)) {
        logLine(LogLevel::Warn, "cannot read " + path_.string());
        return value_;
    }
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    auto parsed = std::make_shared<Json::Value>();
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), parsed.get(), &errors)) {
        logLine(LogLevel::Warn,
                path_.string() + " is not valid JSON, keeping what was read before: " + errors);
        return value_;
    }
    logLine(LogLevel::Info, "read " + path_.string());
    // Replaces the pointer and leaves the old tree untouched, so callers still reading an earlier
    // snapshot outside the lock are not disturbed.
    value_ = std::move(parsed);
    return value_;
}

Json::Value AdsConfig::rowsFor(const std::string& appName) {
    static constexpr const char* kKeys[] = {"startapp_devID",       "startapp_appID", "admob_bannerID",
                                            "admob_interstitialID", "vserv_bannerID", "vserv_interstitialID",
                                            "smaato_pubID",         "smaato_adspace", "campaign"};
    Json::Value out(Json::arrayValue);
    auto config = file_.get();
    if (!config->isObject()) return out;
    // The const lookup adds nothing: an unknown name yields a null value, which addRow skips, and
    // the result is an empty array.
    const Json::Value& rows = (*config)[appName];
    auto addRow = [&](const Json::Value& row) {
        if (!row.isObject()) return;
        Json::Value clean(Json::objectValue);
        // Every row comes out with all of these keys, absent ones filled with "" or, for
        // "campaign", "1". Other keys in the file are left out.
        for (const char* key : kKeys)
            clean[key] = asText(row[key], std::string_view(key) == "campaign" ? "1" : "");
        out.append(std::move(clean));
    };
    if (rows.isArray()) {
        for (const auto& row : rows) addRow(row);
    } else {
        // A lone object is accepted as shorthand for an array of one.
        addRow(rows);
    }
    return out;
}

Json::Value PromoCatalogue::entriesFor(const std::string& gameName, const std::string& platform) {
    Json::Value out(Json::arrayValue);
    auto catalogue = file_.get();
    if (!catalogue->isObject() || !(*catalogue)["entries"].isArray()) return out;
    for (const auto& entry : (*catalogue)["entries"]) {
        if (!entry.isObject()) continue;
        std::string img = asText(entry["img"], "");
        if (!isValidPictureName(img)) {
            logLine(LogLevel::Warn, "promotion entry skipped: picture name not allowed: " + img);
            continue;
        }
        // A game is not shown its own promotion. An empty `gameName` turns this filter off.
        if (!gameName.empty() && asText(entry["game_name"], "") == gameName) continue;
        std::string only = asText(entry["platform"], "");
        // An entry with no platform is for all of them; otherwise the text must match exactly,
        // case included.
        if (!only.empty() && only != platform) continue;
        Json::Value clean(Json::objectValue);
        clean["img"] = img;
        clean["link_qc"] = asText(entry["link_qc"], "");
        clean["des"] = asText(entry["des"], "");
        std::string md5 = asText(entry["md5"], "");
        // A sum given in the catalogue wins and is not checked against the picture.
        clean["md5"] = md5.empty() ? md5Of(img) : md5;
        out.append(std::move(clean));
    }
    return out;
}

// Digests the "hd" copy; returns "" when the picture cannot be resolved, read or hashed.
std::string PromoCatalogue::md5Of(const std::string& img) {
    auto inside = insideFolder(dir_ / "hd" / img);
    if (!inside) return "";
    const std::filesystem::path& path = *inside;
    std::error_code error;
    auto stamp = std::filesystem::last_write_time(path, error);
    if (error) return "";
    // The modification time is part of the key, so a replaced picture misses the cache and is
    // hashed again.
    std::string key = img + '\n' + std::to_string(stamp.time_since_epoch().count());
    {
        // The lock is released before the file is read, so a slow read does not hold up other
        // lookups. Two threads may then hash the same picture, and the later store simply
        // overwrites the earlier.
        std::lock_guard lock(md5Mutex_);
        if (auto found = md5Cache_.find(key); found != md5Cache_.end()) return found->second;
    }
    std::string bytes;
    if (!readFile(path, bytes)) return "";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // High half first, two digits a byte: 0x3f becomes "3f", and the 16 bytes of an MD5 become 32
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    std::lock_guard lock(md5Mutex_);
    md5Cache_[key] = hex;
    return hex;
}

std::optional<std::filesystem::path> PromoCatalogue::insideFolder(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::canonical(path, error);
    if (error) return std::nullopt; // missing, or a link to nowhere
    // The root is resolved as well, so a folder that is itself a link still compares equal to the
    // start of its pictures' paths.
    auto root = std::filesystem::canonical(dir_, error);
    if (error) return std::nullopt;
    // Compares whole path components, not characters: with root /srv/promo, the path
    // /srv/promo2/a.png differs at "promo2", though a plain text prefix would match.
    auto [rootEnd, at] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) {
        logLine(LogLevel::Warn, "promotion picture refused: " + path.string() + " leads out of " +
                                    root.string() + " (to " + real.string() + ")");
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(real, error)) return std::nullopt;
    // Callers open this resolved path, not the one they passed in, so what is read is what was
    // checked.
    return real;
}

bool PromoCatalogue::picture(const std::string& resolution, const std::string& name, std::string& bytes,
                             std::string& type) {
    // `resolution` becomes a folder name below, so only these two values are let through.
    if ((resolution != "hd" && resolution != "sd") || !isValidPictureName(name)) return false;
    auto path = insideFolder(dir_ / resolution / name);
    if (!path || !readFile(*path, bytes)) return false;
    type = name.ends_with(".png") ? "image/png" : "image/jpeg";
    return true;
}

} // namespace vornel::server
