/*
 * Checks the crypto class from its small parts up to whole files: conversions, encryption, failure
 * boxes, passwords, hashes, random values and then encrypted files. A direct encryption sets the
 * provider and password first, then the input, calls Encrypt or Decrypt and reads OutputData.
 * Where a DialogScript is present it records the message boxes, so a test can demand exactly one
 * box or none. The file tests share a fixture with a temporary folder and compare the bytes on
 * disk with CryptString and CryptText, which ties the three forms of the format together.
 */
#include "common/crypto/clsCryptoAPI.h"
#include "common/settings/AppPath.h"

#include "platform/testdriver/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "testing/TempDir.h"

#include "pel_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using pel::common::clsCryptoAPI;
using namespace pel::platform;
namespace fs = std::filesystem;

namespace {

const std::string kFox = "The quick brown fox jumps over the lazy dog";

// Makes cipher texts and digests readable when a comparison fails. The conversion uses no password
// or input text, so a throwaway object is enough.
std::string hex(const std::string& bytes)
{
    clsCryptoAPI c;
    return c.ConvertStringToHex(bytes);
}

// --- byte arrays and hexadecimal -------------------------------------------------

TEST(CryptoConversions, ByteArraysCarryAClosingZeroAndLoseTrailingBlanks)
{
    clsCryptoAPI c;
    // The closing zero is a counted byte of the array: the empty text gives one byte and "ab"
    // gives three.
    EXPECT_EQ(c.StringToByteArray(""), clsCryptoAPI::ByteArray({0}));
    EXPECT_EQ(c.StringToByteArray("ab"), clsCryptoAPI::ByteArray({'a', 'b', 0}));

    struct Case {
        clsCryptoAPI::ByteArray bytes;
        std::string text;
    };
    // The last byte goes first, whatever its value, and then the blanks at the end. The third case
    // loses its zero, then two blanks, and keeps the blank between the letters.
    const Case cases[] = {
        {{}, ""},
        {{0}, ""},
        {{'a', ' ', 'b', ' ', ' ', 0}, "a b"},
        {{'x', 'y', 'z'}, "xy"},                                 // the last byte is always dropped
        {{0xFF, 0x80, 0x00, 0}, std::string("\xFF\x80\x00", 3)}, // every byte value survives
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.ByteArrayToString(k.bytes), k.text);
}

TEST(CryptoConversions, HexadecimalBothWays)
{
    clsCryptoAPI c;
    // The length 5 keeps the leading zero byte in the string. The blank after \xff ends that
    // escape, which would otherwise take in the A as another hexadecimal digit.
    EXPECT_EQ(c.ConvertStringToHex(std::string("\x00\x0a\xff A", 5)), "000AFF2041");
    EXPECT_EQ(c.ConvertByteToHex({0x01, 0xab}), "01AB");
    // Reading accepts both letter cases, while writing gives upper case.
    EXPECT_EQ(c.ConvertStringFromHex("000aFF2041"), std::string("\x00\x0a\xff A", 5));

    // "ABC" fails by its odd length, "0G" by a character that is no hexadecimal digit. The script
    // is made inside the loop, so its count of boxes starts at zero for each text.
    for (const std::string bad : {"ABC", "0G"}) {
        DialogScript script;
        EXPECT_EQ(c.ConvertStringFromHex(bad), "");
        ASSERT_EQ(script.messageBoxes().size(), 1u) << bad;
        EXPECT_EQ(script.messageBoxes()[0].prompt, "Data string is corrupted.  Cannot be Decrypted.");
        EXPECT_EQ(script.messageBoxes()[0].title, "Data corrupted");
    }
}

// --- encryption -------------------------------------------------------------------

TEST(CryptoEncrypt, PassPhraseWithMd5AndRc4GivesTheKnownCipherText)
{
    // Nothing random enters here: password, text, hash and cipher settle every byte. If this value
    // changes, files encrypted earlier under the same pass phrase can no longer be read.
    clsCryptoAPI c;
    c.Password(c.StringToByteArray("qz8wpl3vx0cn,ur5yb7ea"));
    c.InputData(c.StringToByteArray(kFox));
    ASSERT_TRUE(c.Encrypt(clsCryptoAPI::kHashMD5, clsCryptoAPI::kCipherRC4));
    const clsCryptoAPI::ByteArray out = c.OutputData();
    // RC4 enciphers byte by byte without padding, so 43 characters give 43 bytes, and the closing
    // zero makes 44.
    ASSERT_EQ(out.size(), 44u);
    EXPECT_EQ(out.back(), 0);
    EXPECT_EQ(hex(std::string(out.begin(), out.begin() + 16)), "3A6C5327A06C3FA7F042A4D91CA015F9");
}

TEST(CryptoEncrypt, EveryHashAndCipherRoundTrips)
{
    const std::string plain = "Site: example, user: someone";
    // The Base provider runs 12 pairs (4 hashes, 3 ciphers), as it has no triple DES; the Enhanced
    // one runs 20 (4 hashes, 5 ciphers).
    for (bool enhanced : {false, true}) {
        for (int hash = 1; hash <= 4; ++hash) {
            for (int cipher = 1; cipher <= (enhanced ? 5 : 3); ++cipher) {
                DialogScript script;
                clsCryptoAPI c;
                c.EnhancedProvider(enhanced);
                c.Password(c.StringToByteArray("pass word"));
                c.InputData(c.StringToByteArray(plain));
                ASSERT_TRUE(c.Encrypt(hash, cipher)) << hash << "/" << cipher;
                const clsCryptoAPI::ByteArray sealed = c.OutputData();
                EXPECT_NE(c.ByteArrayToString(sealed), plain);

                // A second object decrypts, so no state left in the first can help. Provider,
                // password, hash and cipher must all agree for the same key to be derived.
                clsCryptoAPI d;
                d.EnhancedProvider(enhanced);
                d.Password(d.StringToByteArray("pass word"));
                // The array goes in just as it came out: InputData drops the closing zero that
                // OutputData carries.
                d.InputData(sealed);
                ASSERT_TRUE(d.Decrypt(hash, cipher)) << hash << "/" << cipher;
                EXPECT_EQ(d.ByteArrayToString(d.OutputData()), plain) << hash << "/" << cipher;
                EXPECT_TRUE(script.messageBoxes().empty());
            }
        }
    }
}

// Password, text, hash and cipher are the same on both sides, so the provider's key length alone
// makes the difference. A text must therefore be decrypted with the provider that encrypted it.
TEST(CryptoEncrypt, LongerKeysOfTheEnhancedProviderGiveOtherCipherText)
{
    clsCryptoAPI base, enhanced;
    enhanced.EnhancedProvider(true);
    for (clsCryptoAPI* c : {&base, &enhanced}) {
        c->Password(c->StringToByteArray("pass word"));
        c->InputData(c->StringToByteArray(kFox));
        ASSERT_TRUE(c->Encrypt(clsCryptoAPI::kHashMD5, clsCryptoAPI::kCipherRC4));
    }
    EXPECT_NE(base.OutputData(), enhanced.OutputData());
}

// One failing call and the box it must show. The name becomes the last part of the test's name, so
// it must be unique and free of blanks and punctuation.
struct MessageCase {
    const char* name;
    bool enhanced;
    bool encrypt;
    int hash;
    int cipher;
    std::string input;
    std::string prompt;
    std::string title;
    int icon;
};

class CryptoMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CryptoMessages, FailureShowsItsBoxAndReturnsFalse)
{
    const MessageCase& m = GetParam();
    DialogScript script;
    clsCryptoAPI c;
    c.EnhancedProvider(m.enhanced);
    // No password is set, so the default applies, and the failure comes from the hash, the cipher
    // or the input length alone.
    c.InputData(c.StringToByteArray(m.input));
    const bool ok = m.encrypt ? c.Encrypt(m.hash, m.cipher) : c.Decrypt(m.hash, m.cipher);
    EXPECT_FALSE(ok);
    // After a failure the output has no bytes at all, not even the closing zero that a result
    // carries.
    EXPECT_TRUE(c.OutputData().empty());
    const auto shown = script.messageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, m.prompt);
    EXPECT_EQ(shown[0].title, m.title);
    EXPECT_EQ(shown[0].icon, m.icon);
    EXPECT_EQ(shown[0].buttons, vbOKOnly);
}

