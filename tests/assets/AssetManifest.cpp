// Reads the asset manifest once for all tests of this folder.
#include "AssetManifest.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>

namespace assets_test {

namespace {

// Parses the build's JSON manifest into plain lists of names and sizes on the first call to
// manifest(), and hands later callers the same object. A manifest that cannot be read adds a test
// failure and yields empty lists, so loops over them run zero times.
Picture readPicture(const Json::Value& v) {
    return {v["name"].asString(), v["size"][0].asInt(), v["size"][1].asInt(), v.get("anim", "").asString()};
}

Manifest load() {
    Manifest m;
    std::ifstream in(VORNEL_ASSET_MANIFEST);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!in || !Json::parseFromStream(builder, in, &root, &errors)) {
        ADD_FAILURE() << "cannot read " << VORNEL_ASSET_MANIFEST << ": " << errors;
        return m;
    }
    m.pictureFolder = root["folders"]["pictures"].asString();
    m.soundFolder = root["folders"]["sounds"].asString();
    m.fontFolder = root["folders"]["fonts"].asString();
    for (const Json::Value& s : root["sheets"]) {
        Sheet sheet{s["name"].asString(), {}};
        for (const Json::Value& f : s["frames"]) {
            sheet.frames.push_back(readPicture(f));
            // A flagged frame goes into both lists, to be checked inside its sheet and as a file
            // of its own.
            if (f.get("alsoFile", false).asBool()) m.files.push_back(readPicture(f));
        }
        m.sheets.push_back(sheet);
    }
    for (const Json::Value& p : root["pictures"]) m.files.push_back(readPicture(p));
    for (const Json::Value& t : root["truetype"]) m.truetype.push_back(t["name"].asString());
    for (const Json::Value& b : root["bitmapFonts"]) {
        // Font and page are pushed together, so one index serves both lists.
        m.bitmapFonts.push_back(b["name"].asString());
        m.bitmapFontPages.push_back(b["page"].asString());
    }
    for (const Json::Value& s : root["sounds"]) m.sounds.push_back(s["name"].asString());
    return m;
}

} // namespace

const Manifest& manifest() {
    // A read failure is charged to the test that makes this first call.
    static const Manifest m = load();
    return m;
}

std::string resourceRoot() {
    return VORNEL_RESOURCES_DIR;
}

} // namespace assets_test
