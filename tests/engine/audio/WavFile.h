// Writes a short mono 16-bit PCM WAV (a sine tone) for the audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// The sample count is rounded down: 0.05 s at 22050 Hz is 1102.5, so 1102 samples or 2204 data
// bytes are written. An existing file is overwritten.
inline void writeToneWav(const std::string& path, double seconds = 0.5, int rate = 22050) {
    auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> pcm(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the machine's own order, which is what WAV expects on a little-endian
    // host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format fields that follow, up to the bits per sample.
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of 2-byte samples, so 44100 at the default rate. The next two
    // fields are bytes per sample frame and bits per sample, and have to agree with it.
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

} // namespace testing_support
