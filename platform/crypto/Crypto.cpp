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

// An Error carrying `code`, with its meaning in words.
Error cryptoError(std::uint32_t code)
{
    static const struct {
        std::uint32_t code;
        const char* text;
    } kTexts[] = {
        {ERROR_MORE_DATA, "the output buffer is too small"},
        {NTE_BAD_LEN, "the data has a wrong length"},
        {NTE_BAD_DATA, "the data is bad"},
        {NTE_BAD_ALGID, "the algorithm is not offered"},
        {NTE_PROVIDER_DLL_FAIL, "the crypto library cannot be used"},
        {NTE_FAIL, "internal failure of the crypto library"},
    };
    for (const auto& t : kTexts)
        if (t.code == code)
            return Error{t.text, code};
    return Error{"crypto error", code};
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
Result<void> runCipher(const DerivedKey& key, bool encrypt, const std::string& data, std::string& out)
{
    if (Result<void> ready = acquireCrypto(); !ready)
        return ready;
    std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(
        EVP_CIPHER_fetch(library().context, cipherName(key.cipher), nullptr));
    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!cipher || !ctx)
        return cryptoError(NTE_BAD_ALGID);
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
                               nullptr))
        return cryptoError(NTE_FAIL);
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
        return cryptoError(NTE_BAD_DATA);
    }
    out.resize(static_cast<std::size_t>(written + last));
    return {};
}

bool isBlockCipher(CipherAlgorithm cipher)
{
    return cipher != CipherAlgorithm::RC4;
}

bool isTripleDes(CipherAlgorithm cipher)
{
    return cipher == CipherAlgorithm::TripleDES || cipher == CipherAlgorithm::TripleDES112;
}

// Each of two 64-byte buffers (0x36 and 0x5C) is XORed with the hash value and
// hashed again; the two results, joined, give the key bytes of triple DES.
Result<std::string> tripleDesKeyMaterial(HashAlgorithm hash, std::string_view hashValue)
{
    std::string first(64, '\x36');
    std::string second(64, '\x5C');
    for (std::size_t i = 0; i < hashValue.size() && i < 64; ++i) {
        first[i] = static_cast<char>(first[i] ^ hashValue[i]);
        second[i] = static_cast<char>(second[i] ^ hashValue[i]);
    }
    Result<std::string> h1 = computeHash(hash, first);
    wipeSecret(first);
    if (!h1) {
        wipeSecret(second);
        return h1;
    }
    Result<std::string> h2 = computeHash(hash, second);
    wipeSecret(second);
    if (!h2) {
        wipeSecret(*h1);
        return h2;
    }
    std::string joined = *h1 + *h2;
    wipeSecret(*h1);
    wipeSecret(*h2);
    return joined;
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

Result<void> acquireCrypto()
{
    if (!library().ready)
        return cryptoError(NTE_PROVIDER_DLL_FAIL);
    return {};
}

Result<std::string> computeHash(HashAlgorithm algorithm, std::string_view data)
{
    if (algorithm == HashAlgorithm::MD2)
        return detail::md2(data);
    if (Result<void> ready = acquireCrypto(); !ready)
        return ready.error();
    std::unique_ptr<EVP_MD, CipherDeleter> md(EVP_MD_fetch(library().context, digestName(algorithm), nullptr));
    if (!md)
        return cryptoError(NTE_BAD_ALGID);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(data.data(), data.size(), digest, &length, md.get(), nullptr))
        return cryptoError(NTE_FAIL);
    std::string value(reinterpret_cast<const char*>(digest), length);
    OPENSSL_cleanse(digest, sizeof digest);
    return value;
}

void DerivedKey::wipe()
{
    wipeSecret(key);
    key.clear();
}

Result<void> deriveKey(CryptoProviderKind kind, CipherAlgorithm cipher, HashAlgorithm hash, std::string_view hashValue,
                       DerivedKey& key)
{
    key.wipe();
    if (!providerSupports(kind, cipher))
        return cryptoError(NTE_BAD_ALGID);
    key.cipher = cipher;
    const std::size_t length = keyLength(kind, cipher);
    if (isTripleDes(cipher)) {
        Result<std::string> material = tripleDesKeyMaterial(hash, hashValue);
        if (!material)
            return material.error();
        key.key = material->substr(0, length);
        wipeSecret(*material);
    } else {
        key.key = std::string(hashValue.substr(0, length));
    }
    if (key.key.size() < length) {
        key.wipe();
        return cryptoError(NTE_BAD_LEN);
    }
    if (length == 5)
        key.key.append(11, '\0'); // the salt of a 40-bit key
    // RC2 expands its key table with the key's own length, salt left out: 40 bits
    // for the Base provider, 128 for the Enhanced one.
    key.effectiveBits = static_cast<int>(length * 8);
    return {};
}

std::size_t encryptedLength(const DerivedKey& key, std::size_t plainLength)
{
    return isBlockCipher(key.cipher) ? (plainLength / 8 + 1) * 8 : plainLength;
}

Result<void> encryptData(const DerivedKey& key, std::string& data, std::size_t bufferLength)
{
    if (encryptedLength(key, data.size()) > bufferLength)
        return cryptoError(ERROR_MORE_DATA);
    std::string out;
    if (Result<void> ran = runCipher(key, true, data, out); !ran)
        return ran;
    wipeSecret(data);
    data.swap(out);
    return {};
}

Result<void> decryptData(const DerivedKey& key, std::string& data)
{
    if (isBlockCipher(key.cipher) && data.size() % 8 != 0)
        return cryptoError(NTE_BAD_LEN);
    std::string out;
    if (Result<void> ran = runCipher(key, false, data, out); !ran)
        return ran;
    data.swap(out);
    return {};
}

Result<std::string> randomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    if (count == 0)
        return bytes;
    if (!acquireCrypto()
        || RAND_bytes_ex(library().context, reinterpret_cast<unsigned char*>(bytes.data()), count, 0) != 1)
        return cryptoError(NTE_FAIL);
    return bytes;
}

void wipeSecret(std::string& secret)
{
    if (!secret.empty())
        OPENSSL_cleanse(secret.data(), secret.size());
}

} // namespace pel::platform
