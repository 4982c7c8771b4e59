// Table-driven AES: four 1 KiB round tables per direction, built at compile time from the
// field arithmetic so that no constant table has to be typed in (and mistyped).
#include "persistence/Aes.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Encrypts and decrypts 16-byte AES blocks, singly or chained as CBC. A schedule must first be
// filled by aes_setks_encrypt or aes_setks_decrypt, and the two kinds aren't interchangeable,
// because decryption needs its round keys reversed and transformed. The block functions load four
// big-endian words, run them through encryptWords or decryptWords and store the result. The tables
// are constant and all other state belongs to the caller. Lengths count whole blocks; no padding
// is added or removed.
constexpr std::uint8_t xtime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Multiplies in the AES field by shift and add, where adding is XOR. gmul(0x80, 3) starts with
// 0x80, doubles it to 0x1b and gives 0x80 ^ 0x1b = 0x9b.
constexpr std::uint8_t gmul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b) {
        if (b & 1) product ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return product;
}

constexpr std::uint8_t rotl8(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

// n must lie between 1 and 31: with 0 the left shift would be by 32, which is undefined.
// makeTables() therefore handles k = 0 apart.
constexpr std::uint32_t ror32(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// b0 becomes the top byte: word(1, 2, 3, 4) is 0x01020304.
constexpr std::uint32_t word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (std::uint32_t{b0} << 24) | (std::uint32_t{b1} << 16) | (std::uint32_t{b2} << 8) | b3;
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverseSbox{};
    std::array<std::array<std::uint32_t, 256>, 4> te{};
    std::array<std::array<std::uint32_t, 256>, 4> td{};
};

constexpr Tables makeTables() {
    Tables t;
    // Walk the multiplicative group with generator 3: p runs through 3^k, q through 3^-k,
    // so q is the inverse of p at every step.
    std::uint8_t p = 1;
    std::uint8_t q = 1;
    do {
        // Times 3 is p ^ 2p.
        p = static_cast<std::uint8_t>(p ^ xtime(p));
        // These steps divide q by 3. From 1, q becomes 0x03, 0x0f, 0xff and, after the correction
        // for its top bit, 0xf6; 3 times 0xf6 is 1 again.
        q ^= static_cast<std::uint8_t>(q << 1);
        q ^= static_cast<std::uint8_t>(q << 2);
        q ^= static_cast<std::uint8_t>(q << 4);
        if (q & 0x80) q ^= 0x09;
        // The S-box's affine step on the inverse. For p = 3, q is 0xf6 and the result is 0x7b.
        const std::uint8_t s = q ^ rotl8(q, 1) ^ rotl8(q, 2) ^ rotl8(q, 3) ^ rotl8(q, 4) ^ 0x63;
        t.sbox[p] = s;
    } while (p != 1);
    // Zero has no inverse and the walk never reaches it, so its entry is set by hand.
    t.sbox[0] = 0x63;
    for (int x = 0; x < 256; ++x) t.inverseSbox[t.sbox[x]] = static_cast<std::uint8_t>(x);

    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        // One entry combines SubBytes with a MixColumns column: for x = 0, s is 0x63 and e is
        // 0xc66363a5. The other three tables hold the same word rotated by 8, 16 and 24 bits,
        // which saves rotating at run time.
        const std::uint32_t e = word(gmul(s, 2), s, s, gmul(s, 3));
        const std::uint8_t i = t.inverseSbox[x];
        // The decryption counterpart: the inverse S-box followed by the InvMixColumns factors.
        const std::uint32_t d = word(gmul(i, 14), gmul(i, 9), gmul(i, 13), gmul(i, 11));
        for (int k = 0; k < 4; ++k) {
            t.te[k][x] = k ? ror32(e, 8 * k) : e;
            t.td[k][x] = k ? ror32(d, 8 * k) : d;
        }
    }
    return t;
}

alignas(64) constexpr Tables kTables = makeTables();

