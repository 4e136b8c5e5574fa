#include "platform/registry/Registry.h"
#include "platform/core/PlatformRoot.h"
#include "platform/registry/sqlite/SqliteRegistry.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

using namespace pel::platform;

namespace {

constexpr const char* kKey = "Software\\Pel Test\\Main";

class RegistryTest : public ::testing::Test {
protected:
    pel::test::ScopedPlatformRoot root_;
    Registry& reg_ = registry();

    RegValue read(std::uint32_t hive, std::string_view path, std::string_view name)
    {
        RegValue v;
        EXPECT_EQ(reg_.queryValue(hive, path, name, v), RegResult::Ok) << path << " / " << name;
        return v;
    }
};

TEST_F(RegistryTest, NamesMatchWithoutRegardToCaseAndKeepTheirFirstCase)
{
    bool created = false;
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, kKey, &created), RegResult::Ok);
    EXPECT_TRUE(created);
    EXPECT_EQ(reg_.createKey(HKEY_CURRENT_USER, "SOFTWARE\\pel test\\MAIN", &created), RegResult::Ok);
    EXPECT_FALSE(created);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "software\\PEL TEST\\main"), RegResult::Ok);

    std::vector<std::string> names;
    ASSERT_EQ(reg_.subkeys(HKEY_CURRENT_USER, "software", names), RegResult::Ok);
    EXPECT_EQ(names, std::vector<std::string>{"Pel Test"});

    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, kKey, "Start Page", RegValue::string("a")), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, kKey, "START PAGE", RegValue::string("b")), RegResult::Ok);
    EXPECT_EQ(read(HKEY_CURRENT_USER, kKey, "start page").text(), "b");
    std::vector<RegNamedValue> values;
    ASSERT_EQ(reg_.values(HKEY_CURRENT_USER, kKey, values), RegResult::Ok);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "Start Page");

    // Letters beyond ASCII fold as well.
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Software\\Ärger"), RegResult::Ok);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "SOFTWARE\\äRGER"), RegResult::Ok);
}

TEST_F(RegistryTest, NamesThatAreNotUtf8KeepTheirBytesApart)
{
    // Both bytes are invalid UTF-8; a decoder would read each as U+FFFD.
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Software\\\xFF"), RegResult::Ok);
    bool created = false;
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Software\\\xFE", &created), RegResult::Ok);
    EXPECT_TRUE(created);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, "Software", "v\xFF", RegValue::string("first")), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, "Software", "v\xFE", RegValue::string("second")), RegResult::Ok);
    EXPECT_EQ(read(HKEY_CURRENT_USER, "Software", "v\xFF").text(), "first");
    EXPECT_EQ(read(HKEY_CURRENT_USER, "Software", "V\xFE").text(), "second");
    // ASCII letters in such a name still fold.
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "SOFTWARE\\\xFF"), RegResult::Ok);
}