// Hashes 0 and 5 lie just outside the valid 1 to 4, and the box title tells the direction of the
// call. Cipher 4 is valid but needs the Enhanced provider; 9 is no choice at all, yet the Base
// provider answers it with the same text. The last two cases pass both selections and fail later,
// on the length of the input.
INSTANTIATE_TEST_SUITE_P(
    Failures, CryptoMessages,
    ::testing::Values(
        MessageCase{"EncryptHashZero", false, true, 0, 1, "x", "This hash selection is not supported.",
                    "Wrong Encrypt Hash Selection", vbExclamation},
        MessageCase{"DecryptHashFive", false, false, 5, 1, "x", "This hash selection is not supported.",
                    "Wrong Decrypt Hash Selection", vbExclamation},
        MessageCase{"BaseTripleDes", false, true, 1, 4, "x", "Default provider does not support Triple DES ciphers.",
                    "Wrong Cipher Selection", vbExclamation},
        MessageCase{"BaseUnknownCipher", false, true, 1, 9, "x",
                    "Default provider does not support Triple DES ciphers.", "Wrong Cipher Selection", vbExclamation},
        MessageCase{"EnhancedUnknownCipher", true, false, 1, 6, "x",
                    "Enhanced provider does not support cipher selected.", "Wrong Cipher Selection", vbExclamation},
        // Three bytes of DES need a whole block of eight, more than the buffer of six.
        MessageCase{"EncryptBufferTooSmall", false, true, 1, 3, "abc",
                    "Bytes required:8\r\n\r\nError: 234 during CryptEncrypt!", "Encryption Errors", vbExclamation},
        // Seven bytes are no whole number of DES blocks.
        MessageCase{"DecryptRaggedBlock", false, false, 1, 3, "1234567", "Error -2146893820 during CryptDecrypt!",
                    "Decryption Errors", vbExclamation}),
    [](const auto& info) { return std::string(info.param.name); });

