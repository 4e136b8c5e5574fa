#include "common/registry/clsSmartReg.h"
#include "platform/registry/Registry.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pel::platform;
using pel::common::clsSmartReg;

namespace {

constexpr const char* kMain = "Software\\Microsoft\\Internet Explorer\\Main";

class SmartRegTest : public ::testing::Test {
protected:
    pel::test::ScopedPlatformRoot root_;
    clsSmartReg reg_;

    void SetUp() override { ASSERT_EQ(registry().createKey(HKEY_CURRENT_USER, kMain), RegResult::Ok); }
    void put(const char* name, const RegValue& v)
    {
        ASSERT_EQ(registry().setValue(HKEY_CURRENT_USER, kMain, name, v), RegResult::Ok);
    }
    bool exists(std::uint32_t root, const std::string& path) { return registry().openKey(root, path) == RegResult::Ok; }
};

TEST_F(SmartRegTest, ReadsStringsAndNumbersAsTextAndAllElseAsEmpty)
{
    put("", RegValue::string("default"));
    put("Start Page", RegValue::string("http://example.org/"));
    put("Embedded", RegValue{RegType::String, std::string("abc\0def\0", 8)});
    put("Flags", RegValue::dword(1024));
    put("AllBits", RegValue::dword(0xFFFFFFFFu));
    put("Expand", RegValue::expandString("%TEMP%"));
    put("Bytes", RegValue::binary("xyz"));
    put("List", RegValue::multiString({"a", "b"}));

    const struct {
        const char* key;
        const char* name;
        const char* expected;
    } cases[] = {
        {kMain, "", "default"},     {kMain, "start page", "http://example.org/"},
        {kMain, "Embedded", "abc"}, {kMain, "Flags", "1024"},
        {kMain, "AllBits", "-1"},   {kMain, "Expand", ""},
        {kMain, "Bytes", ""},       {kMain, "List", ""},
        {kMain, "Missing", ""},     {"Software\\Missing", "Start Page", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reg_.ReturnREgistryValue(HKEY_CURRENT_USER, c.key, c.name), c.expected) << c.name;
    EXPECT_EQ(reg_.Error(), "");
}

TEST_F(SmartRegTest, WritesGoOnlyIntoExistingKeys)
{
    EXPECT_TRUE(reg_.SetValue(HKEY_CURRENT_USER, kMain, "Start Page", "about:blank"));
    EXPECT_TRUE(reg_.SetDWordValue(HKEY_CURRENT_USER, kMain, "Page_Transitions", -1));
    EXPECT_EQ(reg_.ReturnREgistryValue(HKEY_CURRENT_USER, kMain, "Start Page"), "about:blank");
    EXPECT_EQ(reg_.ReturnREgistryValue(HKEY_CURRENT_USER, kMain, "Page_Transitions"), "-1");
    RegValue v;
    ASSERT_EQ(registry().queryValue(HKEY_CURRENT_USER, kMain, "Start Page", v), RegResult::Ok);
    EXPECT_EQ(v.data, std::string("about:blank\0", 12)); // the text and one NUL

    // A value changes its type when rewritten.
    EXPECT_TRUE(reg_.SetValue(HKEY_CURRENT_USER, kMain, "Page_Transitions", "1"));
    EXPECT_EQ(reg_.ReturnREgistryValue(HKEY_CURRENT_USER, kMain, "Page_Transitions"), "1");

    const std::string flash = "SOFTWARE\\Microsoft\\Internet Explorer\\ActiveX Compatibility";
    const std::string id = "{11111111-2222-3333-4444-555555555555}";
    EXPECT_FALSE(reg_.SetDWordValue(HKEY_LOCAL_MACHINE, flash + "\\" + id, "Compatibility Flags", 1024));
    EXPECT_FALSE(reg_.SetValue(HKEY_LOCAL_MACHINE, flash + "\\" + id, "x", "y"));
    EXPECT_FALSE(exists(HKEY_LOCAL_MACHINE, flash));

    ASSERT_EQ(registry().createKey(HKEY_LOCAL_MACHINE, flash), RegResult::Ok);
    EXPECT_TRUE(reg_.CreateKey(HKEY_LOCAL_MACHINE, flash, id));
    EXPECT_TRUE(reg_.SetDWordValue(HKEY_LOCAL_MACHINE, flash + "\\" + id, "Compatibility Flags", 1024));
    EXPECT_EQ(reg_.ReturnREgistryValue(HKEY_LOCAL_MACHINE, flash + "\\" + id, "Compatibility Flags"), "1024");
}

TEST_F(SmartRegTest, CreateKeyReportsWhetherTheSubkeyExists)
{
    EXPECT_TRUE(reg_.CreateKey(HKEY_CURRENT_USER, kMain, "New\\Deeper"));
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, std::string(kMain) + "\\New\\Deeper"));
    EXPECT_TRUE(reg_.CreateKey(HKEY_CURRENT_USER, kMain, "NEW")); // already there

