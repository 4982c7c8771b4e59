// Shared by the store tests: a scratch directory, whole-file I/O, and building or opening
// store file images by hand (key, IV, CBC ciphertext) with the store's own cipher.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

#include "persistence/Aes.h"
#include "persistence/DataEncrypt.h"

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornel-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern + "/";
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends in a separator, like the engine's writable directory.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// What the store saved is on disk only once its writer is done: wait for it first.
inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    DataEncrypt::flushSaves();
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file image whose payload is `plain` zero-padded to whole blocks (no NUL is added when
// the text already fills its last block).
inline std::vector<std::uint8_t> makeImage(const std::string& plain, std::uint8_t keyByte = 0x5a) {
    std::vector<std::uint8_t> image(48 + (plain.size() + 15) / 16 * 16, 0);
    for (int i = 0; i < 48; ++i) image[i] = static_cast<std::uint8_t>(keyByte + i * 7);
    std::memcpy(image.data() + 48, plain.data(), plain.size());
    aes_key_schedule ks;
    aes_setks_encrypt(image.data(), 256, &ks);
    aes_cbc_encrypt(image.data() + 48, image.data() + 48, image.data() + 32, (image.size() - 48) / 16, &ks);
    return image;
}

// The whole decrypted payload of a file image, NULs included.
inline std::string decryptImage(const std::vector<std::uint8_t>& image) {
    if (image.size() < 48) return {};
    std::string plain(image.size() - 48, '\0');
    aes_key_schedule ks;
    aes_setks_decrypt(image.data(), 256, &ks);
    aes_cbc_decrypt(image.data() + 48, reinterpret_cast<std::uint8_t*>(plain.data()), image.data() + 32,
                    plain.size() / 16, &ks);
    return plain;
}
