// The AES routines against the published known answers and against OpenSSL's EVP.
#include "persistence/Aes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the AES key schedule and the ECB and CBC routines in three ways: against fixed vectors,
// by the layout of the round keys, and against OpenSSL on pseudo-random data. Each direction has
// its own schedule, which must be set up before a block routine uses it. The CBC routines count
// 16-byte blocks, not bytes, and add no padding, so the test data is whole blocks throughout. The
// vectors are written as hex text and turned into bytes here, two digits at a time.
Bytes hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// One vector in hex text. The key has bits / 4 digits, and plain and cipher have the same length,
// a multiple of 32 digits, because the test sizes its output from plain.
struct KnownAnswer {
    unsigned bits;
    const char* key;
    const char* iv; // empty for a single ECB block
    const char* plain;
    const char* cipher;
};

const std::string kCounting = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
// The two literals join into 128 digits, which is 64 bytes or four blocks, enough for the chaining
// between blocks to matter.
const char* kSp800Plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                          "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

// Each key size appears once for ECB and once for CBC, so both modes run with 10, 12 and 14
// rounds.
const KnownAnswer kKnownAnswers[] = {
    // FIPS-197 appendix C.1 to C.3
    {128, "000102030405060708090a0b0c0d0e0f", "", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {192, "000102030405060708090a0b0c0d0e0f1011121314151617", "", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    // SP 800-38A F.2.1, F.2.3, F.2.5
    {128, "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f", kSp800Plain,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {192, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "000102030405060708090a0b0c0d0e0f", kSp800Plain,
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {256, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "000102030405060708090a0b0c0d0e0f", kSp800Plain,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

TEST(Aes, KnownAnswersEncryptAndDecryptSeparatelyAndInPlace) {
    for (const KnownAnswer& k : kKnownAnswers) {
        SCOPED_TRACE(std::string(k.key) + " " + k.iv);
        const Bytes key = hex(k.key), plain = hex(k.plain), cipher = hex(k.cipher);
        aes_key_schedule enc, dec;
        ASSERT_EQ(aes_setks_encrypt(key.data(), k.bits, &enc), 0);
        ASSERT_EQ(aes_setks_decrypt(key.data(), k.bits, &dec), 0);
        // The round count follows from the key size: 128 / 32 + 6 = 10, 192 gives 12 and 256 gives
        // 14.
        EXPECT_EQ(enc.rounds, k.bits / 32 + 6);
        EXPECT_EQ(dec.rounds, enc.rounds);

        Bytes out(plain.size()), back(plain.size());
        if (*k.iv == '\0') {
            aes_ecb_encrypt(plain.data(), out.data(), &enc);
            // Decrypts the routine's own output rather than the expected cipher; the comparison of
            // out with cipher at the end ties the two together.
            aes_ecb_decrypt(out.data(), back.data(), &dec);
            Bytes inPlace = plain;
            aes_ecb_encrypt(inPlace.data(), inPlace.data(), &enc);
            EXPECT_EQ(inPlace, cipher);
            aes_ecb_decrypt(inPlace.data(), inPlace.data(), &dec);
            EXPECT_EQ(inPlace, plain);
        } else {
            const Bytes iv = hex(k.iv);
            const std::size_t blocks = plain.size() / 16;
            // The same iv buffer serves all four CBC calls, so a routine that advanced it would
            // make the later calls start from the wrong block.
            aes_cbc_encrypt(plain.data(), out.data(), iv.data(), blocks, &enc);
            aes_cbc_decrypt(out.data(), back.data(), iv.data(), blocks, &dec);
            EXPECT_EQ(iv, hex(k.iv)) << "the IV buffer is not updated";
            Bytes inPlace = plain;
            aes_cbc_encrypt(inPlace.data(), inPlace.data(), iv.data(), blocks, &enc);
            EXPECT_EQ(inPlace, cipher);
            // In place is the harder case for CBC decryption: each ciphertext block is needed to
            // unmask the next plaintext block, so it must be kept before the output overwrites it.
            aes_cbc_decrypt(inPlace.data(), inPlace.data(), iv.data(), blocks, &dec);
            EXPECT_EQ(inPlace, plain);
        }
        EXPECT_EQ(out, cipher);
        EXPECT_EQ(back, plain);
    }
}

TEST(Aes, ScheduleRecordHoldsBigEndianRoundKeysAndTheInverseInReverse) {
    // FIPS-197 appendix A: the last expanded word of each example key.
    const Bytes key128 = hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes key256 = hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    aes_key_schedule enc, dec;
    ASSERT_EQ(aes_setks_encrypt(key128.data(), 128, &enc), 0);
    // Key bytes 2b 7e 15 16 load with the first byte on top. A little-endian load would give
    // 0x16157e2b.
    EXPECT_EQ(enc.rk[0], 0x2b7e1516u);
    EXPECT_EQ(enc.rk[4], 0xa0fafe17u);
    // Ten rounds need eleven round keys of four words, 44 in all, so index 43 is the last. Index 4
    // is the first word derived from the key rather than copied.
    EXPECT_EQ(enc.rk[43], 0xb6630ca6u);
    ASSERT_EQ(aes_setks_encrypt(key256.data(), 256, &enc), 0);
    // A 256-bit key fills words 0 to 7, so word 8 is the first derived one. Fourteen rounds need
    // 15 * 4 = 60 words, which makes 59 the last.
    EXPECT_EQ(enc.rk[8], 0x9ba35411u);
    EXPECT_EQ(enc.rk[59], 0x706c631eu);

    ASSERT_EQ(aes_setks_decrypt(key256.data(), 256, &dec), 0);
    // The round keys are in reverse order, but the four words within each keep theirs: dec.rk[0]
    // is enc.rk[56], not enc.rk[59].
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(dec.rk[j], enc.rk[56 + j]) << "first decryption round key is the last one, unmixed";
        EXPECT_EQ(dec.rk[56 + j], enc.rk[j]) << "last decryption round key is the first one, unmixed";
    }
    // By position alone dec.rk[4] would equal enc.rk[52], the second-to-last round key. The
    // difference shows that the inverse mix was applied.
    EXPECT_NE(dec.rk[4], enc.rk[52]) << "middle round keys carry InvMixColumns";
}

TEST(Aes, ScheduleErrors) {
    const std::uint8_t key[32] = {};
    aes_key_schedule ks;
    // Null pointers give -1 and are tested before the size: the row with null pointers and 100
    // bits expects -1, not -2. Sizes other than 128, 192 and 256 give -2, and both setup functions
    // must agree on every row.
    struct Case {
        const std::uint8_t* key;
        unsigned bits;
        aes_key_schedule* ks;
        int expected;
    } cases[] = {
        {nullptr, 256, &ks, -1}, {key, 256, nullptr, -1}, {nullptr, 100, nullptr, -1}, {key, 0, &ks, -2},
        {key, 64, &ks, -2},      {key, 255, &ks, -2},     {key, 512, &ks, -2},         {key, 128, &ks, 0},
        {key, 192, &ks, 0},      {key, 256, &ks, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(aes_setks_encrypt(c.key, c.bits, c.ks), c.expected);
        EXPECT_EQ(aes_setks_decrypt(c.key, c.bits, c.ks), c.expected);
    }
}

// Reference result from OpenSSL for either direction. The input must be whole blocks, and the
// output has the same length.
Bytes evpCbc(bool encrypt, unsigned bits, const Bytes& key, const Bytes& iv, const Bytes& in) {
    const EVP_CIPHER* cipher = bits == 128   ? EVP_aes_128_cbc()
                               : bits == 192 ? EVP_aes_192_cbc()
                                             : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
    // With padding left on, encryption would append a full extra block and the result could not
    // equal ours.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // EVP_CipherUpdate may need up to one block of room beyond the input; the resize below trims
    // what was not written.
    Bytes out(in.size() + 16);
    int length = 0, tail = 0;
    EVP_CipherUpdate(ctx, out.data(), &length, in.data(), static_cast<int>(in.size()));
    EVP_CipherFinal_ex(ctx, out.data() + length, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(length + tail));
    return out;
}

TEST(Aes, CbcMatchesOpenSslOnRandomKeysIvsAndLengths) {
    // The fixed seed makes every run use the same keys and data, so a round reported as failing
    // can be repeated.
    std::mt19937 random(20240611);
    auto bytes = [&](std::size_t n) {
        Bytes b(n);
        for (auto& x : b) x = static_cast<std::uint8_t>(random());
        return b;
    };
    for (int round = 0; round < 300; ++round) {
        // Remainder 0 picks 128 bits, 1 picks 192, and 2 to 4 pick 256, so 300 rounds split into
        // 60, 60 and 180.
        const unsigned bits = round % 5 == 0 ? 128 : round % 5 == 1 ? 192 : 256;
        const Bytes key = bytes(bits / 8), iv = bytes(16);
        // Gives 0 to 64 blocks. Zero is a valid length and must leave the empty output equal to
        // OpenSSL's.
        const std::size_t blocks = random() % 65;
        const Bytes plain = bytes(blocks * 16);
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", " << bits << " bits, " << blocks << " blocks");

        aes_key_schedule enc, dec;
        aes_setks_encrypt(key.data(), bits, &enc);
        aes_setks_decrypt(key.data(), bits, &dec);
        Bytes cipher(plain.size()), back(plain.size());
        aes_cbc_encrypt(plain.data(), cipher.data(), iv.data(), blocks, &enc);
        ASSERT_EQ(cipher, evpCbc(true, bits, key, iv, plain));
        aes_cbc_decrypt(cipher.data(), back.data(), iv.data(), blocks, &dec);
        ASSERT_EQ(back, plain);
        // And OpenSSL's ciphertext of other data decrypts with ours.
        const Bytes other = bytes(blocks * 16);
        // back still holds plain from the step above, so fresh data is needed to notice a
        // decryption that writes nothing.
        const Bytes theirs = evpCbc(true, bits, key, iv, other);
        aes_cbc_decrypt(theirs.data(), back.data(), iv.data(), blocks, &dec);
        ASSERT_EQ(back, other);
    }
}

} // namespace
