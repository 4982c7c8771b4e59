// Masking draws from the C library's shared 48-bit generator, multiplier first, then offset.
#include "persistence/NumberEncrypt.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Log.h"

NumberEncrypt::NumberEncrypt() {
    // Even a fresh zero goes through the draws: stored then equals the offset, not 0.
    setNumber(0);
}

NumberEncrypt::~NumberEncrypt() = default;

void NumberEncrypt::setNumber(int value) {
    setWide(value);
}

void NumberEncrypt::setWide(std::int64_t value) {
    // Sums and products are formed in 64 bits and saturated, so that no operation overflows.
    const std::int64_t plain = std::clamp<std::int64_t>(value, kMinValue, kMaxValue);
    multiplier = static_cast<std::int32_t>(lrand48() % 4) + 1;
    offset = static_cast<std::int32_t>(lrand48() % 10) - 20;
    // The extremes just fit: kMinValue * 4 - 20 is exactly -2147483648, and kMaxValue * 4 - 11 is
    // 2147483633.
    stored = static_cast<std::int32_t>(plain * multiplier + offset);
}

int NumberEncrypt::getNumber() const {
    // Removing the offset leaves an exact multiple, so the division loses nothing: 7 masked with 3
    // and -15 is stored as 6, and (6 + 15) / 3 is 7.
    return (stored - offset) / multiplier;
}

void NumberEncrypt::add(int delta) {
    setWide(std::int64_t{getNumber()} + delta);
}

void NumberEncrypt::sub(int delta) {
    setWide(std::int64_t{getNumber()} - delta);
}

void NumberEncrypt::mul(int factor) {
    // Widened before multiplying: the product can near 2^60, which setWide then clamps.
    setWide(std::int64_t{getNumber()} * factor);
}

void NumberEncrypt::div(int divisor) {
    if (divisor == 0) {
        engine::debugLog("NumberEncrypt: division by zero ignored");
        // Same value, but masked with new draws.
        setWide(getNumber());
        return;
    }
    // Needs no widening: even kMinValue / -1 fits an int.
    setWide(getNumber() / divisor);
}

NumberEncrypt& NumberEncrypt::operator=(int value) {
    setNumber(value);
    return *this;
}

NumberEncrypt& NumberEncrypt::operator+=(int delta) {
    add(delta);
    return *this;
}

NumberEncrypt& NumberEncrypt::operator-=(int delta) {
    sub(delta);
    return *this;
}

NumberEncrypt& NumberEncrypt::operator++() {
    add(1);
    return *this;
}

NumberEncrypt& NumberEncrypt::operator--() {
    sub(1);
    return *this;
}