TEST_F(RegistryTest, PathsDeeperThan512LevelsAreRefused)
{
    auto path = [](int levels) {
        std::string p = "Deep";
        for (int i = 1; i < levels; ++i)
            p += "\\d";
        return p;
    };
    EXPECT_EQ(reg_.createKey(HKEY_CURRENT_USER, path(512)), RegResult::Ok);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, path(512)), RegResult::Ok);
    EXPECT_EQ(reg_.createKey(HKEY_CURRENT_USER, path(513)), RegResult::InvalidParameter);
    EXPECT_EQ(reg_.createKey(HKEY_CURRENT_USER, path(100000)), RegResult::InvalidParameter);
    std::vector<std::string> names;
    ASSERT_EQ(reg_.subkeys(HKEY_CURRENT_USER, path(512), names), RegResult::Ok);
    EXPECT_TRUE(names.empty());
}

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripThroughTheDatabase)
{
    const std::string binary("\x00\x01\xFF\x00z", 5);
    const struct {
        const char* name;
        RegValue value;
    } cases[] = {
        {"", RegValue::string("default text")},
        {"Text", RegValue::string("héllo wörld")},
        {"Empty", RegValue::string("")},
        {"Path", RegValue::expandString("%HOME%\\x")},
        {"Bytes", RegValue::binary(binary)},
        {"NoBytes", RegValue::binary("")},
        {"AllBits", RegValue::dword(0xFFFFFFFFu)},
        {"Number", RegValue::dword(1024)},
        {"List", RegValue::multiString({"one", "two", "three"})},
        {"Odd type", RegValue{static_cast<RegType>(11), std::string(8, '\x7F')}},
    };
    ASSERT_EQ(reg_.createKey(HKEY_LOCAL_MACHINE, kKey), RegResult::Ok);
    for (const auto& c : cases)
        ASSERT_EQ(reg_.setValue(HKEY_LOCAL_MACHINE, kKey, c.name, c.value), RegResult::Ok) << c.name;

    // A second store object opens the database afresh.
    SqliteRegistry other;
    for (const auto& c : cases) {
        RegValue v;
        ASSERT_EQ(other.queryValue(HKEY_LOCAL_MACHINE, kKey, c.name, v), RegResult::Ok) << c.name;
        EXPECT_EQ(v.type, c.value.type) << c.name;
        EXPECT_EQ(v.data, c.value.data) << c.name;
    }
    EXPECT_EQ(read(HKEY_LOCAL_MACHINE, kKey, "").text(), "default text");
    EXPECT_EQ(read(HKEY_LOCAL_MACHINE, kKey, "AllBits").number(), 0xFFFFFFFFu);
    EXPECT_EQ(read(HKEY_LOCAL_MACHINE, kKey, "Number").number(), 1024u);
    EXPECT_EQ(read(HKEY_LOCAL_MACHINE, kKey, "List").strings(), (std::vector<std::string>{"one", "two", "three"}));

    std::vector<RegNamedValue> values;
    ASSERT_EQ(other.values(HKEY_LOCAL_MACHINE, kKey, values), RegResult::Ok);
    ASSERT_EQ(values.size(), std::size(cases));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i].name, cases[i].name);
}

TEST_F(RegistryTest, ValueHelpersCutAtNulAndRefuseOtherSizes)
{
    RegValue embedded{RegType::String, std::string("ab\0cd\0", 6)};
    EXPECT_EQ(embedded.text(), "ab");
    EXPECT_EQ(RegValue::binary("abc").number(), std::nullopt);
    EXPECT_EQ(RegValue::dword(0x01020304u).data, std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(RegValue::multiString({}).strings(), std::vector<std::string>{});
}

TEST_F(RegistryTest, CreateMakesEveryLevelAndIgnoresEmptyLevels)
{
    ASSERT_EQ(reg_.createKey(HKEY_CLASSES_ROOT, "\\CLSID\\{1234}\\\\InprocServer32\\"), RegResult::Ok);
    for (const char* path : {"CLSID", "CLSID\\{1234}", "CLSID\\{1234}\\InprocServer32", ""})
        EXPECT_EQ(reg_.openKey(HKEY_CLASSES_ROOT, path), RegResult::Ok) << path;
    // Roots are separate trees.
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "CLSID"), RegResult::NotFound);
}