constexpr const auto& S = kTables.sbox;
constexpr const auto& Si = kTables.inverseSbox;
constexpr const auto& Te0 = kTables.te[0];
constexpr const auto& Te1 = kTables.te[1];
constexpr const auto& Te2 = kTables.te[2];
constexpr const auto& Te3 = kTables.te[3];
constexpr const auto& Td0 = kTables.td[0];
constexpr const auto& Td1 = kTables.td[1];
constexpr const auto& Td2 = kTables.td[2];
constexpr const auto& Td3 = kTables.td[3];

// Spot checks on the generated tables: a slip in the arithmetic that changes these entries stops
// the build.
static_assert(S[0x00] == 0x63 && S[0x53] == 0xed && S[0xff] == 0x16, "S-box (FIPS-197 figure 7)");
static_assert(Si[0x63] == 0x00 && Si[0xed] == 0x53, "inverse S-box");

// Every block routine is inlined into its loop so that the state stays in registers.
#define AES_INLINE inline __attribute__((always_inline))

// Round keys and state are big-endian words.
AES_INLINE std::uint32_t bigEndian(std::uint32_t w) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return __builtin_bswap32(w);
#else
    return w;
#endif
}

AES_INLINE std::uint32_t load32(const std::uint8_t* p) {
    std::uint32_t w;
    // memcpy lets callers pass buffers of any alignment.
    std::memcpy(&w, p, 4);
    return bigEndian(w);
}

AES_INLINE void store32(std::uint8_t* p, std::uint32_t w) {
    w = bigEndian(w);
    std::memcpy(p, &w, 4);
}

// b0 to b3 pick bytes from the top down, matching word().
AES_INLINE std::uint32_t b0(std::uint32_t w) {
    return w >> 24;
}
AES_INLINE std::uint32_t b1(std::uint32_t w) {
    return (w >> 16) & 0xff;
}
AES_INLINE std::uint32_t b2(std::uint32_t w) {
    return (w >> 8) & 0xff;
}
AES_INLINE std::uint32_t b3(std::uint32_t w) {
    return w & 0xff;
}

std::uint32_t subWord(std::uint32_t w) {
    return word(S[b0(w)], S[b1(w)], S[b2(w)], S[b3(w)]);
}

