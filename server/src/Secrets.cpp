// libsodium wrappers; nothing here logs or keeps a secret.
#include "Secrets.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace vornel::server {
namespace {

// Hashes and checks secrets with argon2id and draws random tokens and names from libsodium's
// generator. Password hashing and hash checks each hold one of four process-wide slots and wait
// while all are in use, so at 64 MiB a hash they stay near 256 MiB together. Hashing a new token
// takes no slot, as it runs at the minimum cost.
std::counting_semaphore<4>& hashSlots() {
    static std::counting_semaphore<4> slots(4);
    return slots;
}

std::string hashWith(const std::string& secret, unsigned long long ops, std::size_t memory) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), ops, memory, crypto_pwhash_ALG_ARGON2ID13) !=
        0)
        throw std::runtime_error("argon2id: out of memory");
    return out;
}

} // namespace

bool initSecrets() {
    return sodium_init() >= 0;
}

std::string hashPassword(const std::string& password) {
    hashSlots().acquire();
    // Gives the slot back on every way out, also when hashWith throws; a slot lost here would be
    // gone until the process ends.
    struct Release {
        ~Release() { hashSlots().release(); }
    } release;
    return hashWith(password, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    // A hash made here fits in crypto_pwhash_STRBYTES with its terminator, so a longer text is
    // refused without waiting for a slot.
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    hashSlots().acquire();
    struct Release {
        ~Release() { hashSlots().release(); }
    } release;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string hashToken(const std::string& token) {
    return hashWith(token, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
}

std::string randomToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char hex[2 * sizeof bytes + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

std::string randomAccountName() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = "player_";
    // sizeof counts the terminator: 37 - 1 = 36 choices, drawn without modulo bias.
    for (int i = 0; i < 12; ++i) name += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
    return name;
}

} // namespace vornel::server
