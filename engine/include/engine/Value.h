// The value model of property lists: null, bool, int, double, string, map and vector.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>; // ordered, so written plists are stable

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : _data(v) {}
    Value(int v) : _data(v) {}
    Value(double v) : _data(v) {}
    Value(float v) : _data(static_cast<double>(v)) {}
    Value(const char* v) : _data(std::string(v)) {}
    Value(std::string v) : _data(std::move(v)) {}
    Value(ValueVector v) : _data(std::move(v)) {}
    Value(ValueMap v) : _data(std::move(v)) {}

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Conversions are lenient, as plists from elsewhere are: "12" reads as 12, 1 as "1".
    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;

    // Empty containers when the value is of another type; the non-const forms turn such a
    // value into an empty container first, so it can be filled in place.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const { return _data == other._data; }

private:
    std::variant<std::monostate, bool, int, double, std::string, ValueVector, ValueMap> _data;
};

} // namespace engine
