// AES block cipher (FIPS-197) in ECB and CBC modes (NIST SP 800-38A) for the encrypted store.
// Callers pass whole 16-byte blocks: the routines add no padding of their own.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Round keys as big-endian readings of four schedule bytes each, then the round count
// (10, 12 or 14). A decryption schedule holds the round keys in reverse order with
// InvMixColumns applied to all but the first and the last (the equivalent inverse cipher).
typedef struct aes_key_schedule {
    uint32_t rk[60];
    uint32_t rounds;
} aes_key_schedule;

// 0 on success; -1 when key or ks is null; -2 when keybits is not 128, 192 or 256.
int aes_setks_encrypt(const uint8_t* key, unsigned keybits, aes_key_schedule* ks);
int aes_setks_decrypt(const uint8_t* key, unsigned keybits, aes_key_schedule* ks);

// One block; in and out may be the same block.
void aes_ecb_encrypt(const uint8_t in[16], uint8_t out[16], const aes_key_schedule* ks);
void aes_ecb_decrypt(const uint8_t in[16], uint8_t out[16], const aes_key_schedule* ks);

// nblocks whole blocks chained from iv, which is not updated. in and out are either the
// same buffer or do not overlap (decryption reads each block before writing it, so it
// also works in place).
void aes_cbc_encrypt(const uint8_t* in, uint8_t* out, const uint8_t iv[16], size_t nblocks,
                     const aes_key_schedule* ks);
void aes_cbc_decrypt(const uint8_t* in, uint8_t* out, const uint8_t iv[16], size_t nblocks,
                     const aes_key_schedule* ks);

#ifdef __cplusplus
}
#endif