TEST_F(RegistryTest, ErrorsLeaveTheStoreUnchanged)
{
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "A\\B"), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, "A", "v", RegValue::string("kept")), RegResult::Ok);
    RegValue v;
    const std::string longLevel(256, 'x');
    const struct {
        const char* what;
        RegResult got;
        RegResult expected;
    } cases[] = {
        {"open missing", reg_.openKey(HKEY_CURRENT_USER, "A\\C"), RegResult::NotFound},
        {"query missing key", reg_.queryValue(HKEY_CURRENT_USER, "A\\C", "v", v), RegResult::NotFound},
        {"query missing value", reg_.queryValue(HKEY_CURRENT_USER, "A", "w", v), RegResult::NotFound},
        {"set into missing key", reg_.setValue(HKEY_CURRENT_USER, "A\\C", "v", RegValue::dword(1)),
         RegResult::NotFound},
        {"delete key with subkeys", reg_.deleteKey(HKEY_CURRENT_USER, "A"), RegResult::KeyHasSubkeys},
        {"delete missing key", reg_.deleteKey(HKEY_CURRENT_USER, "A\\C"), RegResult::NotFound},
        {"delete a root", reg_.deleteKey(HKEY_CURRENT_USER, ""), RegResult::AccessDenied},
        {"delete tree of a root", reg_.deleteTree(HKEY_CURRENT_USER, "\\"), RegResult::AccessDenied},
        {"delete missing value", reg_.deleteValue(HKEY_CURRENT_USER, "A", "w"), RegResult::NotFound},
        {"unknown root", reg_.createKey(0x80000009u, "A"), RegResult::InvalidHandle},
        {"plain number as root", reg_.openKey(42, ""), RegResult::InvalidHandle},
        {"level too long", reg_.createKey(HKEY_CURRENT_USER, "A\\" + longLevel), RegResult::InvalidParameter},
        {"short 32-bit value", reg_.setValue(HKEY_CURRENT_USER, "A", "v", RegValue{RegType::DWord, "abc"}),
         RegResult::InvalidParameter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;

    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "A\\C"), RegResult::NotFound);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "A\\B"), RegResult::Ok);
    EXPECT_EQ(read(HKEY_CURRENT_USER, "A", "v").text(), "kept");
}

TEST_F(RegistryTest, DeletingKeysTakesTheirValuesAlong)
{
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "T\\Leaf\\Deep"), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, "T\\Leaf\\Deep", "x", RegValue::dword(1)), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, "T\\Leaf", "y", RegValue::dword(2)), RegResult::Ok);

    EXPECT_EQ(reg_.deleteKey(HKEY_CURRENT_USER, "t\\leaf\\deep"), RegResult::Ok);
    EXPECT_EQ(reg_.deleteKey(HKEY_CURRENT_USER, "T\\Leaf"), RegResult::Ok);
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "T\\Leaf\\Deep"), RegResult::Ok);
    RegValue v;
    EXPECT_EQ(reg_.queryValue(HKEY_CURRENT_USER, "T\\Leaf", "y", v), RegResult::NotFound);

    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, "T\\Leaf\\Deep", "x", RegValue::dword(1)), RegResult::Ok);
    EXPECT_EQ(reg_.deleteTree(HKEY_CURRENT_USER, "T"), RegResult::Ok);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "T"), RegResult::NotFound);
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "T\\Leaf\\Deep"), RegResult::Ok);
    std::vector<RegNamedValue> values;
    ASSERT_EQ(reg_.values(HKEY_CURRENT_USER, "T\\Leaf\\Deep", values), RegResult::Ok);
    EXPECT_TRUE(values.empty());
}

TEST_F(RegistryTest, TransactionsApplyAllOrNothing)
{
    ASSERT_EQ(reg_.createKey(HKEY_CLASSES_ROOT, "Keep"), RegResult::Ok);
    RegResult r = reg_.transact([&] {
        reg_.createKey(HKEY_CLASSES_ROOT, "Lib.Class\\CLSID");
        reg_.setValue(HKEY_CLASSES_ROOT, "Lib.Class\\CLSID", "", RegValue::string("{1}"));
        return RegResult::AccessDenied;
    });
    EXPECT_EQ(r, RegResult::AccessDenied);
    EXPECT_EQ(reg_.openKey(HKEY_CLASSES_ROOT, "Lib.Class"), RegResult::NotFound);

    r = reg_.transact([&] {
        reg_.createKey(HKEY_CLASSES_ROOT, "Lib.Class\\CLSID");
        // A failing inner step is undone alone; the outer body decides.
        reg_.transact([&] {
            reg_.deleteKey(HKEY_CLASSES_ROOT, "Keep");
            return RegResult::NotFound;
        });
        return reg_.setValue(HKEY_CLASSES_ROOT, "Lib.Class\\CLSID", "", RegValue::string("{1}"));
    });
    EXPECT_EQ(r, RegResult::Ok);
    EXPECT_EQ(read(HKEY_CLASSES_ROOT, "Lib.Class\\CLSID", "").text(), "{1}");
    EXPECT_EQ(reg_.openKey(HKEY_CLASSES_ROOT, "Keep"), RegResult::Ok);
}

