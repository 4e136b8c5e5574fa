#include "common/crypto/clsCryptoAPI.h"

#include "platform/core/AtomicFile.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/MessageBox.h"

#include "common/settings/InstallSettings.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <stdexcept>
#include <system_error>

namespace pel::common {

using namespace pel::platform;

namespace {

const char* const kCrLf = "\r\n";

// An error number as the classic interface writes it: a signed 32-bit decimal.
std::string errorNumber(std::uint32_t error)
{
    return std::to_string(static_cast<std::int32_t>(error));
}

std::string withoutTrailingBlanks(std::string text)
{
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

void wipe(clsCryptoAPI::ByteArray& bytes)
{
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
}

// Overwrites a secret text when it goes out of scope.
struct SecretGuard {
    std::string& text;
    ~SecretGuard() { wipeSecret(text); }
};

bool mapHash(int nHash, HashAlgorithm& hash)
{
    switch (nHash) {
    case clsCryptoAPI::kHashMD5: hash = HashAlgorithm::MD5; return true;
    case clsCryptoAPI::kHashMD4: hash = HashAlgorithm::MD4; return true;
    case clsCryptoAPI::kHashMD2: hash = HashAlgorithm::MD2; return true;
    case clsCryptoAPI::kHashSHA1: hash = HashAlgorithm::SHA1; return true;
    default: return false;
    }
}

bool mapCipher(int nCipher, CipherAlgorithm& cipher)
{
    switch (nCipher) {
    case clsCryptoAPI::kCipherRC4: cipher = CipherAlgorithm::RC4; return true;
    case clsCryptoAPI::kCipherRC2: cipher = CipherAlgorithm::RC2; return true;
    case clsCryptoAPI::kCipherDES: cipher = CipherAlgorithm::DES; return true;
    case clsCryptoAPI::kCipher3DES: cipher = CipherAlgorithm::TripleDES; return true;
    case clsCryptoAPI::kCipher3DES112: cipher = CipherAlgorithm::TripleDES112; return true;
    default: return false;
    }
}

std::uint64_t randomNumber()
{
    std::uint64_t value = 0;
    if (const Result<std::string> bytes = randomBytes(sizeof value))
        std::memcpy(&value, bytes->data(), sizeof value);
    else
        value = std::random_device{}() * 0x100000000ULL + std::random_device{}();
    return value;
}

// The file operations use the Base provider whatever the object is set to: the
// file format rests on its 40-bit key.
struct BaseProviderScope {
    bool& enhanced;
    bool saved;
    explicit BaseProviderScope(bool& flag)
        : enhanced(flag)
        , saved(flag)
    {
        enhanced = false;
    }
    ~BaseProviderScope() { enhanced = saved; }
};

} // namespace

clsCryptoAPI::clsCryptoAPI()
{
    if (CryptDefaultPassword().empty())
        randomDefault_ = CreateSaltValue(20);
}

clsCryptoAPI::~clsCryptoAPI()
{
    wipeSecret(input_);
    wipe(output_);
    wipe(password_);
    wipeSecret(randomDefault_);
    releaseProvider();
}

void clsCryptoAPI::InputData(const ByteArray& arData)
{
    wipeSecret(input_);
    input_ = ByteArrayToString(arData);
}

clsCryptoAPI::ByteArray clsCryptoAPI::OutputData() const
{
    return output_;
}

void clsCryptoAPI::Password(ByteArray& arPWord)
{
    wipe(password_);
    password_.assign(1, 0);
    if (arPWord.size() > 1) {
        password_ = arPWord;
        wipe(arPWord);
        arPWord.clear();
    } else if (useDefaultPwd_) {
        password_ = defaultPassword();
    }
}

void clsCryptoAPI::Password(ByteArray&& arPWord)
{
    ByteArray given = std::move(arPWord);
    Password(given);
}

clsCryptoAPI::ByteArray clsCryptoAPI::Password() const
{
    return password_;
}

clsCryptoAPI::ByteArray clsCryptoAPI::defaultPassword() const
{
    const std::string text = randomDefault_.empty() ? CryptDefaultPassword() : randomDefault_;
    return StringToByteArray(text);
}

std::string clsCryptoAPI::passwordText() const
{
    if (password_.size() >= 2)
        return ByteArrayToString(password_);
    if (useDefaultPwd_) {
        ByteArray fallback = defaultPassword();
        std::string text = ByteArrayToString(fallback);
        wipe(fallback);
        return text;
    }
    return {};
}

std::string clsCryptoAPI::ByteArrayToString(const ByteArray& arData) const
{
    if (arData.empty())
        return {};
    std::string text(arData.begin(), arData.end() - 1);
    return withoutTrailingBlanks(std::move(text));
}

clsCryptoAPI::ByteArray clsCryptoAPI::StringToByteArray(const std::string& sText) const
{
    ByteArray bytes(sText.begin(), sText.end());
    bytes.push_back(0);
    return bytes;
}

std::string clsCryptoAPI::ConvertByteToHex(const ByteArray& arData) const
{
    return ConvertStringToHex(std::string(arData.begin(), arData.end()));
}

std::string clsCryptoAPI::ConvertStringToHex(const std::string& sText) const
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(sText.size() * 2);
    for (unsigned char c : sText) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string clsCryptoAPI::ConvertStringFromHex(const std::string& sHex) const
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string text;
    bool corrupted = sHex.size() % 2 != 0;
    for (std::size_t i = 0; !corrupted && i < sHex.size(); i += 2) {
        const int high = digit(sHex[i]);
        const int low = digit(sHex[i + 1]);
        corrupted = high < 0 || low < 0;
        text += static_cast<char>(high * 16 + low);
    }
    if (corrupted) {
        MsgBox("Data string is corrupted.  Cannot be Decrypted.", vbOKOnly + vbExclamation, "Data corrupted");
        return {};
    }
    return text;
}

std::string clsCryptoAPI::CreateHash(const std::string& sText, int nHash, bool bWithPassword, bool bAsHex)
{
    HashAlgorithm hash;
    if (!mapHash(nHash, hash))
        return {};
    std::string data = bWithPassword ? passwordText() + sText : sText;
    SecretGuard guard{data};
    Result<std::string> value = computeHash(hash, data);
    if (!value)
        return {};
    return bAsHex ? ConvertStringToHex(*value) : std::move(value).value();
}

std::string clsCryptoAPI::CreateRandom(int lLength) const
{
    if (lLength <= 0)
        return {};
    Result<std::string> bytes = randomBytes(static_cast<std::size_t>(lLength));
    return bytes ? std::move(bytes).value() : std::string();
}

std::string clsCryptoAPI::CreateSaltValue(int lLength) const
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string salt;
    while (static_cast<int>(salt.size()) < lLength) {
        const Result<std::string> bytes = randomBytes(64);
        if (!bytes)
            return {};
        for (unsigned char b : *bytes) {
            if (b < 248 && static_cast<int>(salt.size()) < lLength) // 248 = 4 * 62: no bias
                salt += alphabet[b % 62];
        }
    }
    return salt;
}

