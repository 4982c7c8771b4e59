// Reads the asset manifest (JSON) and checks it before anything is drawn.
#include "Manifest.h"

#include <json/json.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

// Being noreturn, it lets the checks below carry on after a failed test without a return of their
// own.
[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

// Json::Value's own accessors throw their own error on a value of the wrong type; these
// check first, so that every fault is reported with the file and the entry.
const Json::Value& member(const Json::Value& obj, const char* key, const std::string& path,
                          const std::string& where) {
    if (!obj.isObject()) fail(path, where + ": must be an object");
    // On a const value a missing key gives jsoncpp's null value and no error, so the readers below
    // treat an absent key and an explicit null alike.
    return obj[key];
}

// A missing key fails here as well, since null is not a string.
std::string requireString(const Json::Value& obj, const char* key, const std::string& path,
                          const std::string& where) {
    const Json::Value& v = member(obj, key, path, where);
    if (!v.isString() || v.asString().empty())
        fail(path, where + ": \"" + key + "\" must be a non-empty string");
    return v.asString();
}

// Null is tested before the type, so only a value that is present can fail. Jsoncpp counts 3.0 as
// a whole number but not 3.5.
int optionalInt(const Json::Value& obj, const char* key, int fallback, const std::string& path,
                const std::string& where) {
    const Json::Value& v = member(obj, key, path, where);
    if (v.isNull()) return fallback;
    if (!v.isInt()) fail(path, where + ": \"" + key + "\" must be a whole number");
    return v.asInt();
}

std::string optionalString(const Json::Value& obj, const char* key, const std::string& fallback,
                           const std::string& path, const std::string& where) {
    const Json::Value& v = member(obj, key, path, where);
    if (v.isNull()) return fallback;
    if (!v.isString()) fail(path, where + ": \"" + key + "\" must be a string");
    return v.asString();
}

bool optionalBool(const Json::Value& obj, const char* key, const std::string& path,
                  const std::string& where) {
    const Json::Value& v = member(obj, key, path, where);
    if (v.isNull()) return false;
    if (!v.isBool()) fail(path, where + ": \"" + key + "\" must be true or false");
    return v.asBool();
}

// The length test comes first because the unsigned subtraction would wrap for a string shorter
// than the tail. Case matters: "a.PNG" does not end in ".png".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Checks one entry, whether a sheet's frame or a loose picture. Uniqueness of names is left to
// readManifest, which sees all the entries.
PictureEntry readPicture(const Json::Value& obj, const std::string& path, const std::string& where) {
    if (!obj.isObject()) fail(path, where + ": an entry must be an object");
    PictureEntry e;
    e.name = requireString(obj, "name", path, where);
    // From here on the messages can name the entry itself and not just its group.
    std::string at = where + " \"" + e.name + "\"";
    if (!endsWith(e.name, ".png") && !endsWith(e.name, ".jpg"))
        fail(path, at + ": a picture name ends in .png or .jpg");
    const Json::Value& size = obj["size"];
    // The tests run left to right, so the elements are looked at only once the value is known to
    // be an array of two.
    if (!size.isArray() || size.size() != 2 || !size[0].isInt() || !size[1].isInt())
        fail(path, at + ": \"size\" must be [width, height]");
    e.spec.width = size[0].asInt();
    e.spec.height = size[1].asInt();
    // Each side may be 1 to 4096 pixels, both limits included.
    if (e.spec.width <= 0 || e.spec.height <= 0 || e.spec.width > 4096 || e.spec.height > 4096)
        fail(path, at + ": size out of range");
    e.spec.art = requireString(obj, "art", path, at);
    e.spec.index = optionalInt(obj, "i", 0, path, at);
    e.spec.count = optionalInt(obj, "n", 1, path, at);
    // With the defaults 0 and 1 a still picture passes. For n = 4 the index runs from 0 to 3, and
    // a lone "i" above 0 fails because n stays 1.
    if (e.spec.count < 1 || e.spec.index < 0 || e.spec.index >= e.spec.count)
        fail(path, at + ": frame index \"i\" must lie in 0 … n − 1");
    e.spec.variant = optionalString(obj, "variant", "", path, at);
    e.spec.text = optionalString(obj, "text", "", path, at);
    e.anim = optionalString(obj, "anim", "", path, at);
    e.alsoFile = optionalBool(obj, "alsoFile", path, at);
    return e;
}

} // namespace

Manifest loadManifest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, "cannot open");
    return readManifest(in, path);
}

