#pragma once

#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pel::platform {

// Error numbers, as the classic crypto interface reports them. A failed call
// returns an Error whose code() is one of them and whose message() says it in words.
constexpr std::uint32_t ERROR_MORE_DATA = 234;              // output buffer too small
constexpr std::uint32_t NTE_BAD_LEN = 0x80090004;           // cipher text of a wrong length
constexpr std::uint32_t NTE_BAD_DATA = 0x80090005;          // bad padding
constexpr std::uint32_t NTE_BAD_ALGID = 0x80090008;         // algorithm not offered
constexpr std::uint32_t NTE_PROVIDER_DLL_FAIL = 0x8009001D; // the crypto library cannot be used
constexpr std::uint32_t NTE_FAIL = 0x80090020;              // internal failure

enum class HashAlgorithm { MD5, MD4, MD2, SHA1 };

// Block ciphers run in CBC mode with a zero IV and PKCS#5 padding; RC4 is a stream.
enum class CipherAlgorithm { RC4, RC2, DES, TripleDES, TripleDES112 };

// The two classic software providers: they differ in the ciphers they offer and in
// the length of the keys they derive.
enum class CryptoProviderKind { Base, Enhanced };

// The length of a hash value in bytes.
std::size_t hashLength(HashAlgorithm algorithm);

// Whether the provider kind offers the cipher (the Base provider has no triple DES).
bool providerSupports(CryptoProviderKind kind, CipherAlgorithm cipher);

// Makes sure the algorithms can be used (libcrypto with its legacy provider for
// RC4, RC2, DES and MD4). An Error when they cannot.
Result<void> acquireCrypto();

// The hash value of `data`. The caller wipes it when it is a secret.
Result<std::string> computeHash(HashAlgorithm algorithm, std::string_view data);

// A session key derived from a hash value.
struct DerivedKey {
    CipherAlgorithm cipher = CipherAlgorithm::RC4;
    std::string key;       // the bytes the cipher runs with, salt included
    int effectiveBits = 0; // RC2 only: the effective key length
    void wipe();           // overwrites the key bytes
};

// Derives a key as the classic providers do with no flags: the first bytes of the
// hash value, as many as the provider's default key length for the cipher. A 40-bit
// key (RC4 and RC2 of the Base provider) is followed by 11 zero bytes of salt, so
// the cipher runs with 16 bytes. Triple DES keys, being longer than the hash, are
// taken from the ipad/opad expansion of the value.
// The key is written into the caller's `key` (wiped first, and left wiped on an
// Error) rather than returned, so that its bytes live in one place the caller
// wipes and no moved-from copy is left behind.
Result<void> deriveKey(CryptoProviderKind kind, CipherAlgorithm cipher, HashAlgorithm hash, std::string_view hashValue,
                       DerivedKey& key);

// The length of `plainLength` bytes once encrypted with `key`'s cipher: block
// ciphers pad to a whole number of blocks, with at least one byte of padding.
std::size_t encryptedLength(const DerivedKey& key, std::size_t plainLength);

// Encrypts `data` in place as one final piece. A block cipher pads it to a whole
// number of blocks; when the result would not fit in `bufferLength` bytes
// (encryptedLength() says how many it needs) the call fails with
// ERROR_MORE_DATA and leaves `data` unchanged.
Result<void> encryptData(const DerivedKey& key, std::string& data, std::size_t bufferLength);

// Decrypts `data` in place as one final piece and removes a block cipher's padding.
Result<void> decryptData(const DerivedKey& key, std::string& data);

// `count` random bytes from the system's generator.
Result<std::string> randomBytes(std::size_t count);

// Overwrites a secret before its memory is given back.
void wipeSecret(std::string& secret);

} // namespace pel::platform
