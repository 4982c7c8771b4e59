// Fuzz target for the stored-settings file. An input starting with 'W' is key and value
// texts separated by NULs, written as a settings file; any other input is a settings file.
// Either way, what was written or read must read back with every key and value as it was, or
// a restart would change the settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    engine::settings::Values values;
    std::string error;
    if (!input.empty() && input[0] == 'W') {
        std::string key;
        bool haveKey = false;
        for (std::size_t from = 1; from <= input.size();) {
            std::size_t end = input.find('\0', from);
            if (end == std::string::npos) end = input.size();
            const std::string piece = input.substr(from, end - from);
            if (haveKey) values[key] = piece;
            key = piece;
            haveKey = !haveKey;
            from = end + 1;
        }
    } else if (!engine::settings::parse(input.data(), input.size(), values, error)) {
        if (!values.empty() || error.empty()) __builtin_trap();
        return 0;
    }
    const std::string text = engine::settings::write(values);
    engine::settings::Values again;
    if (!engine::settings::parse(text.data(), text.size(), again, error) || again != values) __builtin_trap();
    return 0;
}