// --- passwords --------------------------------------------------------------------

TEST(CryptoPassword, GivenArrayIsTakenAndErased)
{
    clsCryptoAPI c;
    clsCryptoAPI::ByteArray given = c.StringToByteArray("secret");
    // A named array picks the overload that takes a reference and erases the caller's bytes. It
    // ends with size 0, not with a lone closing zero.
    c.Password(given);
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(c.Password(), c.StringToByteArray("secret"));
}

TEST(CryptoPassword, ShortArrayFallsBackToTheDefaultOnlyWhenAllowed)
{
    clsCryptoAPI withDefault;
    // A single byte can only be the closing one, so the array stands for no password whatever its
    // value: 0 here, 'x' below.
    withDefault.Password(clsCryptoAPI::ByteArray{0});
    EXPECT_EQ(withDefault.Password(), withDefault.StringToByteArray(pel::settings::kCryptDefaultPassword));

    clsCryptoAPI without;
    // Set before the short array arrives, because this switch decides what Password makes of it.
    without.UseDefaultPWD(false);
    without.Password(clsCryptoAPI::ByteArray{'x'});
    EXPECT_EQ(without.Password(), clsCryptoAPI::ByteArray{0});
}

TEST(CryptoPassword, NoPasswordEncryptsUnderTheDefaultOrTheEmptyPassword)
{
    auto encrypt = [](clsCryptoAPI& c) {
        c.InputData(c.StringToByteArray(kFox));
        EXPECT_TRUE(c.Encrypt(clsCryptoAPI::kHashMD5, clsCryptoAPI::kCipherRC4));
        return c.OutputData();
    };
    // Password is not called on unset and noDefault, so the fallback also has to work when the
    // encryption itself runs.
    clsCryptoAPI unset, explicitDefault, noDefault, explicitEmpty;
    explicitDefault.Password(explicitDefault.StringToByteArray(pel::settings::kCryptDefaultPassword));
    noDefault.UseDefaultPWD(false);
    EXPECT_EQ(encrypt(unset), encrypt(explicitDefault));
    EXPECT_NE(encrypt(unset), encrypt(noDefault));
    // An empty password given to CryptString falls back as well, since this object still has
    // UseDefaultPWD true from its creation.
    EXPECT_EQ(explicitEmpty.CryptString(kFox, ""),
              explicitEmpty.CryptString(kFox, pel::settings::kCryptDefaultPassword));
}