AES_INLINE void encryptWords(std::uint32_t& s0, std::uint32_t& s1, std::uint32_t& s2, std::uint32_t& s3,
                             const aes_key_schedule* ks) {
    const std::uint32_t* rk = ks->rk;
    s0 ^= rk[0], s1 ^= rk[1], s2 ^= rk[2], s3 ^= rk[3];
    for (std::uint32_t r = 1; r < ks->rounds; ++r) {
        rk += 4;
        // Taking each byte from the next column along does the work of ShiftRows. The results wait
        // in t0 to t3 because all four expressions need the old state.
        const std::uint32_t t0 = Te0[b0(s0)] ^ Te1[b1(s1)] ^ Te2[b2(s2)] ^ Te3[b3(s3)] ^ rk[0];
        const std::uint32_t t1 = Te0[b0(s1)] ^ Te1[b1(s2)] ^ Te2[b2(s3)] ^ Te3[b3(s0)] ^ rk[1];
        const std::uint32_t t2 = Te0[b0(s2)] ^ Te1[b1(s3)] ^ Te2[b2(s0)] ^ Te3[b3(s1)] ^ rk[2];
        const std::uint32_t t3 = Te0[b0(s3)] ^ Te1[b1(s0)] ^ Te2[b2(s1)] ^ Te3[b3(s2)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    // The last round has no MixColumns, so it uses the bare S-box. With 10 rounds the loop runs 9
    // times and this step uses rk[40] to rk[43].
    const std::uint32_t t0 = word(S[b0(s0)], S[b1(s1)], S[b2(s2)], S[b3(s3)]) ^ rk[0];
    const std::uint32_t t1 = word(S[b0(s1)], S[b1(s2)], S[b2(s3)], S[b3(s0)]) ^ rk[1];
    const std::uint32_t t2 = word(S[b0(s2)], S[b1(s3)], S[b2(s0)], S[b3(s1)]) ^ rk[2];
    const std::uint32_t t3 = word(S[b0(s3)], S[b1(s0)], S[b2(s1)], S[b3(s2)]) ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
}

AES_INLINE void decryptWords(std::uint32_t& s0, std::uint32_t& s1, std::uint32_t& s2, std::uint32_t& s3,
                             const aes_key_schedule* ks) {
    const std::uint32_t* rk = ks->rk;
    s0 ^= rk[0], s1 ^= rk[1], s2 ^= rk[2], s3 ^= rk[3];
    for (std::uint32_t r = 1; r < ks->rounds; ++r) {
        rk += 4;
        // The columns are taken in the opposite direction to encryption, which undoes ShiftRows.
        // The round key is added after the table's InvMixColumns, so the inner keys must have gone
        // through it too.
        const std::uint32_t t0 = Td0[b0(s0)] ^ Td1[b1(s3)] ^ Td2[b2(s2)] ^ Td3[b3(s1)] ^ rk[0];
        const std::uint32_t t1 = Td0[b0(s1)] ^ Td1[b1(s0)] ^ Td2[b2(s3)] ^ Td3[b3(s2)] ^ rk[1];
        const std::uint32_t t2 = Td0[b0(s2)] ^ Td1[b1(s1)] ^ Td2[b2(s0)] ^ Td3[b3(s3)] ^ rk[2];
        const std::uint32_t t3 = Td0[b0(s3)] ^ Td1[b1(s2)] ^ Td2[b2(s1)] ^ Td3[b3(s0)] ^ rk[3];
        s0 = t0, s1 = t1, s2 = t2, s3 = t3;
    }
    rk += 4;
    const std::uint32_t t0 = word(Si[b0(s0)], Si[b1(s3)], Si[b2(s2)], Si[b3(s1)]) ^ rk[0];
    const std::uint32_t t1 = word(Si[b0(s1)], Si[b1(s0)], Si[b2(s3)], Si[b3(s2)]) ^ rk[1];
    const std::uint32_t t2 = word(Si[b0(s2)], Si[b1(s1)], Si[b2(s0)], Si[b3(s3)]) ^ rk[2];
    const std::uint32_t t3 = word(Si[b0(s3)], Si[b1(s2)], Si[b2(s1)], Si[b3(s0)]) ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
}

} // namespace

// Returns 0, -1 for a null pointer or -2 for an unsupported key size; on failure the schedule
// isn't touched.
extern "C" int aes_setks_encrypt(const uint8_t* key, unsigned keybits, aes_key_schedule* ks) {
    if (!key || !ks) return -1;
    if (keybits != 128 && keybits != 192 && keybits != 256) return -2;

    // A 128-bit key gives 4 key words, 10 rounds and 44 schedule words; a 256-bit key gives 8, 14
    // and 60.
    const unsigned nk = keybits / 32;
    const unsigned rounds = nk + 6;
    const unsigned total = 4 * (rounds + 1);
    std::memset(ks, 0, sizeof *ks);
    ks->rounds = rounds;
    std::uint32_t* w = ks->rk;
    for (unsigned i = 0; i < nk; ++i) w[i] = load32(key + 4 * i);
    std::uint32_t rcon = 0x01;
    for (unsigned i = nk; i < total; ++i) {
        std::uint32_t temp = w[i - 1];
        if (i % nk == 0) {
            // Rotating right by 24 is rotating left by one byte. The round constant goes into the
            // top byte and doubles in the field, so 0x80 is followed by 0x1b.
            temp = subWord(ror32(temp, 24)) ^ (rcon << 24);
            rcon = xtime(static_cast<std::uint8_t>(rcon));
        } else if (nk > 6 && i % nk == 4) {
            // Only 256-bit keys get this extra substitution, halfway through each group of 8
            // words.
            temp = subWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }
    return 0;
}

extern "C" int aes_setks_decrypt(const uint8_t* key, unsigned keybits, aes_key_schedule* ks) {
    if (!ks) return -1;
    aes_key_schedule enc;
    // A null key or a bad size is caught here and its code passed on, before the caller's schedule
    // is written.
    const int result = aes_setks_encrypt(key, keybits, &enc);
    if (result != 0) return result;

    const unsigned rounds = enc.rounds;
    std::memset(ks, 0, sizeof *ks);
    ks->rounds = rounds;
    for (unsigned r = 0; r <= rounds; ++r) {
        for (unsigned j = 0; j < 4; ++j) {
            // The round keys are taken in reverse: with 10 rounds, r = 0 reads words 40 to 43 and
            // r = 10 reads words 0 to 3. These two outer keys stay as they are, since no
            // InvMixColumns separates them from the ends of the cipher.
            const std::uint32_t k = enc.rk[4 * (rounds - r) + j];
            // Td[S[x]] is InvMixColumns of one byte's column: the S-box cancels the table's
            // built-in inverse S-box.
            ks->rk[4 * r + j] =
                (r == 0 || r == rounds) ? k : Td0[S[b0(k)]] ^ Td1[S[b1(k)]] ^ Td2[S[b2(k)]] ^ Td3[S[b3(k)]];
        }
    }
    return 0;
}

extern "C" void aes_ecb_encrypt(const uint8_t in[16], uint8_t out[16], const aes_key_schedule* ks) {
    // The whole block is loaded before anything is stored, so in and out may be the same buffer.
    std::uint32_t s0 = load32(in), s1 = load32(in + 4), s2 = load32(in + 8), s3 = load32(in + 12);
    encryptWords(s0, s1, s2, s3, ks);
    store32(out, s0), store32(out + 4, s1), store32(out + 8, s2), store32(out + 12, s3);
}

extern "C" void aes_ecb_decrypt(const uint8_t in[16], uint8_t out[16], const aes_key_schedule* ks) {
    std::uint32_t s0 = load32(in), s1 = load32(in + 4), s2 = load32(in + 8), s3 = load32(in + 12);
    decryptWords(s0, s1, s2, s3, ks);
    store32(out, s0), store32(out + 4, s1), store32(out + 8, s2), store32(out + 12, s3);
}

extern "C" void aes_cbc_encrypt(const uint8_t* in, uint8_t* out, const uint8_t iv[16], size_t nblocks,
                                const aes_key_schedule* ks) {
    // The state carries the chain: after each block it holds the ciphertext that the next plain
    // block is XORed with. iv isn't updated, so a caller who continues a message must pass the
    // last ciphertext block as the next iv. With nblocks 0 nothing is written.
    std::uint32_t s0 = load32(iv), s1 = load32(iv + 4), s2 = load32(iv + 8), s3 = load32(iv + 12);
    for (size_t i = 0; i < nblocks; ++i, in += 16, out += 16) {
        s0 ^= load32(in), s1 ^= load32(in + 4), s2 ^= load32(in + 8), s3 ^= load32(in + 12);
        encryptWords(s0, s1, s2, s3, ks);
        store32(out, s0), store32(out + 4, s1), store32(out + 8, s2), store32(out + 12, s3);
    }
}

extern "C" void aes_cbc_decrypt(const uint8_t* in, uint8_t* out, const uint8_t iv[16], size_t nblocks,
                                const aes_key_schedule* ks) {
    std::uint32_t c0 = load32(iv), c1 = load32(iv + 4), c2 = load32(iv + 8), c3 = load32(iv + 12);
    for (size_t i = 0; i < nblocks; ++i, in += 16, out += 16) {
        // The ciphertext block is read before its plain text is written: in place works.
        const std::uint32_t n0 = load32(in), n1 = load32(in + 4), n2 = load32(in + 8), n3 = load32(in + 12);
        std::uint32_t s0 = n0, s1 = n1, s2 = n2, s3 = n3;
        decryptWords(s0, s1, s2, s3, ks);
        // c0 to c3 still hold the previous ciphertext block, or the iv for the first one. They may
        // move on to this block's ciphertext only after this XOR.
        store32(out, s0 ^ c0), store32(out + 4, s1 ^ c1), store32(out + 8, s2 ^ c2),
            store32(out + 12, s3 ^ c3);
        c0 = n0, c1 = n1, c2 = n2, c3 = n3;
    }
}
