// Synthesized sound effects and the background tune, as 16-bit mono PCM.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct PcmSound {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples; // mono
};

// Recipes: "fire", "jump", "die", "destroy" (short effects) and "tune" (a looping melody).
// Every sound is normalised to a peak of 80 % of full scale, so nothing clips.
PcmSound synthesize(const std::string& recipe);

// A RIFF/WAVE file, PCM 16-bit mono. Throws when it cannot be written.
void writeWav(const std::string& path, const PcmSound& sound);

} // namespace assetgen
