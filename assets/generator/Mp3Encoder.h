// Encodes a WAV file to MP3 with the lame command-line encoder.
#pragma once

#include <string>

namespace assetgen {

// Runs `lame` (a path or a name on PATH) directly, without a shell. Throws when lame cannot
// be started, fails, or leaves no output.
void encodeMp3(const std::string& lame, const std::string& wavPath, const std::string& mp3Path);

} // namespace assetgen
