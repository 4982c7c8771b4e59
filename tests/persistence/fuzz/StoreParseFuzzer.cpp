// Fuzz target for reading the store. A first byte 'F' means a whole file image follows; any
// other first byte means plain text follows, which is encrypted first so that mutations reach
// the XML reader through the cipher. Whatever the store reads, it must print a file that
// reads back with its root.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "persistence/Aes.h"
#include "persistence/DataEncrypt.h"

namespace {

std::vector<std::uint8_t> encryptedImage(const std::uint8_t* plain, std::size_t size) {
    std::vector<std::uint8_t> image(48 + (size + 15) / 16 * 16, 0);
    for (int i = 0; i < 48; ++i) image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    if (size) std::memcpy(image.data() + 48, plain, size);
    aes_key_schedule ks;
    aes_setks_encrypt(image.data(), 256, &ks);
    aes_cbc_encrypt(image.data() + 48, image.data() + 48, image.data() + 32, (image.size() - 48) / 16, &ks);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::uint8_t> image = data[0] == 'F' ? std::vector<std::uint8_t>(data + 1, data + size)
                                                           : encryptedImage(data + 1, size - 1);

    DataEncrypt store;
    const int loaded = store.parseXMLData(static_cast<unsigned>(image.size()), image.data());
    tinyxml2::XMLElement* root = store.getDocument()->FirstChildElement();
    if (loaded != (root ? 1 : 0)) __builtin_trap();
    if (!loaded) return 0;

    std::vector<std::string> keys;
    for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        keys.emplace_back(element->Name());
    }
    for (const std::string& key : keys) {
        store.getBoolForKey(key.c_str(), false);
        store.getIntegerForKey(key.c_str(), 0);
        store.getFloatForKey(key.c_str(), 0.0f);
        store.getStringForKey(key.c_str(), "");
        store.getCStringForKey(key.c_str());
    }
    if (!keys.empty()) store.setIntegerForKey(keys.front().c_str(), 7);
    store.setStringForKey("fuzz", "value & <text>");

    const std::string plain = store.plainText();
    const auto again = encryptedImage(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
    DataEncrypt reread;
    if (reread.parseXMLData(static_cast<unsigned>(again.size()), again.data()) != 1) __builtin_trap();
    if (reread.getStringForKey("fuzz", "") != "value & <text>") __builtin_trap();
    return 0;
}