// --- strings and hashes -----------------------------------------------------------

TEST(CryptoStrings, CryptStringRoundTripsAndLeavesThePasswordAlone)
{
    clsCryptoAPI c;
    c.Password(c.StringToByteArray("mine"));
    // The array keeps the zero byte inside the text, where a plain C string would end. sizeof also
    // counts the literal's own closing zero, hence the minus one.
    constexpr char kPlain[] = "bytes \x00\xff and blanks  ";
    const std::string plain(kPlain, sizeof kPlain - 1);
    const std::string sealed = c.CryptString(plain, "other");
    EXPECT_EQ(sealed.size(), plain.size());
    EXPECT_NE(sealed, plain);
    // The two blanks at the end come back as well: unlike the file functions, this pair does not
    // trim.
    EXPECT_EQ(c.DeCryptString(sealed, "other"), plain);
    // RC4 carries no check value, so a wrong password shows only as different text.
    EXPECT_NE(c.DeCryptString(sealed, "wrong"), plain);
    EXPECT_EQ(c.Password(), c.StringToByteArray("mine"));
}

TEST(CryptoStrings, CreateHashOfTextPasswordAndHex)
{
    clsCryptoAPI c;
    EXPECT_EQ(c.CreateHash("abc", clsCryptoAPI::kHashMD5, false, true), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(hex(c.CreateHash("abc", clsCryptoAPI::kHashSHA1)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    c.Password(c.StringToByteArray("ab"));
    // The password goes in front of the text: "ab" and "c" are hashed as "abc" and give the first
    // value again.
    EXPECT_EQ(c.CreateHash("c", clsCryptoAPI::kHashMD5, true, true), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(c.CreateHash("abc", 7), "");
}

TEST(CryptoStrings, RandomValuesHaveTheirShape)
{
    clsCryptoAPI c;
    EXPECT_EQ(c.CreateRandom(24).size(), 24u);
    EXPECT_EQ(c.CreateRandom(0), "");
    const std::string salt = c.CreateSaltValue(200);
    ASSERT_EQ(salt.size(), 200u);
    EXPECT_EQ(salt.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
    // The bounds are given high first, as either order is allowed. If the draws are even, 400 of
    // them from five values miss a given end with a chance of 0.8 to the power of 400, about 10 to
    // the power of -39.
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 400; ++i) {
        const long r = c.Rnd2(7, 3);
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 7);
        sawLow |= r == 3;
        sawHigh |= r == 7;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

// --- files ------------------------------------------------------------------------

class CryptoFiles : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so folder, object and recorded boxes start
    // fresh.
    pel::test::TempDir dir;
    clsCryptoAPI crypto;
    DialogScript script; // no file operation may show a box unasked

    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(CryptoFiles, FileIsTheCipherTextAndOneZeroByte)
{
    const std::string plain = kFox + "\r\nsecond line";
    dir.write("plain.txt", plain);
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("site.pmc")));

    const std::string sealed = dir.read("site.pmc");
    // 43 characters, CR LF and 11 more make 56, and the closing byte 57, which leaves no room for
    // a header or salt.
    ASSERT_EQ(sealed.size(), plain.size() + 1);
    EXPECT_EQ(sealed.back(), '\0');
    EXPECT_EQ(sealed.substr(0, sealed.size() - 1), crypto.CryptString(plain, pel::settings::kFilePassPhrase));
    if (std::string(pel::settings::kFilePassPhrase) == "qz8wpl3vx0cn,ur5yb7ea") { // the installation's default
        // The first 16 plain characters and the key are those of the known cipher text above, so
        // these bytes are too, although the whole text is longer.
        EXPECT_EQ(hex(sealed.substr(0, 16)), "3A6C5327A06C3FA7F042A4D91CA015F9");
    }

    // Same text, same bytes: no salt, no random part. A readable file in the way
    // is replaced by one that only its owner can read.
    dir.write("again.pmc", "an older, longer site file that everybody could read");
    // Mode 0744 at first and 0600 afterwards: the mode of the replaced file must not be carried
    // over.
    fs::permissions(dir / "again.pmc", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("again.pmc")));
    EXPECT_EQ(dir.read("again.pmc"), sealed);
    EXPECT_EQ(fs::status(dir / "again.pmc").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(fs::status(dir / "site.pmc").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(crypto.DeCryptFile(path("site.pmc")), plain);
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(CryptoFiles, TextsInMemoryMatchTheFiles)
{
    const std::string plain = kFox + "\r\nsecond line  ";
    dir.write("plain.txt", plain);
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("site.pmc")));

    const std::string sealed = crypto.CryptText(plain);
    EXPECT_EQ(sealed, dir.read("site.pmc"));
    // The two blanks at the end of the text are gone, just as after a round trip through a file.
    EXPECT_EQ(crypto.DeCryptText(sealed), kFox + "\r\nsecond line");
    // An empty text gives no bytes, not a lone closing zero, in line with CryptFile, which writes
    // nothing for an empty source.
    EXPECT_EQ(crypto.CryptText(""), "");
    EXPECT_EQ(crypto.DeCryptText(""), "");
    EXPECT_TRUE(script.messageBoxes().empty());
}

// Every writer of the suite follows the same rule for links: a site file reached
// through a link is written through it, and a broken link is refused.
TEST_F(CryptoFiles, SiteFileBehindALinkIsWrittenThroughTheLink)
{
    dir.write("plain.txt", kFox);
    dir.write("store/site.pmc", "old");
    fs::create_symlink(dir / "store" / "site.pmc", dir / "site.pmc");
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("site.pmc")));
    // An atomic replacement by rename onto the link's own name would put a plain file in its place
    // and leave the store's file old, so the link has to be resolved first.
    EXPECT_TRUE(fs::is_symlink(dir / "site.pmc"));
    EXPECT_EQ(crypto.DeCryptFile(path("store/site.pmc")), kFox);

    fs::create_symlink(dir / "nowhere.pmc", dir / "broken.pmc");
    EXPECT_FALSE(crypto.CryptFile(path("plain.txt"), path("broken.pmc")));
    // Refusing means both that the missing target is not created and that the broken link stays as
    // it was.
    EXPECT_FALSE(fs::exists(dir / "nowhere.pmc"));
    EXPECT_TRUE(fs::is_symlink(dir / "broken.pmc"));
}

TEST_F(CryptoFiles, InstallationPassPhraseReplacesTheBuiltOne)
{
    dir.write("plain.txt", kFox);
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("built.pmc")));

    pel::test::TempDir programFolder;
    programFolder.write("pel-install.ini", "[Install]\nFilePassPhrase=an installation's own phrase\n");
    // From here on the pass phrase comes from the ini file in this folder. The same crypto object
    // picks it up, so the phrase is not fixed when the object is made.
    pel::common::SetAppPathOverride(programFolder.path());
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("installed.pmc")));
    EXPECT_NE(dir.read("installed.pmc"), dir.read("built.pmc"));
    EXPECT_EQ(crypto.DeCryptFile(path("installed.pmc")), kFox);
    EXPECT_NE(crypto.DeCryptFile(path("built.pmc")), kFox);
    // The override outlives this test's objects, so it is cleared here; the check below and later
    // tests need the built phrase again.
    pel::common::SetAppPathOverride({});

    EXPECT_EQ(crypto.DeCryptFile(path("built.pmc")), kFox);
}

