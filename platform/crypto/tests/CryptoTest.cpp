#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>

using namespace pel::platform;

namespace {

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

struct HashCase {
    HashAlgorithm algorithm;
    std::string input;
    std::string expected;
};

TEST(HashAlgorithms, KnownAnswers)
{
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    const HashCase cases[] = {
        {HashAlgorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {HashAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {HashAlgorithm::MD5, fox, "9e107d9d372bb6826bd81d3542a419d6"},
        {HashAlgorithm::MD4, "", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {HashAlgorithm::MD4, "abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {HashAlgorithm::MD2, "", "8350e5a3e24c153df2275c9f80692773"},
        {HashAlgorithm::MD2, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
        {HashAlgorithm::MD2, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
        {HashAlgorithm::MD2, "abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b"},
        {HashAlgorithm::MD2, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
        {HashAlgorithm::MD2, // five whole blocks: the padding is a block of its own
         "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "d5976f79d83d3a0dc9806c3c66f3efd8"},
        {HashAlgorithm::SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {HashAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    };
    for (const HashCase& c : cases) {
        const auto value = computeHash(c.algorithm, c.input);
        ASSERT_TRUE(value) << c.input;
        EXPECT_EQ(hex(*value), c.expected) << "input \"" << c.input << "\"";
        EXPECT_EQ(value->size(), hashLength(c.algorithm));
    }
}

DerivedKey fileKey(const std::string& passPhrase)
{
    const auto md5 = computeHash(HashAlgorithm::MD5, passPhrase);
    EXPECT_TRUE(md5);
    DerivedKey key;
    EXPECT_TRUE(md5 && deriveKey(CryptoProviderKind::Base, CipherAlgorithm::RC4, HashAlgorithm::MD5, *md5, key));
    return key;
}

TEST(Rc4FileKey, FortyBitKeyOfThePassPhraseGivesTheKnownCipherText)
{
    const DerivedKey key = fileKey("qz8wpl3vx0cn,ur5yb7ea");
    const auto md5 = computeHash(HashAlgorithm::MD5, "qz8wpl3vx0cn,ur5yb7ea");
    ASSERT_TRUE(md5);
    EXPECT_EQ(key.key, md5->substr(0, 5) + std::string(11, '\0'));

    const std::string plain = "The quick brown fox jumps over the lazy dog";
    std::string data = plain;
    ASSERT_TRUE(encryptData(key, data, 2 * data.size()));
    EXPECT_EQ(data.size(), 43u);
    EXPECT_EQ(hex(data).substr(0, 32), "3a6c5327a06c3fa7f042a4d91ca015f9");

    ASSERT_TRUE(decryptData(key, data));
    EXPECT_EQ(data, plain);
}

struct DeriveCase {
    CryptoProviderKind kind;
    CipherAlgorithm cipher;
    std::size_t keyBytes;
    std::size_t fromHash; // leading bytes copied from the hash value (0: expanded)
};

TEST(KeyDerivation, KeyLengthsFollowTheProvider)
{
    using K = CryptoProviderKind;
    using C = CipherAlgorithm;
    const DeriveCase cases[] = {
        {K::Base, C::RC4, 16, 5},
        {K::Base, C::RC2, 16, 5},
        {K::Base, C::DES, 8, 8},
        {K::Enhanced, C::RC4, 16, 16},
        {K::Enhanced, C::RC2, 16, 16},
        {K::Enhanced, C::DES, 8, 8},
        {K::Enhanced, C::TripleDES112, 16, 0},
        {K::Enhanced, C::TripleDES, 24, 0},
    };
    const auto hashed = computeHash(HashAlgorithm::SHA1, "password");
    ASSERT_TRUE(hashed);
    const std::string& sha1 = *hashed;
    for (const DeriveCase& c : cases) {
        DerivedKey key;
        ASSERT_TRUE(deriveKey(c.kind, c.cipher, HashAlgorithm::SHA1, sha1, key));
        EXPECT_EQ(key.key.size(), c.keyBytes);
        if (c.cipher == CipherAlgorithm::RC2) { // the key's own bits, salt left out
            EXPECT_EQ(key.effectiveBits, c.kind == K::Base ? 40 : 128);
        }
        if (c.fromHash) {
            EXPECT_EQ(key.key.substr(0, c.fromHash), sha1.substr(0, c.fromHash));
            EXPECT_EQ(key.key.substr(c.fromHash), std::string(c.keyBytes - c.fromHash, '\0')); // salt
        } else {
            EXPECT_NE(key.key.substr(0, 16), sha1.substr(0, 16));
        }
    }
}

TEST(KeyDerivation, BaseProviderRefusesTripleDes)
{
    std::string md5(16, 'x');
    for (CipherAlgorithm cipher : {CipherAlgorithm::TripleDES, CipherAlgorithm::TripleDES112}) {
        DerivedKey key;
        const auto derived = deriveKey(CryptoProviderKind::Base, cipher, HashAlgorithm::MD5, md5, key);
        ASSERT_FALSE(derived);
        EXPECT_EQ(derived.error().code(), NTE_BAD_ALGID);
        EXPECT_FALSE(derived.message().empty());
    }
}

std::string unhex(const std::string& digits)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

struct BlockCase {
    CipherAlgorithm cipher;
    std::string key;
    int effectiveBits;
    std::string plain;
    std::string firstBlock; // CBC with a zero IV: the first block is the plain cipher's
};

TEST(BlockCipherRuns, KnownAnswersOfTheCiphers)
{
    const std::string rc2Key = "88bca90e90875a7f0f79c384627bafb2";
    const std::string desKey = "133457799bbcdff1";
    const BlockCase cases[] = {
        {CipherAlgorithm::RC2, "0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
        {CipherAlgorithm::RC2, rc2Key, 64, "0000000000000000", "1a807d272bbe5db1"},
        {CipherAlgorithm::RC2, rc2Key, 128, "0000000000000000", "2269552ab0f85ca6"},
        {CipherAlgorithm::DES, desKey, 64, "0123456789abcdef", "85e813540f0ab405"},
        // Three equal DES keys make triple DES a single DES.
        {CipherAlgorithm::TripleDES, desKey + desKey + desKey, 192, "0123456789abcdef", "85e813540f0ab405"},
    };
    for (const BlockCase& c : cases) {
        DerivedKey key;
        key.cipher = c.cipher;
        key.key = unhex(c.key);
        key.effectiveBits = c.effectiveBits;
        std::string data = unhex(c.plain);
        ASSERT_TRUE(encryptData(key, data, 16));
        ASSERT_EQ(data.size(), 16u); // the block and a block of padding
        EXPECT_EQ(hex(data.substr(0, 8)), c.firstBlock) << c.key << " / " << c.effectiveBits;
    }
}

TEST(BlockCipherRuns, PadToWholeBlocksAndRoundTrip)
{
    const auto md5 = computeHash(HashAlgorithm::MD5, "secret");
    ASSERT_TRUE(md5);
    for (CipherAlgorithm cipher :
         {CipherAlgorithm::RC2, CipherAlgorithm::DES, CipherAlgorithm::TripleDES, CipherAlgorithm::TripleDES112}) {
        DerivedKey key;
        ASSERT_TRUE(deriveKey(CryptoProviderKind::Enhanced, cipher, HashAlgorithm::MD5, *md5, key));
        for (const std::string plain : {"12345678", "a text of twenty-one"}) {
            std::string data = plain;
            ASSERT_TRUE(encryptData(key, data, 2 * data.size())) << static_cast<int>(cipher);
            EXPECT_EQ(data.size(), (plain.size() / 8 + 1) * 8);
            EXPECT_NE(data.substr(0, plain.size()), plain);
            ASSERT_TRUE(decryptData(key, data));
            EXPECT_EQ(data, plain);
        }
    }
}

TEST(BlockCipherRuns, ErrorsAreReported)
{
    const auto md5 = computeHash(HashAlgorithm::MD5, "secret");
    ASSERT_TRUE(md5);
    DerivedKey key;
    ASSERT_TRUE(deriveKey(CryptoProviderKind::Base, CipherAlgorithm::DES, HashAlgorithm::MD5, *md5, key));

    // Four bytes pad to eight, more than a buffer of twice the data.
    std::string shortText = "abcd";
    const auto tooSmall = encryptData(key, shortText, 8 - 1);
    ASSERT_FALSE(tooSmall);
    EXPECT_EQ(tooSmall.error().code(), ERROR_MORE_DATA);
    EXPECT_EQ(encryptedLength(key, shortText.size()), 8u);
    EXPECT_EQ(shortText, "abcd");

    std::string ragged = "seven b";
    const auto badLength = decryptData(key, ragged);
    ASSERT_FALSE(badLength);
    EXPECT_EQ(badLength.error().code(), NTE_BAD_LEN);

    // Cipher text under another key does not end in valid padding.
    std::string data = "plain text";
    ASSERT_TRUE(encryptData(key, data, 2 * data.size()));
    const auto other = computeHash(HashAlgorithm::MD5, "other");
    ASSERT_TRUE(other);
    DerivedKey wrong;
    ASSERT_TRUE(deriveKey(CryptoProviderKind::Base, CipherAlgorithm::DES, HashAlgorithm::MD5, *other, wrong));
    const auto badData = decryptData(wrong, data);
    ASSERT_FALSE(badData);
    EXPECT_EQ(badData.error().code(), NTE_BAD_DATA);
}

TEST(RandomBytes, GivesTheBytesAskedFor)
{
    const auto a = randomBytes(32);
    const auto b = randomBytes(32);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_NE(*a, *b);
}

} // namespace