// The path serves only for error messages, so any stream can be read. The result is either a fully
// checked manifest or an exception, never a partly filled one.
Manifest readManifest(std::istream& in, const std::string& path) {
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string errors;
    bool parsed = false;
    try {
        parsed = Json::parseFromStream(builder, in, &root, &errors);
    } catch (const Json::Exception& e) { // nesting past the reader's depth limit
        errors = e.what();
    }
    // Both kinds of failure end here: a false result with the parser's own messages, and an
    // exception whose text was copied above.
    if (!parsed) fail(path, "not valid JSON: " + errors);
    if (!root.isObject()) fail(path, "the root must be an object");

    Manifest m;
    // When "folders" is missing this is null, and the first requireString reports that it must be
    // an object.
    const Json::Value& folders = root["folders"];
    m.folders.pictures = requireString(folders, "pictures", path, "folders");
    m.folders.sounds = requireString(folders, "sounds", path, "folders");
    m.folders.fonts = requireString(folders, "fonts", path, "folders");

    // Frame names share one cache in the engine, and loose files one folder: names must be
    // unique within each, and a frame may double as a file only where it says so.
    std::set<std::string> frameNames;
    std::set<std::string> fileNames;
    // An absent list is null and loops zero times, so the lists at the root are optional, here and
    // below.
    for (const Json::Value& s : root["sheets"]) {
        Sheet sheet;
        sheet.name = requireString(s, "name", path, "sheet");
        // A sheet claims both of its output files, so a sheet "hud" clashes with a loose picture
        // "hud.png".
        if (!fileNames.insert(sheet.name + ".png").second || !fileNames.insert(sheet.name + ".plist").second)
            fail(path, "sheet \"" + sheet.name + "\" listed twice");
        // Missing frames also read as an empty list, which the check after the loop turns into an
        // error.
        for (const Json::Value& f : member(s, "frames", path, "sheet " + sheet.name)) {
            PictureEntry e = readPicture(f, path, "sheet " + sheet.name);
            if (!frameNames.insert(e.name).second) fail(path, "frame \"" + e.name + "\" listed twice");
            // The name enters fileNames only when alsoFile is set. Otherwise a frame and a loose
            // picture may both be called "a.png".
            if (e.alsoFile && !fileNames.insert(e.name).second)
                fail(path, "file \"" + e.name + "\" listed twice");
            sheet.frames.push_back(e);
        }
        if (sheet.frames.empty()) fail(path, "sheet \"" + sheet.name + "\" has no frames");
        m.sheets.push_back(std::move(sheet));
    }
    for (const Json::Value& p : root["pictures"]) {
        PictureEntry e = readPicture(p, path, "picture");
        if (!fileNames.insert(e.name).second) fail(path, "picture \"" + e.name + "\" listed twice");
        m.pictures.push_back(e);
    }
    for (const Json::Value& t : root["truetype"]) {
        FontMapping f{requireString(t, "name", path, "truetype"), requireString(t, "file", path, "truetype")};
        m.truetype.push_back(f);
    }
    for (const Json::Value& b : root["bitmapFonts"]) {
        BitmapFont f;
        f.name = requireString(b, "name", path, "bitmap font");
        f.page = requireString(b, "page", path, "bitmap font " + f.name);
        f.file = requireString(b, "file", path, "bitmap font " + f.name);
        const std::string at = "bitmap font " + f.name;
        // The fallback of 0 lets a missing size fail the minimum of 6 below.
        f.size = optionalInt(b, "size", 0, path, at);
        // Indexing b directly works here because requireString has already made sure that it is an
        // object.
        const Json::Value& pageSize = b["pageSize"];
        if (!pageSize.isArray() || pageSize.size() != 2 || !pageSize[0].isInt() || !pageSize[1].isInt())
            fail(path, at + ": \"pageSize\" must be [width, height]");
        f.pageWidth = pageSize[0].asInt();
        f.pageHeight = pageSize[1].asInt();
        // The words of the charset are not checked here; charsetCodePoints throws on an unknown
        // one when the font is written.
        f.charset = optionalString(b, "charset", "ascii", path, at);
        if (f.size < 6 || f.pageWidth <= 0 || f.pageHeight <= 0)
            fail(path, "bitmap font " + f.name + ": needs a size and a pageSize");
        m.bitmapFonts.push_back(f);
    }
    for (const Json::Value& s : root["sounds"]) {
        // Only a non-empty "synth" is required at this point; whether the name is a known one is
        // not tested here.
        Sound snd{requireString(s, "name", path, "sound"), requireString(s, "synth", path, "sound")};
        if (!endsWith(snd.name, ".wav") && !endsWith(snd.name, ".mp3"))
            fail(path, "sound \"" + snd.name + "\": a sound name ends in .wav or .mp3");
        m.sounds.push_back(snd);
    }
    return m;
}

} // namespace assetgen