TEST_F(RegistryTest, ABodyThatThrowsIsUndoneAndTheStoreStaysUsable)
{
    // Thrown from an inner body: the outer body sees the exception and lets it go on.
    EXPECT_THROW(reg_.transact([&] {
        reg_.createKey(HKEY_CLASSES_ROOT, "Outer");
        return reg_.transact([&]() -> RegResult {
            reg_.createKey(HKEY_CLASSES_ROOT, "Inner");
            throw std::runtime_error("body failed");
        });
    }),
                 std::runtime_error);
    EXPECT_EQ(reg_.openKey(HKEY_CLASSES_ROOT, "Outer"), RegResult::NotFound);
    EXPECT_EQ(reg_.openKey(HKEY_CLASSES_ROOT, "Inner"), RegResult::NotFound);

    // The next calls run in transactions of their own and are kept.
    ASSERT_EQ(reg_.createKey(HKEY_CLASSES_ROOT, "After"), RegResult::Ok);
    EXPECT_EQ(reg_.transact([&] { return reg_.createKey(HKEY_CLASSES_ROOT, "After\\Child"); }), RegResult::Ok);
    SqliteRegistry other;
    EXPECT_EQ(other.openKey(HKEY_CLASSES_ROOT, "After\\Child"), RegResult::Ok);
}

TEST_F(RegistryTest, FollowsThePlatformRootOfTheMoment)
{
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Outer"), RegResult::Ok);
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "registry.db"));
    {
        pel::test::ScopedPlatformRoot inner;
        EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "Outer"), RegResult::NotFound);
        ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Inner"), RegResult::Ok);
        EXPECT_TRUE(std::filesystem::exists(inner.path() / "registry.db"));
    }
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "Outer"), RegResult::Ok);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "Inner"), RegResult::NotFound);
}

TEST_F(RegistryTest, ADatabaseReplacedUnderneathIsReopened)
{
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Old"), RegResult::Ok);
    for (const char* f : {"registry.db", "registry.db-wal", "registry.db-shm"})
        std::filesystem::remove(root_.path() / f);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "Old"), RegResult::NotFound);
    EXPECT_EQ(reg_.createKey(HKEY_CURRENT_USER, "New"), RegResult::Ok);
    EXPECT_TRUE(std::filesystem::exists(root_.path() / "registry.db"));
}

// Each writer adds its own values to one shared key and its own keys.
void writeMany(Registry& reg, const std::string& who, int count)
{
    for (int i = 0; i < count; ++i) {
        const std::string n = who + "-" + std::to_string(i);
        reg.createKey(HKEY_LOCAL_MACHINE, "Shared\\" + n);
        reg.setValue(HKEY_LOCAL_MACHINE, "Shared", n, RegValue::dword(static_cast<std::uint32_t>(i)));
    }
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing)
{
    constexpr int kCount = 60;
    constexpr int kProcesses = 3;
    ASSERT_EQ(reg_.createKey(HKEY_LOCAL_MACHINE, "Shared"), RegResult::Ok);

    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A fresh store object: the inherited connection stays the parent's.
            SqliteRegistry own;
            writeMany(own, "proc" + std::to_string(p), kCount);
            _exit(0);
        }
        children.push_back(pid);
    }
    // Meanwhile two threads of this process write through their own connections.
    SqliteRegistry first, second;
    std::thread a([&] { writeMany(first, "threadA", kCount); });
    std::thread b([&] { writeMany(second, "threadB", kCount); });
    a.join();
    b.join();
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::vector<RegNamedValue> values;
    std::vector<std::string> keys;
    ASSERT_EQ(reg_.values(HKEY_LOCAL_MACHINE, "Shared", values), RegResult::Ok);
    ASSERT_EQ(reg_.subkeys(HKEY_LOCAL_MACHINE, "Shared", keys), RegResult::Ok);
    EXPECT_EQ(values.size(), static_cast<std::size_t>((kProcesses + 2) * kCount));
    EXPECT_EQ(keys.size(), static_cast<std::size_t>((kProcesses + 2) * kCount));
    EXPECT_EQ(read(HKEY_LOCAL_MACHINE, "Shared", "proc2-59").number(), 59u);
}

} // namespace