long clsCryptoAPI::Rnd2(long lLow, long lHigh) const
{
    if (lLow > lHigh)
        std::swap(lLow, lHigh);
    const auto span = static_cast<unsigned long long>(lHigh) - static_cast<unsigned long long>(lLow) + 1;
    if (span == 0) // the whole range of long
        return static_cast<long>(randomNumber());
    return static_cast<long>(static_cast<unsigned long long>(lLow) + randomNumber() % span);
}

bool clsCryptoAPI::Encrypt(int nHash, int nCipher)
{
    return run(true, nHash, nCipher);
}

bool clsCryptoAPI::Decrypt(int nHash, int nCipher)
{
    return run(false, nHash, nCipher);
}

bool clsCryptoAPI::acquireProvider()
{
    if (providerAcquired_)
        return true;
    if (const Result<void> acquired = acquireCrypto(); !acquired) {
        MsgBox("Error creating DEFAULT key container - " + errorNumber(acquired.error().code()), vbOKOnly + vbCritical,
               "Cannot access CryptoAPI");
        releaseProvider();
        return false;
    }
    providerAcquired_ = true;
    return true;
}

void clsCryptoAPI::releaseProvider()
{
    providerAcquired_ = false;
}

bool clsCryptoAPI::run(bool encrypt, int nHash, int nCipher)
{
    const std::string errorsTitle = encrypt ? "Encryption Errors" : "Decryption Errors";
    wipe(output_);
    output_.clear();
    try {
        HashAlgorithm hash;
        if (!mapHash(nHash, hash)) {
            MsgBox("This hash selection is not supported.", vbOKOnly + vbExclamation,
                   encrypt ? "Wrong Encrypt Hash Selection" : "Wrong Decrypt Hash Selection");
            releaseProvider();
            return false;
        }
        const CryptoProviderKind kind = enhancedProvider_ ? CryptoProviderKind::Enhanced : CryptoProviderKind::Base;
        CipherAlgorithm cipher;
        if (!mapCipher(nCipher, cipher) || !providerSupports(kind, cipher)) {
            MsgBox(enhancedProvider_ ? "Enhanced provider does not support cipher selected."
                                     : "Default provider does not support Triple DES ciphers.",
                   vbOKOnly + vbExclamation, "Wrong Cipher Selection");
            releaseProvider();
            return false;
        }
        if (!acquireProvider())
            return false;

        std::string password = passwordText();
        std::string hashValue;
        std::string data = input_;
        DerivedKey key;
        SecretGuard g1{password}, g2{hashValue}, g3{data};
        struct KeyGuard {
            DerivedKey& key;
            ~KeyGuard() { key.wipe(); }
        } g4{key};

        if (Result<std::string> hashed = computeHash(hash, password); hashed) {
            hashValue.swap(*hashed);
        } else {
            const std::uint32_t error = hashed.error().code();
            const char* step = error == NTE_BAD_ALGID ? " during CryptCreateHash!" : " during CryptHashData!";
            MsgBox("Error: " + errorNumber(error) + step, vbOKOnly + vbExclamation, errorsTitle);
            return false;
        }
        if (const Result<void> derived = deriveKey(kind, cipher, hash, hashValue, key); !derived) {
            MsgBox("Error: " + errorNumber(derived.error().code()) + " during CryptDeriveKey!",
                   vbOKOnly + vbExclamation, errorsTitle);
            return false;
        }
        if (encrypt) {
            const std::size_t bufferLength = 2 * data.size();
            const std::size_t required = encryptedLength(key, data.size());
            if (const Result<void> sealed = encryptData(key, data, bufferLength); !sealed) {
                const std::uint32_t error = sealed.error().code();
                const std::size_t shown = error == ERROR_MORE_DATA ? required : bufferLength;
                MsgBox("Bytes required:" + std::to_string(shown) + kCrLf + kCrLf + "Error: " + errorNumber(error)
                           + " during CryptEncrypt!",
                       vbOKOnly + vbExclamation, errorsTitle);
                return false;
            }
        } else if (const Result<void> opened = decryptData(key, data); !opened) {
            MsgBox("Error " + errorNumber(opened.error().code()) + " during CryptDecrypt!", vbOKOnly + vbExclamation,
                   errorsTitle);
            return false;
        }
        output_.assign(data.begin(), data.end());
        output_.push_back(0);
        return true;
    } catch (const std::exception& e) {
        const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
        const std::string number = outOfMemory ? "7" : "5";
        const std::string description = outOfMemory ? "Out of memory" : e.what();
        MsgBox("Error: " + number + "  " + description + kCrLf + kCrLf + "A critical error ocurred during the "
                   + (encrypt ? "encryption" : "decryption") + " process.",
               vbOKOnly + vbCritical, encrypt ? "Encryption Error" : "Decryption Errors");
        return false;
    }
}