    // Failures report False and create nothing.
    EXPECT_FALSE(reg_.CreateKey(HKEY_CURRENT_USER, "Software\\Absent", "Child"));
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, "Software\\Absent"));
    EXPECT_FALSE(reg_.CreateKey(HKEY_CURRENT_USER, kMain, std::string(300, 'k')));
    EXPECT_FALSE(reg_.CreateKey(0x12345678u, "", "Child"));
    EXPECT_EQ(reg_.Error(), "");
}

TEST_F(SmartRegTest, DeletesCreateAMissingKeyPathAndReportTheDelete)
{
    ASSERT_EQ(registry().createKey(HKEY_CURRENT_USER, std::string(kMain) + "\\Parent\\Child"), RegResult::Ok);
    put("Gone", RegValue::string("x"));

    EXPECT_FALSE(reg_.DeleteRegKey(HKEY_CURRENT_USER, kMain, "Parent"));
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, std::string(kMain) + "\\Parent\\Child"));
    EXPECT_TRUE(reg_.DeleteRegKey(HKEY_CURRENT_USER, std::string(kMain) + "\\Parent", "child"));
    EXPECT_FALSE(exists(HKEY_CURRENT_USER, std::string(kMain) + "\\Parent\\Child"));

    EXPECT_TRUE(reg_.DeleteRegValue(HKEY_CURRENT_USER, kMain, "GONE"));
    EXPECT_EQ(reg_.ReturnREgistryValue(HKEY_CURRENT_USER, kMain, "Gone"), "");
    EXPECT_FALSE(reg_.DeleteRegValue(HKEY_CURRENT_USER, kMain, "Gone"));

    EXPECT_FALSE(reg_.DeleteRegValue(HKEY_CURRENT_USER, "Software\\Fresh\\Path", "v"));
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Fresh\\Path"));
    EXPECT_FALSE(reg_.DeleteRegKey(HKEY_CURRENT_USER, "Software\\Other", "Sub"));
    EXPECT_TRUE(exists(HKEY_CURRENT_USER, "Software\\Other"));
}

// A registry whose every call throws, as an unexpected failure would.
class ThrowingRegistry final : public Registry {
public:
    explicit ThrowingRegistry(bool openWorks)
        : openWorks_(openWorks)
    {
    }
    RegResult openKey(std::uint32_t, std::string_view) override { return openWorks_ ? RegResult::Ok : fail(); }
    RegResult createKey(std::uint32_t, std::string_view, bool*) override { return fail(); }
    RegResult deleteKey(std::uint32_t, std::string_view) override { return fail(); }
    RegResult deleteTree(std::uint32_t, std::string_view) override { return fail(); }
    RegResult queryValue(std::uint32_t, std::string_view, std::string_view, RegValue&) override { return fail(); }
    RegResult setValue(std::uint32_t, std::string_view, std::string_view, const RegValue&) override { return fail(); }
    RegResult deleteValue(std::uint32_t, std::string_view, std::string_view) override { return fail(); }
    RegResult subkeys(std::uint32_t, std::string_view, std::vector<std::string>&) override { return fail(); }
    RegResult values(std::uint32_t, std::string_view, std::vector<RegNamedValue>&) override { return fail(); }
    RegResult transact(const std::function<RegResult()>&) override { return fail(); }

private:
    static RegResult fail() { throw std::runtime_error("store gone"); }
    bool openWorks_;
};

struct RestoreRegistry {
    ~RestoreRegistry() { installRegistry(nullptr); }
};

TEST_F(SmartRegTest, UnexpectedFailuresAreCaughtAndNamedInError)
{
    RestoreRegistry restore;
    installRegistry(std::make_unique<ThrowingRegistry>(false));
    EXPECT_FALSE(reg_.CreateKey(HKEY_CURRENT_USER, kMain, "X"));
    EXPECT_EQ(reg_.Error(), "pRegOpenKey: store gone");

    installRegistry(std::make_unique<ThrowingRegistry>(true));
    EXPECT_EQ(reg_.ReturnREgistryValue(HKEY_CURRENT_USER, kMain, "Start Page"), "");
    EXPECT_EQ(reg_.Error(), "pRegQueryStringValue: store gone");
    EXPECT_FALSE(reg_.SetValue(HKEY_CURRENT_USER, kMain, "Start Page", "x"));
    EXPECT_EQ(reg_.Error(), "store gone");

    // A later success leaves the text as it was.
    installRegistry(nullptr);
    EXPECT_TRUE(reg_.SetValue(HKEY_CURRENT_USER, kMain, "Start Page", "x"));
    EXPECT_EQ(reg_.Error(), "store gone");
}

} // namespace
