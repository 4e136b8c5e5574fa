#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pel::common {

// Hashing and symmetric encryption, and the encrypted files of the site manager.
//
// Texts hold one byte per character. A byte array in this class's own form is the
// bytes followed by one byte 0 (see StringToByteArray).
//
// Encrypted file: the RC4 cipher text of the plain text (same length), then one
// byte 0x00; no header, no salt. The key is the 40-bit RC4 key derived from the MD5
// value of the pass phrase (pel::settings::kFilePassPhrase), 11 zero bytes of salt
// appended, so that files of the earlier releases stay readable.
//
//     clsCryptoAPI crypto;
//     crypto.CryptFile("site.txt", "site.pmc");      // true when written
//     std::string text = crypto.DeCryptFile("site.pmc"); // empty on failure
//
// Failures show a fixed English message box (OK button) and give false.
class clsCryptoAPI {
public:
    using ByteArray = std::vector<std::uint8_t>;

    // Hash choices of Encrypt and Decrypt.
    static constexpr int kHashMD5 = 1, kHashMD4 = 2, kHashMD2 = 3, kHashSHA1 = 4;
    // Cipher choices of Encrypt and Decrypt (triple DES: Enhanced provider only).
    static constexpr int kCipherRC4 = 1, kCipherRC2 = 2, kCipherDES = 3, kCipher3DES = 4, kCipher3DES112 = 5;

    clsCryptoAPI();
    ~clsCryptoAPI();
    clsCryptoAPI(const clsCryptoAPI&) = delete;
    clsCryptoAPI& operator=(const clsCryptoAPI&) = delete;

    // The input text becomes the characters of all bytes but the last, trailing blanks removed.
    void InputData(const ByteArray& arData);
    // A copy of the result of the last Encrypt or Decrypt: its bytes, then one byte 0.
    ByteArray OutputData() const;

    // Use the Enhanced provider (longer keys, triple DES) instead of the Base provider.
    bool EnhancedProvider() const { return enhancedProvider_; }
    void EnhancedProvider(bool bValue) { enhancedProvider_ = bValue; }

    // Sets the password from an array in this class's form and erases the caller's
    // array. An array of fewer than two bytes sets the default password when
    // UseDefaultPWD is true, and no password otherwise.
    void Password(ByteArray& arPWord);
    void Password(ByteArray&& arPWord);
    ByteArray Password() const;

    // Fall back to the default password (a setting of the installation) when no
    // password is set. True at creation.
    bool UseDefaultPWD() const { return useDefaultPwd_; }
    void UseDefaultPWD(bool bValue) { useDefaultPwd_ = bValue; }

    // The text of all bytes but the last, trailing blanks removed.
    std::string ByteArrayToString(const ByteArray& arData) const;
    // Two upper-case hexadecimal digits per byte.
    std::string ConvertByteToHex(const ByteArray& arData) const;
    // The characters written as two hexadecimal digits each; a text of odd length or
    // with other characters shows "Data corrupted" and gives the empty text.
    std::string ConvertStringFromHex(const std::string& sHex) const;
    // Two upper-case hexadecimal digits per character.
    std::string ConvertStringToHex(const std::string& sText) const;
    // The hash value (hash choice 1 to 4) of `sText`, optionally with the password
    // text in front, as characters or as hexadecimal. Empty on failure.
    std::string CreateHash(const std::string& sText, int nHash = kHashMD5, bool bWithPassword = false,
                           bool bAsHex = false);
    // `lLength` random bytes from the system's generator, as characters.
    std::string CreateRandom(int lLength) const;
    // `lLength` random letters and digits.
    std::string CreateSaltValue(int lLength) const;
    // Decrypts the input text into the output bytes.
    bool Decrypt(int nHash, int nCipher);
    // Encrypts the input text into the output bytes.
    bool Encrypt(int nHash, int nCipher);
    // The bytes of the text followed by one byte 0.
    ByteArray StringToByteArray(const std::string& sText) const;
    // A random whole number from lLow to lHigh (either order).
    long Rnd2(long lLow, long lHigh) const;
    // MD5 and RC4 encryption of a text with the given password: the cipher text,
    // as long as the text. The object's own password is left as it was.
    std::string CryptString(const std::string& sText, const std::string& sPassword);
    // The reverse of CryptString.
    std::string DeCryptString(const std::string& sText, const std::string& sPassword);

    // Encrypts the file `sSourcePath` (its trailing blanks dropped) into
    // `sDestPath` with the file pass phrase. False, writing nothing, when the
    // source is missing or empty or encryption fails. The destination is replaced
    // atomically and gets mode 0600.
    bool CryptFile(const std::string& sSourcePath, const std::string& sDestPath);
    // The decrypted text of an encrypted file, trailing blanks removed; the empty
    // text on failure.
    std::string DeCryptFile(const std::string& sPath);

    // The same formats in memory. CryptText gives the bytes that CryptFile writes
    // for a file holding `sPlain` (empty for an empty text or on failure);
    // DeCryptText the text that DeCryptFile reads from such bytes (empty on failure).
    std::string CryptText(const std::string& sPlain);
    std::string DeCryptText(const std::string& sSealed);

private:
    bool run(bool encrypt, int nHash, int nCipher);
    std::string runString(bool encrypt, const std::string& sText, const std::string& sPassword);
    bool acquireProvider();
    void releaseProvider();
    std::string passwordText() const;
    ByteArray defaultPassword() const;

    std::string input_;
    ByteArray output_;
    ByteArray password_{0};
    bool enhancedProvider_ = false;
    bool useDefaultPwd_ = true;
    bool providerAcquired_ = false;
    std::string randomDefault_; // the default password when the setting is empty
};

} // namespace pel::common
