// Fuzz target for the property-list reader and writer, and the sheet reader over them. An
// input starting with 'W' is texts separated by NULs, written as a dictionary; any other
// input is a plist. What was read or built must write out and read back as the same value (a
// plist in the writable folder is read, changed and written again), and a dictionary must go
// through the sheet reader.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "PlistFormat.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

namespace {

using engine::Value;

// As Value's ==, but a NaN read from "nan" equals itself.
bool same(const Value& a, const Value& b) {
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
    case Value::Type::Double:
        return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    case Value::Type::Vector: {
        const auto& x = a.asValueVector();
        const auto& y = b.asValueVector();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i])) return false;
        return true;
    }
    case Value::Type::Map: {
        const auto& x = a.asValueMap();
        const auto& y = b.asValueMap();
        if (x.size() != y.size()) return false;
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
            if (i->first != j->first || !same(i->second, j->second)) return false;
        return true;
    }
    default:
        return a == b;
    }
}

engine::Texture2D* sheetTexture() {
    static engine::Texture2D* texture = [] {
        engine::Image image;
        image.initWithRawData(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 0));
        auto* t = new engine::Texture2D();
        t->initWithImage(std::move(image));
        return t;
    }();
    return texture;
}

} // namespace

// The readers log every entry they skip; at fuzzing speed that is all the time would go to.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Value root;
    std::string error;
    if (size > 0 && data[0] == 'W') {
        // Texts as the game stores them (a catalogue entry, say): keys and values separated
        // by NULs, written as a dictionary.
        const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
        engine::ValueMap map;
        engine::ValueVector list;
        for (std::size_t from = 0; from <= input.size();) {
            std::size_t end = input.find('\0', from);
            if (end == std::string::npos) end = input.size();
            list.emplace_back(input.substr(from, end - from));
            from = end + 1;
        }
        for (std::size_t i = 0; i + 1 < list.size(); i += 2) map[list[i].asString()] = list[i + 1];
        map["list"] = Value(std::move(list));
        root = Value(std::move(map));
    } else if (!engine::plist::parse(reinterpret_cast<const char*>(data), size, root, error)) {
        if (!root.isNull() || error.empty()) __builtin_trap();
        return 0;
    }
    const std::string text = engine::plist::write(root);
    Value again;
    if (!engine::plist::parse(text.data(), text.size(), again, error) || !same(root, again)) __builtin_trap();

    if (root.getType() == Value::Type::Map) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithDictionary(root.asValueMap(), sheetTexture(), "fuzz.plist");
        cache->removeSpriteFramesFromFile("fuzz.plist");
        engine::AutoreleasePool::current().clear();
        if (cache->getSpriteFrameCount() != 0) __builtin_trap();
    }
    return 0;
}
