#include "platform/crypto/Crypto.h"

#include "platform/crypto/Md2.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>
#include <mutex>

namespace pel::platform {
namespace {

void setError(std::uint32_t* error, std::uint32_t value)
{
    if (error)
        *error = value;
}

// A library context of our own, with the default and legacy providers loaded, so
// that the legacy algorithms are available without changing what the rest of the
// process gets from libcrypto.
struct Library {
    OSSL_LIB_CTX* context = nullptr;
    bool ready = false;

    Library()
    {
        context = OSSL_LIB_CTX_new();
        if (!context)
            return;
        OSSL_PROVIDER* standard = OSSL_PROVIDER_load(context, "default");
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(context, "legacy");
        ready = standard && legacy;
    }
};

Library& library()
{
    static Library lib; // providers stay loaded for the life of the process
    return lib;
}

const char* digestName(HashAlgorithm algorithm)
{
    switch (algorithm) {
    case HashAlgorithm::MD5: return "MD5";
    case HashAlgorithm::MD4: return "MD4";
    case HashAlgorithm::SHA1: return "SHA1";
    case HashAlgorithm::MD2: break;
    }
    return nullptr;
}

const char* cipherName(CipherAlgorithm cipher)
{
    switch (cipher) {
    case CipherAlgorithm::RC4: return "RC4";
    case CipherAlgorithm::RC2: return "RC2-CBC";
    case CipherAlgorithm::DES: return "DES-CBC";
    case CipherAlgorithm::TripleDES: return "DES-EDE3-CBC";
    case CipherAlgorithm::TripleDES112: return "DES-EDE-CBC";
    }
    return nullptr;
}

// The provider's default key length in bytes, without salt.
std::size_t keyLength(CryptoProviderKind kind, CipherAlgorithm cipher)
{
    switch (cipher) {
    case CipherAlgorithm::RC4:
    case CipherAlgorithm::RC2: return kind == CryptoProviderKind::Base ? 5 : 16;
    case CipherAlgorithm::DES: return 8;
    case CipherAlgorithm::TripleDES112: return 16;
    case CipherAlgorithm::TripleDES: return 24;
    }
    return 0;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
    void operator()(EVP_MD* m) const { EVP_MD_free(m); }
};

// Runs the cipher over `data` as one final piece.
bool runCipher(const DerivedKey& key, bool encrypt, const std::string& data, std::string& out, std::uint32_t* error)
{
    if (!acquireCrypto(error))
        return false;
    std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(
        EVP_CIPHER_fetch(library().context, cipherName(key.cipher), nullptr));
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx) {
        setError(error, NTE_BAD_ALGID);
        return false;
    }
    const int enc = encrypt ? 1 : 0;
    const unsigned char zeroIv[EVP_MAX_IV_LENGTH] = {};
    std::size_t keyLen = key.key.size();
    unsigned int rc2Bits = static_cast<unsigned int>(key.effectiveBits);
    OSSL_PARAM params[3];
    int n = 0;
    params[n++] = OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &keyLen);
    if (key.cipher == CipherAlgorithm::RC2)
        params[n++] = OSSL_PARAM_construct_uint(OSSL_CIPHER_PARAM_RC2_KEYBITS, &rc2Bits);
    params[n] = OSSL_PARAM_construct_end();

    if (!EVP_CipherInit_ex2(ctx.get(), cipher.get(), nullptr, nullptr, enc, nullptr)
        || !EVP_CIPHER_CTX_set_params(ctx.get(), params)
        || !EVP_CipherInit_ex2(ctx.get(), nullptr, reinterpret_cast<const unsigned char*>(key.key.data()), zeroIv, enc,
                               nullptr)) {
        setError(error, NTE_FAIL);
        return false;
    }
    const int block = EVP_CIPHER_CTX_get_block_size(ctx.get());
    out.assign(data.size() + static_cast<std::size_t>(block) + 1, '\0');
    int written = 0;
    int last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (!EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size()))
        || !EVP_CipherFinal_ex(ctx.get(), dst + written, &last)) {
        wipeSecret(out);
        out.clear();
        setError(error, NTE_BAD_DATA);
        return false;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return true;
}

bool isBlockCipher(CipherAlgorithm cipher)
{
    return cipher != CipherAlgorithm::RC4;
}

bool isTripleDes(CipherAlgorithm cipher)
{
    return cipher == CipherAlgorithm::TripleDES || cipher == CipherAlgorithm::TripleDES112;
}

} // namespace

