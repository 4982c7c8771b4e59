// Passwords and tokens: argon2id hashes (libsodium), random account names and tokens.
#pragma once

#include <string>

namespace vornel::server {

// Must run once before any other call here (it seeds libsodium's generator).
bool initSecrets();

// A password is hashed with libsodium's interactive limits (64 MiB); at most a few hashes run at
// once so that a burst of logins cannot exhaust memory.
std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);

// A token has 256 random bits of its own, so the smallest argon2id cost already hides it.
std::string hashToken(const std::string& token);

std::string randomToken();       // 64 hex digits
std::string randomAccountName(); // "player_" + 12 lower-case letters and digits

} // namespace vornel::server