TEST_F(CryptoFiles, TrailingBlanksOfTheSourceAreDropped)
{
    // Only the two blanks after the line feed are at the end of the text. Those before it stay,
    // which leaves 7 characters.
    dir.write("plain.txt", "text  \n  ");
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("site.pmc")));
    EXPECT_EQ(dir.read("site.pmc").size(), 8u); // "text  \n" and the closing byte
    EXPECT_EQ(crypto.DeCryptFile(path("site.pmc")), "text  \n");
}

TEST_F(CryptoFiles, CipherTextEndingInABlankDecryptsWhole)
{
    // Choose the last plain character so that its cipher byte is a blank.
    const std::string stream = crypto.CryptString(std::string(12, '\0'), pel::settings::kFilePassPhrase);
    // Encrypting zero bytes yields the bare RC4 stream, as 0 XOR k is k. With a stream byte of
    // 0x5A, for example, last becomes 0x7A, and encrypting that gives 0x7A XOR 0x5A = 0x20, a
    // blank.
    const char last = static_cast<char>(stream[11] ^ ' ');
    // A plain blank in this place would be trimmed before encryption, and the case would not be
    // tested.
    ASSERT_NE(last, ' ');
    const std::string plain = "site record" + std::string(1, last);
    dir.write("plain.txt", plain);
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("site.pmc")));
    ASSERT_EQ(dir.read("site.pmc")[11], ' ');
    // Trimming may touch the plain text only. Done on the cipher text, it would cost this file its
    // last character.
    EXPECT_EQ(crypto.DeCryptFile(path("site.pmc")), plain);
}

