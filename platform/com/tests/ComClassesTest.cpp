// Qt first: its keyword macros (slots, signals, emit) must not break the runtime headers.
#include <QProcess>

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComClasses.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/tests/ErrorOf.h"
#include "platform/registry/Registry.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace pel::com;
using pel::com::test::errorOf;
namespace fs = std::filesystem;
namespace reg = pel::platform;

namespace {

const fs::path kPlugin = PEL_COM_TEST_PLUGIN;

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the registration tool in a child process (on this test's platform root).
ToolRun regsvr(const QStringList& args)
{
    QProcess p;
    p.start(QString::fromUtf8(PEL_REGSVR), args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// The ComError that createObject(progId) raises (number 0 when it raises none).
ComError createError(std::string_view progId)
{
    try {
        createObject(progId);
    } catch (const ComError& e) {
        return e;
    }
    return ComError(0, "none");
}

void registerRaw(const std::string& progId, const std::string& path)
{
    auto& store = reg::registry();
    ASSERT_EQ(store.createKey(reg::HKEY_CLASSES_ROOT, progId + "\\InprocServer32"), reg::RegResult::Ok);
    ASSERT_EQ(store.setValue(reg::HKEY_CLASSES_ROOT, progId + "\\InprocServer32", "", reg::RegValue::string(path)),
              reg::RegResult::Ok);
}

// Every test registers on a platform root of its own, so that no registration
// outlives the test that made it, whichever tests share a process.
class ComClassesTest : public ::testing::Test {
protected:
    pel::test::ScopedPlatformRoot root_;
};

class Counter : public DispatchObject {
public:
    Counter()
    {
        addMethod("SiteinfoUpdated", [this](CallArgs&) {
            ++count;
            return Variant();
        });
    }
    int count = 0;
};

TEST_F(ComClassesTest, RegisteredClassIsCreatedAndCalledByName)
{
    const ToolRun run = regsvr({q(kPlugin)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Registered"), std::string::npos);

    // The identifier is found in any letter case.
    Ref<Dispatch> echo = createObject("pelcomtest.CLSECHO");
    ASSERT_TRUE(echo);
    Variant text = "MiXeD Case";
    EXPECT_TRUE(echo->call("lower", byRef(text)).toBool());
    EXPECT_EQ(text.toString(), "mixed case");
    EXPECT_EQ(echo->call("ADD", "40", int16_t(2)).toLong(), 42);
    echo->put("Text", 5);
    EXPECT_EQ(echo->get("text").toString(), "5");

    // Errors of the plug-in reach the caller with their number and description.
    try {
        echo->call("Fail");
        FAIL() << "no error";
    } catch (const ComError& e) {
        EXPECT_EQ(e.number(), errc::ObjectErrorBase + 1);
        EXPECT_EQ(e.description(), "Echo failed");
    }
    EXPECT_EQ(errorOf([&] { echo->call("Nothing"); }), errc::NotSupported);

    // The library knows while its objects live.
    EXPECT_FALSE(canUnloadLibrary(kPlugin));
    echo.reset();
    EXPECT_TRUE(canUnloadLibrary(kPlugin));
}

TEST_F(ComClassesTest, PluginObjectRaisesEventsToAHoldersSink)
{
    ASSERT_EQ(regsvr({"-s", q(kPlugin)}).exitCode, 0);
    Ref<Dispatch> echo = createObject("PelComTest.clsEcho");
    Ref<Counter> sink = makeRef<Counter>();
    const int32_t cookie = echo->advise(sink);
    echo->call("Update");
    echo->call("Update");
    echo->unadvise(cookie);
    echo->call("Update");
    EXPECT_EQ(sink->count, 2);
}

TEST_F(ComClassesTest, ConstructorErrorOfAClassReachesTheCaller)
{
    ASSERT_EQ(regsvr({"-s", q(kPlugin)}).exitCode, 0);
    const ComError e = createError("PelComTest.clsBroken");
    EXPECT_EQ(e.number(), errc::ObjectErrorBase + 2);
    EXPECT_EQ(e.description(), "Cannot start");
}

TEST_F(ComClassesTest, UnregisteredOrUnusableClassesFailWithCannotCreate)
{
    pel::test::TempDir dir;
    const fs::path textFile = dir.write("notalibrary.so", "just text");
    registerRaw("Relative.clsLib", "tests/libcomtestplugin.so");
    registerRaw("Missing.clsLib", (dir / "gone.so").string());
    registerRaw("Folder.clsLib", dir.path().string());
    registerRaw("Text.clsLib", textFile.string());
    registerRaw("PelComTest.clsNotServed", kPlugin.string());

    struct Case {
        const char* progId;
        const char* detail;
    };
    const Case cases[] = {
        {"Nowhere.clsNothing", "class not registered"},
        {"NoDot", "not a class identifier"},
        {"", "not a class identifier"},
        {"Relative.clsLib", "not absolute"},
        {"Missing.clsLib", "missing"},
        {"Folder.clsLib", "missing"},
        {"Text.clsLib", "notalibrary.so"},
        {"PelComTest.clsNotServed", "does not serve this class"},
    };
    for (const auto& c : cases) {
        const ComError e = createError(c.progId);
        EXPECT_EQ(e.number(), errc::CannotCreateObject) << c.progId;
        EXPECT_EQ(e.description(), "ActiveX component can't create object") << c.progId;
        EXPECT_NE(e.detail().find(c.detail), std::string::npos) << c.progId << ": " << e.detail();
    }
}

// Another user must not be able to have our programs load a library of theirs.
TEST_F(ComClassesTest, OnlyLibrariesThatNobodyElseCanChangeAreLoaded)
{
    pel::test::ScopedPlatformRoot root; // the registrations go with it
    pel::test::TempDir dir;
    const bool superuser = ::geteuid() == 0;
    const auto copyAs = [&](const std::string& name, mode_t mode) {
        const fs::path copy = dir / name;
        fs::create_directories(copy.parent_path());
        fs::copy_file(kPlugin, copy);
        ::chmod(copy.c_str(), mode);
        return copy;
    };
    const fs::path good = copyAs("good/libplugin.so", 0755);
    fs::create_symlink(good, dir / "good" / "liblink.so");
    copyAs("good/libopen.so", 0777);
    const fs::path theirs = copyAs("good/libtheirs.so", 0755);
    if (superuser)
        ASSERT_EQ(::chown(theirs.c_str(), 4321, 4321), 0);
    copyAs("shared/libplugin.so", 0755);
    ::chmod((dir / "shared").c_str(), 01777);

    const struct {
        const char* progId;
        std::string path;
        const char* detail;
    } cases[] = {
        {"Link.clsEcho", (dir / "good" / "liblink.so").string(), "symbolic link"},
        {"Open.clsEcho", (dir / "good" / "libopen.so").string(), "other users may write it"},
        {"Theirs.clsEcho", theirs.string(), "belongs to another user"},
        {"Shared.clsEcho", (dir / "shared" / "libplugin.so").string(), "may be written by other users"},
        {"Parent.clsEcho", (dir / "shared" / ".." / "good" / "libplugin.so").string(), "\"..\""},
    };
    for (const auto& c : cases) {
        if (!superuser && std::string(c.progId) == "Theirs.clsEcho")
            continue; // only the superuser can give a file away
        registerRaw(c.progId, c.path);
        const ComError e = createError(c.progId);
        EXPECT_EQ(e.number(), errc::CannotCreateObject) << c.progId;
        EXPECT_NE(e.detail().find(c.detail), std::string::npos) << c.progId << ": " << e.detail();
    }
    // The same file, registered as it is, serves its class.
    registerRaw("PelComTest.clsEcho", good.string());
    EXPECT_TRUE(createObject("PelComTest.clsEcho"));
}

TEST_F(ComClassesTest, RemovedLibraryIsNotLoadedAndCanBeUnregistered)
{
    pel::test::TempDir dir;
    const fs::path copy = dir / "libcopy.so";
    fs::copy_file(kPlugin, copy);
    ASSERT_EQ(regsvr({"-s", q(copy)}).exitCode, 0);
    EXPECT_EQ(ClassRegistry::library("PelComTest.clsEcho"), fs::weakly_canonical(copy));

    fs::remove(copy);
    const ComError e = createError("PelComTest.clsEcho");
    EXPECT_EQ(e.number(), errc::CannotCreateObject);
    EXPECT_NE(e.detail().find("missing"), std::string::npos) << e.detail();

    // Unregistering a library that is gone cleans its registrations all the same.
    const ToolRun run = regsvr({"-u", q(copy)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(ClassRegistry::library("PelComTest.clsEcho"));
    EXPECT_FALSE(ClassRegistry::library("PelComTest.clsBroken"));
}

TEST_F(ComClassesTest, RegistrationToolRegistersAndUnregisters)
{
    // Silent registration prints nothing.
    ToolRun run = regsvr({"-s", q(kPlugin)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ClassRegistry::library("pelcomtest.clsecho"), fs::weakly_canonical(kPlugin));
    EXPECT_EQ(ClassRegistry::classesOf(fs::weakly_canonical(kPlugin)).size(), 2u);

    run = regsvr({"-u", "-s", q(kPlugin)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(ClassRegistry::library("PelComTest.clsEcho"));
    EXPECT_EQ(createError("PelComTest.clsEcho").number(), errc::CannotCreateObject);
}

TEST_F(ComClassesTest, UnregisteringLeavesAnotherLibrarysRegistration)
{
    const std::string other = "/opt/other/libother.so";
    registerRaw("PelComTest.clsEcho", other);
    ASSERT_EQ(regsvr({"-u", "-s", q(kPlugin)}).exitCode, 0);
    EXPECT_EQ(ClassRegistry::library("PelComTest.clsEcho"), fs::path(other));
}

TEST_F(ComClassesTest, RegistrationToolReportsBadInput)
{
    pel::test::TempDir dir;
    const fs::path textFile = dir.write("plain.txt", "not a library");
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"-x", q(kPlugin)}, 2, "usage"},
        {{"-s", q(dir / "absent.so")}, 1, "File not found"},
        {{q(textFile)}, 1, "Error in loading DLL"},
        // A shared library without the entry points.
        {{QString::fromUtf8(PEL_REGSVR).section('/', 0, -2) + "/libpelplatform.so"}, 1, "Can't find DLL entry point"},
    };
    for (const auto& c : cases) {
        const ToolRun run = regsvr(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(ComClassesTest, ClassIdentifiersAreChecked)
{
    EXPECT_TRUE(ClassRegistry::isValidIdentifier("Siteman.clsSiteMan"));
    EXPECT_TRUE(ClassRegistry::isValidIdentifier("Lib.Class.1"));
    for (const char* bad : {"", "NoDot", ".Class", "Lib.", "Lib.Cl ass", "Lib\\x.Class"})
        EXPECT_FALSE(ClassRegistry::isValidIdentifier(bad)) << bad;
    EXPECT_EQ(errorOf([] { ClassRegistry::add("Lib.Class", "relative.so"); }), errc::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { ClassRegistry::add("Bad", "/abs/lib.so"); }), errc::InvalidProcedureCall);
}

} // namespace
