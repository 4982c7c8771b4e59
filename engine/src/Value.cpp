// Lenient conversions of plist values, as plists written elsewhere mix their types.
#include "engine/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Converts a variant to whichever type the caller asks for, without throwing on a mismatch.
// Scalars and strings convert among each other, while containers and other types fall back to
// false, zero or empty text. The const container getters hand out shared empty objects on a
// mismatch, but the non-const ones replace the stored value. Being static, the shared objects keep
// the returned references valid.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

int clampToInt(double value) {
    // NaN fails both comparisons below, and casting it to int is undefined, so it is handled
    // first.
    if (std::isnan(value)) return 0;
    // Casting a double outside the int range is undefined as well, hence the clamp: 3e9 becomes
    // 2147483647. Values in range lose their fraction towards zero, so -2.9 becomes -2.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

bool Value::asBool() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(_data);
    case Type::Integer:
        return std::get<int>(_data) != 0;
    case Type::Double:
        return std::get<double>(_data) != 0.0;
    case Type::String: {
        const std::string& text = std::get<std::string>(_data);
        // Only these exact spellings are false. Other text is true, including "False" and "0.0".
        return !(text.empty() || text == "0" || text == "false" || text == "NO" || text == "no");
    }
    default:
        return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(_data) ? 1 : 0;
    case Type::Integer:
        return std::get<int>(_data);
    case Type::Double:
        return clampToInt(std::get<double>(_data));
    case Type::String:
        // Going through strtod accepts fractions, exponents and trailing text: "12.7px" gives 12
        // and "1e3" gives 1000. Text with no leading number gives 0.
        return clampToInt(std::strtod(std::get<std::string>(_data).c_str(), nullptr));
    default:
        return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(_data) ? 1.0 : 0.0;
    case Type::Integer:
        return std::get<int>(_data);
    case Type::Double:
        return std::get<double>(_data);
    case Type::String:
        return std::strtod(std::get<std::string>(_data).c_str(), nullptr);
    default:
        return 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::Bool:
        return std::get<bool>(_data) ? "true" : "false";
    case Type::Integer:
        return std::to_string(std::get<int>(_data));
    case Type::Double: {
        // Shortest text that reads back to the same double.
        char buffer[32];
        // 0.1 already matches at precision 6, while 1.0/3 goes on to 16 digits. For a finite value
        // 17 always suffices; NaN never equals itself, so the loop runs out and the last text is
        // used.
        for (int precision = 6; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*g", precision, std::get<double>(_data));
            if (std::strtod(buffer, nullptr) == std::get<double>(_data)) break;
        }
        return buffer;
    }
    case Type::String:
        return std::get<std::string>(_data);
    default:
        return "";
    }
}

const ValueVector& Value::asValueVector() const {
    // Unlike the non-const overload, this leaves a value of another type untouched.
    if (auto* vector = std::get_if<ValueVector>(&_data)) return *vector;
    return emptyVector();
}

const ValueMap& Value::asValueMap() const {
    if (auto* map = std::get_if<ValueMap>(&_data)) return *map;
    return emptyMap();
}

ValueVector& Value::asValueVector() {
    // A value of another type becomes an empty vector, so callers can fill it in place.
    if (!std::holds_alternative<ValueVector>(_data)) _data = ValueVector{};
    return std::get<ValueVector>(_data);
}

ValueMap& Value::asValueMap() {
    // Asking for a map on a non-const value discards what another type held, so check the type
    // first if that content matters.
    if (!std::holds_alternative<ValueMap>(_data)) _data = ValueMap{};
    return std::get<ValueMap>(_data);
}

} // namespace engine