namespace {

TEST(RegistryStore, AnUnreadableDatabaseIsReportedAndLeftAlone)
{
    pel::test::ScopedPlatformRoot root;
    const auto file = root.path() / "registry.db";
    const std::string garbage(4096, 'G');
    {
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    SqliteRegistry store;
    RegValue v;
    EXPECT_EQ(store.createKey(HKEY_CURRENT_USER, "A"), RegResult::StoreError);
    EXPECT_EQ(store.queryValue(HKEY_CURRENT_USER, "A", "v", v), RegResult::StoreError);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

} // namespace

namespace {

// Bytes that are not UTF-8 are compared exactly: names that differ only there
// are different names, and one value never overwrites the other.
TEST_F(RegistryTest, NamesThatAreNotUtf8AreComparedExactly)
{
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, kKey), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, kKey, "Name\xff", RegValue::string("ff")), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, kKey, "Name\xfe", RegValue::string("fe")), RegResult::Ok);
    ASSERT_EQ(reg_.setValue(HKEY_CURRENT_USER, kKey, "Name\xc3", RegValue::string("cut")), RegResult::Ok);
    EXPECT_EQ(read(HKEY_CURRENT_USER, kKey, "Name\xff").text(), "ff");
    EXPECT_EQ(read(HKEY_CURRENT_USER, kKey, "Name\xfe").text(), "fe");
    EXPECT_EQ(read(HKEY_CURRENT_USER, kKey, "Name\xc3").text(), "cut");
    // The valid part still folds.
    EXPECT_EQ(read(HKEY_CURRENT_USER, kKey, "NAME\xff").text(), "ff");

    bool created = false;
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Software\\\xc4\x80x\xff", &created), RegResult::Ok);
    ASSERT_EQ(reg_.createKey(HKEY_CURRENT_USER, "Software\\\xc4\x80x\xfe", &created), RegResult::Ok);
    EXPECT_TRUE(created);
    EXPECT_EQ(reg_.openKey(HKEY_CURRENT_USER, "SOFTWARE\\\xc4\x81X\xff"), RegResult::Ok); // Ā folds to ā
}

// The database decides which libraries the programs load.
TEST(RegistryStore, ADatabaseBehindALinkOrInAnOpenFolderIsRefused)
{
    pel::test::ScopedPlatformRoot root;
    pel::test::TempDir elsewhere;
    const auto target = elsewhere.write("real.db", "");
    std::filesystem::create_symlink(target, root.path() / "registry.db");
    SqliteRegistry linked;
    EXPECT_EQ(linked.createKey(HKEY_CURRENT_USER, "A"), RegResult::StoreError);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.path()), {}), 1); // no journal beside
    EXPECT_EQ(elsewhere.read("real.db"), "");

    pel::test::TempDir open;
    ASSERT_EQ(::chmod(open.path().c_str(), 0777), 0);
    SqliteRegistry shared(open / "registry.db");
    EXPECT_EQ(shared.createKey(HKEY_CURRENT_USER, "A"), RegResult::StoreError);
    EXPECT_FALSE(std::filesystem::exists(open / "registry.db"));
}

} // namespace
