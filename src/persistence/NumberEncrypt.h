// An integer kept in memory only in masked form (value × multiplier + offset), re-masked with
// fresh draws at every change, so that a memory scanner never finds the plain value.
#pragma once

#include <cstdint>

class NumberEncrypt {
public:
    // Every multiplier (1..4) and offset (-20..-11) keeps the masked form inside 32 bits
    // for these values; setNumber saturates anything outside them.
    static constexpr std::int32_t kMinValue = -536870907;
    static constexpr std::int32_t kMaxValue = 536870911;

    NumberEncrypt();
    NumberEncrypt(const NumberEncrypt&) = default;
    NumberEncrypt& operator=(const NumberEncrypt&) = default;
    virtual ~NumberEncrypt();

    void setNumber(int value);
    int getNumber() const;

    void add(int delta);
    void sub(int delta);
    void mul(int factor);
    // Truncates toward zero; a divisor of 0 leaves the value as it is (with a log line).
    void div(int divisor);

    NumberEncrypt& operator=(int value);
    NumberEncrypt& operator+=(int delta);
    NumberEncrypt& operator-=(int delta);
    NumberEncrypt& operator++();
    NumberEncrypt& operator--();

    // The masked form, for inspection.
    std::int32_t getStored() const { return stored; }
    std::int32_t getMultiplier() const { return multiplier; }
    std::int32_t getOffset() const { return offset; }

private:
    void setWide(std::int64_t value);

    std::int32_t stored = 0;
    std::int32_t multiplier = 1;
    std::int32_t offset = 0;
};
