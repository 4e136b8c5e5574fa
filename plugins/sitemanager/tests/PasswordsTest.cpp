// Passwords: the scrambled master password in the settings file, setting and
// changing it, and the checks before a stored site is used.
#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/PasswordCheck.h"
#include "plugins/sitemanager/clsSiteManGeneral.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include "common/settings/clsIni.h"
#include "platform/core/AsciiText.h"

#include <optional>
#include <random>

namespace pel::siteman::test {
namespace {

namespace fs = std::filesystem;
using com::Variant;

class PasswordsTest : public SitemanFixture {
protected:
    std::string storedSignature() const
    {
        common::clsIni ini;
        return ini.FileRead("Fillbee", "Signature", "", (dir / "pel.ini").string());
    }
    void storeMaster(const std::string& password)
    {
        std::string error;
        ASSERT_TRUE(MasterPassword::save(password, error)) << error;
    }
    // A site dump with its own password `sitePassword`.
    std::string writeSite(const std::string& sitePassword)
    {
        auto siteMan = newSiteMan();
        const std::string path = (dumpFolder() / "site.pmc").string();
        EXPECT_TRUE(
            siteMan
                ->call("WriteHTML", "http://a.example/", "A", "d", "", "", "", "", sitePassword, "", false, path, true)
                .toBool());
        return path;
    }
};

TEST_F(PasswordsTest, ScrambledFormReadsBackAndDiffersEachTime)
{
    std::mt19937 random(7);
    for (int length = 1; length <= 20; ++length) {
        std::string text(static_cast<std::size_t>(length), ' ');
        for (char& c : text)
            c = static_cast<char>(std::uniform_int_distribution<int>(32, 126)(random));
        const std::string scrambled = clsSiteManGeneral::Encrypt_Dynamic(text);
        ASSERT_FALSE(scrambled.empty());
        EXPECT_EQ(clsSiteManGeneral::Decrypt_Dynamic(scrambled), std::string(platform::trimmed(text, " ")));
    }
    EXPECT_EQ(clsSiteManGeneral::Decrypt_Dynamic(clsSiteManGeneral::Encrypt_Dynamic("  padded pw ")), "padded pw");
    const std::string long1 = clsSiteManGeneral::Encrypt_Dynamic("the same long password");
    const std::string long2 = clsSiteManGeneral::Encrypt_Dynamic("the same long password");
    EXPECT_NE(long1, long2);

    const std::string empty = clsSiteManGeneral::Encrypt_Dynamic("");
    ASSERT_GE(empty.size(), 10u);
    ASSERT_LE(empty.size(), 19u);
    EXPECT_EQ(empty.front(), '[');
    EXPECT_EQ(empty.back(), ']');
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(static_cast<unsigned char>(empty[static_cast<std::size_t>(p)]), 100 + p);
    for (std::size_t i = 9; i + 1 < empty.size(); ++i) {
        EXPECT_GE(empty[i], 100);
        EXPECT_LE(empty[i], 109);
    }
    EXPECT_EQ(clsSiteManGeneral::Decrypt_Dynamic(empty), "");
    EXPECT_EQ(clsSiteManGeneral::Decrypt_Dynamic("no scrambled form"), "");
}

// Set, change, wrong, cancel, refused values: the "Set master password" command.
TEST_F(PasswordsTest, MasterPasswordCommand)
{
    struct Case {
        const char* what;
        std::optional<std::string> before; // stored before (empty: none asked for); nothing: no settings
        std::vector<std::optional<std::string>> entries;
        std::string after; // stored afterwards
        std::vector<std::string> boxes;
    };
    const std::string mismatch = "The passwords do not match.";
    const Case cases[] = {
        {"first password", std::nullopt, {"", "new pw", "new pw"}, "new pw", {}},
        {"change", "old", {"old", "newer", "newer"}, "newer", {}},
        {"wrong current password", "old", {"guess"}, "old", {}},
        {"cancel the current password", "old", {std::nullopt}, "old", {}},
        {"cancel the new password", "old", {"old", "x", std::nullopt}, "old", {}},
        {"empty: none is asked for", "old", {"old", "", ""}, "none_set_pw", {}},
        {"no current password to ask for", "", {"fresh", "fresh"}, "fresh", {}},
        {"entries differ, then agree", "old", {"old", "a", "b", "c", "c"}, "c", {mismatch}},
        {"reserved value refused",
         "old",
         {"old", "none_set_pw", "none_set_pw", std::nullopt},
         "old",
         {"\"none_set_pw\" is reserved and cannot be the master password."}},
        {"too long refused",
         "old",
         {"old", std::string(21, 'x'), std::string(21, 'x'), std::nullopt},
         "old",
         {"The master password can have at most 20 characters."}},
        {"control character refused",
         "old",
         {"old", "tab\there", "tab\there", std::nullopt},
         "old",
         {"The master password cannot hold control characters."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "pel.ini");
        moduleState().setMasterPassword({});
        if (c.before)
            storeMaster(*c.before);
        platform::DialogScript local;
        queueEntries(local, c.entries);
        MasterPassword::SetMasterPasswordCommand();
        EXPECT_EQ(local.pendingAnswers(), 0u);
        EXPECT_EQ(clsSiteManGeneral::Decrypt_Dynamic(storedSignature()), c.after);
        EXPECT_EQ(moduleState().trimmedMasterPassword(), c.after);
        std::vector<std::string> boxes;
        for (const auto& box : local.messageBoxes())
            boxes.push_back(box.prompt);
        EXPECT_EQ(boxes, c.boxes);
        for (const auto& prompt : local.inputBoxes())
            EXPECT_TRUE(prompt.request.password);
    }
}

// The scrambled form as another program of the format writes it: the
// password's Windows-1252 bytes, with the key digits `key`.
std::string scrambledElsewhere(const std::string& bytes, const std::vector<int>& key)
{
    const std::size_t n = bytes.size();
    std::string a(n, '\0'), b(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        a[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) - key[i]);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<char>(static_cast<unsigned char>(a[n - 1 - i]) + key[i]);
    std::string length = std::to_string(n);
    length.insert(0, 8 - length.size(), '0');
    for (int p = 0; p < 8; ++p)
        length[p] = static_cast<char>(100 + p + 1 + (length[p] - '0'));
    return "[" + length + b + a + "\x65\x66]";
}

// Always read as Windows-1252, also where the bytes would form valid UTF-8.
TEST_F(PasswordsTest, MasterPasswordOfAnotherProgramIsReadInWindows1252)
{
    struct Case {
        std::string stored; // the Windows-1252 bytes scrambled
        std::string typed;  // UTF-8
        std::vector<int> key;
    };
    const Case cases[] = {
        {"K\xE4se", "K\xC3\xA4se", {3, 1, 4, 1}},
        {"Ma\xDF\x80", "Ma\xC3\x9F\xE2\x82\xAC", {2, 7, 1, 8}},
        {"\xD6\xA7"
         "12",
         "\xC3\x96\xC2\xA7"
         "12",
         {0, 9, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dir.write("pel.ini", "[Fillbee]\r\nSignature=" + scrambledElsewhere(c.stored, c.key) + "\r\n");
        auto siteMan = newSiteMan();
        siteMan->call("SetLangPack", common::g_LangPack().LangPack());
        EXPECT_EQ(moduleState().trimmedMasterPassword(), c.typed);
        EXPECT_EQ(moduleState().masterPassword.size(), 40u + c.typed.size() - c.stored.size())
            << "40 characters, some of them more than one byte";

        const std::string path = writeSite("");
        for (const auto& [typed, passes] :
             std::vector<std::pair<std::string, bool>>{{c.typed, true}, {"Kase", false}}) {
            platform::DialogScript local;
            local.answerInputBox(typed);
            EXPECT_EQ(siteMan->call("CheckPassword", path).toBool(), passes) << typed;
        }
    }
}

TEST_F(PasswordsTest, MasterPasswordIsStoredInWindows1252AndLimitedInCharacters)
{
    struct Case {
        const char* what;
        std::string password;     // UTF-8
        std::string stored;       // the bytes scrambled; empty: refused
        std::string message = {}; // why it is refused
    };
    std::string umlauts, umlautBytes;
    for (int i = 0; i < 20; ++i) {
        umlauts += "\xC3\xBC";
        umlautBytes += "\xFC";
    }
    const Case cases[] = {
        {"umlauts", "K\xC3\xA4se", "K\xE4se"},
        {"twenty characters of two bytes each", umlauts, umlautBytes},
        {"the top of the set", "\xC3\xBF\xE2\x82\xAC", "\xFF\x80"},
        {"bytes that would also form UTF-8", "Ma\xC3\x9F\xE2\x82\xAC", "Ma\xDF\x80"},
        {"outside Windows-1252", "\xD0\x96uk", "",
         "The master password can hold only Western European characters (the Windows-1252 character set)."},
        {"21 characters", umlauts + "x", "", "The master password can have at most 20 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "pel.ini");
        std::string error;
        EXPECT_EQ(MasterPassword::save(c.password, error), !c.stored.empty());
        EXPECT_EQ(error, c.message);
        if (c.stored.empty())
            continue;
        EXPECT_EQ(clsSiteManGeneral::Decrypt_Dynamic(storedSignature()), c.stored);
        moduleState().setMasterPassword({});
        MasterPassword::ReadINI();
        EXPECT_EQ(moduleState().trimmedMasterPassword(), c.password);
    }
}

TEST_F(PasswordsTest, SettingsFileIsTheUsersAloneAndAFailedWriteIsReported)
{
    dir.write("pel.ini", "[General]\nLanguage=[US] English\n");
    fs::permissions(dir / "pel.ini",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    storeMaster("abc");
    EXPECT_EQ(fs::status(dir / "pel.ini").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    common::clsIni ini;
    EXPECT_EQ(ini.FileRead("General", "Language", "", (dir / "pel.ini").string()), "[US] English");

    // The settings file cannot be written: "%ERR%", and the master password stays.
    fs::remove(dir / "pel.ini");
    fs::create_directory(dir / "pel.ini");
    script.answerInputBox("abc");
    script.answerInputBox("def");
    script.answerInputBox("def");
    EXPECT_EQ(MasterPassword::ShowDialog(moduleState().masterPassword), "%ERR%");
    EXPECT_EQ(moduleState().trimmedMasterPassword(), "abc");
}

// A new master password that cannot be saved is not dropped without a word: a
// box says that none was set (or that the old one still holds) and why.
TEST_F(PasswordsTest, PasswordThatCannotBeSavedIsReported)
{
    struct Case {
        const char* what;
        std::string before; // stored before; empty: none
        bool folderInstead; // a folder where the settings file belongs, else a read-only file
        std::vector<std::optional<std::string>> entries;
        std::string says;
    };
    const Case cases[] = {
        {"first password, read-only file", "", false, {"", "new pw", "new pw"}, "The master password was not set"},
        {"first password, no file can be made", "", true, {"", "new pw", "new pw"}, "The master password was not set"},
        {"change, read-only file", "old", false, {"old", "newer", "newer"}, "The master password was not changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "pel.ini");
        moduleState().setMasterPassword({});
        if (!c.before.empty())
            storeMaster(c.before);
        else if (!c.folderInstead)
            dir.write("pel.ini", "[General]\r\nLanguage=[US] English\r\n");
        if (c.folderInstead)
            fs::create_directory(dir / "pel.ini");
        else
            fs::permissions(dir / "pel.ini", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string signatureBefore = c.folderInstead ? std::string() : storedSignature();

        platform::DialogScript local;
        queueEntries(local, c.entries);
        MasterPassword::SetMasterPasswordCommand();
        EXPECT_EQ(local.pendingAnswers(), 0u);
        ASSERT_EQ(local.messageBoxes().size(), 1u);
        const std::string box = local.messageBoxes()[0].prompt;
        EXPECT_EQ(box.rfind(c.says, 0), 0u) << box;
        EXPECT_NE(box.find("\n\nThe settings file could not be saved: "), std::string::npos) << box;
        EXPECT_NE(box.find((dir / "pel.ini").string()), std::string::npos) << "the reason names the file: " << box;
        EXPECT_EQ(local.messageBoxes()[0].title, "Fillbee!");
        EXPECT_EQ(moduleState().trimmedMasterPassword(), c.before) << "the password in memory stays";
        if (!c.folderInstead) {
            EXPECT_EQ(storedSignature(), signatureBefore);
        }
        fs::permissions(dir / "pel.ini", fs::perms::owner_all, fs::perm_options::add);
    }
}

TEST_F(PasswordsTest, SetLangPackReloadsTheMasterPasswordOrSaysThatNoneIsSet)
{
    auto siteMan = newSiteMan();
    const Variant texts = common::g_LangPack().LangPack();
    siteMan->call("SetLangPack", texts);
    siteMan->call("SetLangPack", texts);
    EXPECT_EQ(boxTexts(), std::vector<std::string>(2, "No master password is set. Please set the master password "
                                                      "first."));

    const std::string twenty = "0123456789abcdefghij";
    storeMaster(twenty);
    moduleState().setMasterPassword({});
    siteMan->call("SetLangPack", texts);
    EXPECT_EQ(moduleState().trimmedMasterPassword(), twenty);
    EXPECT_EQ(moduleState().masterPassword.size(), 40u);
    EXPECT_EQ(script.messageBoxes().size(), 2u);
}

TEST_F(PasswordsTest, CheckBeforeAStoredSiteIsUsed)
{
    struct Case {
        const char* what;
        std::string master;
        std::string sitePassword;
        std::vector<std::optional<std::string>> entries;
        bool passed;
        std::size_t prompts;
    };
    const Case cases[] = {
        {"no passwords at all", "none_set_pw", "", {}, true, 0},
        {"master right", "m", "", {"m"}, true, 1},
        {"master with blanks around it", "m", "", {"  m "}, true, 1},
        {"master in the other letter case", "Mm", "", {"mm"}, false, 1},
        {"master wrong: no site prompt", "m", "s", {"x"}, false, 1},
        {"master and site right", "m", "s", {"m", "s"}, true, 2},
        {"site wrong", "m", "s", {"m", "x"}, false, 2},
        {"only the site password", "none_set_pw", "s", {"s"}, true, 1},
        {"no master known: an empty entry passes", "", "", {""}, true, 1},
        {"no master known: cancel never passes", "", "", {std::nullopt}, false, 1},
        {"cancel the site prompt", "none_set_pw", "s", {std::nullopt}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeSite(c.sitePassword);
        moduleState().setMasterPassword(c.master);
        platform::DialogScript local;
        queueEntries(local, c.entries);
        auto siteMan = newSiteMan();
        EXPECT_EQ(siteMan->call("CheckPassword", path).toBool(), c.passed);
        EXPECT_EQ(local.inputBoxes().size(), c.prompts);
        if (c.prompts) {
            EXPECT_EQ(siteMan->get("PasswordStatus").toBool(), c.passed);
        }
    }
}

TEST_F(PasswordsTest, UnreadableSiteFailsWithoutAPrompt)
{
    dir.write("Dump/bad.pmc", "garbage");
    auto siteMan = newSiteMan();
    EXPECT_FALSE(siteMan->call("CheckPassword", (dumpFolder() / "bad.pmc").string()).toBool());
    EXPECT_TRUE(script.inputBoxes().empty());
}

} // namespace
} // namespace pel::siteman::test
