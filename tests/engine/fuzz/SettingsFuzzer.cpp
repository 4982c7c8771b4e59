// Fuzz target for the stored-settings reader: whatever it accepts must be written by flush and
// read back with every key and value as they were, or a restart would change the settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SettingsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::settings::Values values;
    std::string error;
    if (!engine::settings::parse(reinterpret_cast<const char*>(data), size, values, error)) {
        if (!values.empty() || error.empty()) __builtin_trap();
        return 0;
    }
    const std::string text = engine::settings::write(values);
    engine::settings::Values again;
    if (!engine::settings::parse(text.data(), text.size(), again, error) || again != values) __builtin_trap();
    return 0;
}