std::size_t hashLength(HashAlgorithm algorithm)
{
    return algorithm == HashAlgorithm::SHA1 ? 20 : 16;
}

bool providerSupports(CryptoProviderKind kind, CipherAlgorithm cipher)
{
    return kind == CryptoProviderKind::Enhanced || !isTripleDes(cipher);
}

bool acquireCrypto(std::uint32_t* error)
{
    if (!library().ready) {
        setError(error, NTE_PROVIDER_DLL_FAIL);
        return false;
    }
    return true;
}

bool computeHash(HashAlgorithm algorithm, std::string_view data, std::string& value, std::uint32_t* error)
{
    if (algorithm == HashAlgorithm::MD2) {
        value = detail::md2(data);
        return true;
    }
    if (!acquireCrypto(error))
        return false;
    std::unique_ptr<EVP_MD, CipherDeleter> md(EVP_MD_fetch(library().context, digestName(algorithm), nullptr));
    if (!md) {
        setError(error, NTE_BAD_ALGID);
        return false;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.data(), data.size(), digest, &length, md.get(), nullptr)) {
        setError(error, NTE_FAIL);
        return false;
    }
    value.assign(reinterpret_cast<const char*>(digest), length);
    OPENSSL_cleanse(digest, sizeof digest);
    return true;
}

void DerivedKey::wipe()
{
    wipeSecret(key);
    key.clear();
}

bool deriveKey(CryptoProviderKind kind, CipherAlgorithm cipher, HashAlgorithm hash, std::string_view hashValue,
               DerivedKey& key, std::uint32_t* error)
{
    key.wipe();
    if (!providerSupports(kind, cipher)) {
        setError(error, NTE_BAD_ALGID);
        return false;
    }
    key.cipher = cipher;
    const std::size_t length = keyLength(kind, cipher);
    if (isTripleDes(cipher)) {
        // Each of two 64-byte buffers (0x36 and 0x5C) is XORed with the hash value
        // and hashed again; the two results, joined, give the key bytes.
        std::string first(64, '\x36');
        std::string second(64, '\x5C');
        for (std::size_t i = 0; i < hashValue.size() && i < 64; ++i) {
            first[i] = static_cast<char>(first[i] ^ hashValue[i]);
            second[i] = static_cast<char>(second[i] ^ hashValue[i]);
        }
        std::string h1, h2;
        const bool ok = computeHash(hash, first, h1, error) && computeHash(hash, second, h2, error);
        wipeSecret(first);
        wipeSecret(second);
        if (!ok)
            return false;
        key.key = (h1 + h2).substr(0, length);
        wipeSecret(h1);
        wipeSecret(h2);
    } else {
        key.key = std::string(hashValue.substr(0, length));
    }
    if (key.key.size() < length) {
        key.wipe();
        setError(error, NTE_BAD_LEN);
        return false;
    }
    if (length == 5)
        key.key.append(11, '\0'); // the salt of a 40-bit key
    // RC2 expands its key table with the key's own length, salt left out: 40 bits
    // for the Base provider, 128 for the Enhanced one.
    key.effectiveBits = static_cast<int>(length * 8);
    return true;
}

bool encryptData(const DerivedKey& key, std::string& data, std::size_t bufferLength, std::size_t* required,
                 std::uint32_t* error)
{
    const std::size_t needed = isBlockCipher(key.cipher) ? (data.size() / 8 + 1) * 8 : data.size();
    if (required)
        *required = needed;
    if (needed > bufferLength) {
        setError(error, ERROR_MORE_DATA);
        return false;
    }
    std::string out;
    if (!runCipher(key, true, data, out, error))
        return false;
    wipeSecret(data);
    data.swap(out);
    return true;
}

bool decryptData(const DerivedKey& key, std::string& data, std::uint32_t* error)
{
    if (isBlockCipher(key.cipher) && data.size() % 8 != 0) {
        setError(error, NTE_BAD_LEN);
        return false;
    }
    std::string out;
    if (!runCipher(key, false, data, out, error))
        return false;
    data.swap(out);
    return true;
}

bool randomBytes(std::size_t count, std::string& bytes, std::uint32_t* error)
{
    bytes.assign(count, '\0');
    if (count == 0)
        return true;
    if (!acquireCrypto(error)
        || RAND_bytes_ex(library().context, reinterpret_cast<unsigned char*>(bytes.data()), count, 0) != 1) {
        setError(error, NTE_FAIL);
        bytes.clear();
        return false;
    }
    return true;
}

void wipeSecret(std::string& secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
}

} // namespace pel::platform