std::string clsCryptoAPI::CryptString(const std::string& sText, const std::string& sPassword)
{
    return runString(true, sText, sPassword);
}

std::string clsCryptoAPI::DeCryptString(const std::string& sText, const std::string& sPassword)
{
    return runString(false, sText, sPassword);
}

std::string clsCryptoAPI::runString(bool encrypt, const std::string& sText, const std::string& sPassword)
{
    ByteArray saved = password_;
    std::string result;
    try {
        Password(StringToByteArray(sPassword));
        wipeSecret(input_);
        input_ = sText;
        if (run(encrypt, kHashMD5, kCipherRC4))
            result.assign(output_.begin(), output_.end() - 1);
    } catch (const std::exception& e) {
        MsgBox(std::string(encrypt ? "error while crypting: " : "error while decrypting: ") + e.what(),
               vbOKOnly + vbCritical);
    }
    wipe(password_);
    password_ = std::move(saved);
    return result;
}

bool clsCryptoAPI::CryptFile(const std::string& sSourcePath, const std::string& sDestPath)
{
    Result<std::string> read = readWholeFile(sSourcePath);
    if (!read)
        return false;
    std::string content;
    SecretGuard guard{content};
    content.swap(*read);
    if (content.empty())
        return false;
    const std::string sealed = CryptText(content);
    return !sealed.empty() && writeFileAtomically(sDestPath, sealed, 0600, ExistingMode::Replace).ok();
}

std::string clsCryptoAPI::DeCryptFile(const std::string& sPath)
{
    const Result<std::string> read = readWholeFile(sPath);
    return read ? DeCryptText(*read) : std::string();
}

std::string clsCryptoAPI::CryptText(const std::string& sPlain)
{
    if (sPlain.empty())
        return {};
    BaseProviderScope base(enhancedProvider_);
    Password(StringToByteArray(FilePassPhrase()));
    wipeSecret(input_);
    input_ = withoutTrailingBlanks(sPlain);
    if (!Encrypt(kHashMD5, kCipherRC4))
        return {};
    return std::string(output_.begin(), output_.end()); // cipher text and one byte 0
}

std::string clsCryptoAPI::DeCryptText(const std::string& sSealed)
{
    if (sSealed.empty())
        return {};
    BaseProviderScope base(enhancedProvider_);
    Password(StringToByteArray(FilePassPhrase()));
    wipeSecret(input_);
    input_ = sSealed.substr(0, sSealed.size() - 1); // all but the closing byte 0, blanks included
    if (!Decrypt(kHashMD5, kCipherRC4))
        return {};
    std::string plain = ByteArrayToString(output_);
    wipe(output_);
    return plain;
}

} // namespace pel::common
