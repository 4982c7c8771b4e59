// What the save-loop child writes in generation g, so that a reader can tell a whole document
// of some generation from a torn one.
#pragma once

#include <string>

inline std::string saveLoopPayload(int generation) {
    // Lengths vary by thousands of bytes so that saves differ in block count and write size.
    const std::size_t length = static_cast<std::size_t>(generation) * 193 % 6000 + 1;
    std::string payload(length, 'a');
    for (std::size_t i = 0; i < length; ++i) payload[i] = static_cast<char>('a' + (generation + i) % 26);
    return payload;
}