TEST_F(CryptoFiles, OlderLongerDestinationLeavesNoStaleTail)
{
    dir.write("site.pmc", std::string(500, 'X'));
    dir.write("plain.txt", "short");
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("site.pmc")));
    // Five cipher bytes and the closing zero; nothing of the 500 old bytes remains.
    EXPECT_EQ(dir.read("site.pmc").size(), 6u);
    EXPECT_EQ(crypto.DeCryptFile(path("site.pmc")), "short");
}

TEST_F(CryptoFiles, MissingOrEmptySourceWritesNothing)
{
    EXPECT_FALSE(crypto.CryptFile(path("missing.txt"), path("out.pmc")));
    EXPECT_FALSE(fs::exists(dir / "out.pmc"));

    dir.write("empty.txt", "");
    dir.write("old.pmc", "old content");
    EXPECT_FALSE(crypto.CryptFile(path("empty.txt"), path("old.pmc")));
    // The source is checked before the destination is touched, so an existing file survives a
    // failed call.
    EXPECT_EQ(dir.read("old.pmc"), "old content");
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(CryptoFiles, UnreadableOrForeignFilesDecryptToNothingUseful)
{
    EXPECT_EQ(crypto.DeCryptFile(path("missing.pmc")), "");
    dir.write("empty.pmc", "");
    EXPECT_EQ(crypto.DeCryptFile(path("empty.pmc")), "");

    // A file sealed under another pass phrase does not give its text back.
    dir.write("other.pmc", crypto.CryptString(kFox, "another pass phrase") + '\0');
    // Decrypting under the wrong key is not noticed as an error, so the result may be any bytes;
    // the test only demands that the original text is not among them.
    const std::string text = crypto.DeCryptFile(path("other.pmc"));
    EXPECT_NE(text, kFox);
    EXPECT_EQ(text.find("quick"), std::string::npos);
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(CryptoFiles, FilesUseTheBaseProviderWhateverTheObjectIsSetTo)
{
    dir.write("plain.txt", kFox);
    ASSERT_TRUE(crypto.CryptFile(path("plain.txt"), path("base.pmc")));
    clsCryptoAPI enhanced;
    enhanced.EnhancedProvider(true);
    ASSERT_TRUE(enhanced.CryptFile(path("plain.txt"), path("enhanced.pmc")));
    // Equal bytes show that the object's own provider setting is passed over for files; the next
    // check shows that it is also kept.
    EXPECT_EQ(dir.read("enhanced.pmc"), dir.read("base.pmc"));
    EXPECT_TRUE(enhanced.EnhancedProvider());
}

} // namespace
