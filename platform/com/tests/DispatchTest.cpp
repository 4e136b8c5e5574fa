#include "platform/com/DispatchObject.h"

#include "platform/com/tests/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pel::com;
using pel::com::test::errorOf;

namespace {

// A small object with the kinds of members that plug-ins expose.
class Site : public DispatchObject {
public:
    explicit Site(bool* destroyed = nullptr)
        : destroyed_(destroyed)
    {
        // Lower-cases the address in the caller's variable and answers the stored info.
        addMethod(
            "FillIE",
            [this](CallArgs& a) {
                std::string url = a[0].toString();
                for (char& c : url)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                a[0] = url;
                lastHwnd_ = a[1].toLong();
                return Variant();
            },
            2, 2);
        // Optional second argument, tested for presence only.
        addMethod(
            "GetDumpInfo", [](CallArgs& a) { return Variant(a.has(1) ? "full path given" : "path built"); }, 1, 2);
        addProperty(
            "DumpInfo", [this] { return Variant(dumpInfo_); }, [this](const Variant& v) { dumpInfo_ = v.toString(); });
        addProperty("VersionStr", [] { return Variant("1.3.001"); });
        addMethod("Fail", [](CallArgs&) -> Variant {
            throw ComError(errc::ObjectErrorBase + 7, "The dump folder is missing");
        });
        addMethod("Sum", &Site::sum);
        addMethod("DropHolder", [this](CallArgs&) {
            holder_.reset(); // may be the last reference to this very object
            dumpInfo_ = "still here";
            return Variant(dumpInfo_);
        });
    }
    ~Site() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }

    Variant sum(CallArgs& a)
    {
        int32_t total = 0;
        for (size_t i = 0; i < a.size(); ++i)
            total += a[i].toLong();
        return Variant(total);
    }

    int32_t lastHwnd_ = 0;
    Ref<Dispatch> holder_;

private:
    bool* destroyed_;
    std::string dumpInfo_;
};

TEST(DispatchTest, MembersAreFoundInAnyLetterCase)
{
    Ref<Dispatch> site = makeRef<Site>();
    for (const char* name : {"VersionStr", "versionstr", "VERSIONSTR", "vErSiOnStR"})
        EXPECT_EQ(site->get(name).toString(), "1.3.001") << name;
    EXPECT_TRUE(site->hasMember("fillie"));
    EXPECT_FALSE(site->hasMember("FillIE2"));
}

TEST(DispatchTest, ByReferenceArgumentsWriteIntoTheCallersVariable)
{
    Ref<Site> site = makeRef<Site>();
    Variant url = "HTTP://Example.COM/";
    Variant copy = "HTTP://Example.COM/";
    site->call("fillie", byRef(url), 42);
    EXPECT_EQ(url.toString(), "http://example.com/");
    EXPECT_EQ(site->lastHwnd_, 42);

    // Passed by value, the caller's variable stays as it was.
    site->call("FillIE", copy, Variant("7"));
    EXPECT_EQ(copy.toString(), "HTTP://Example.COM/");
    EXPECT_EQ(site->lastHwnd_, 7);
}

TEST(DispatchTest, PropertiesReadAndWrite)
{
    Ref<Dispatch> site = makeRef<Site>();
    EXPECT_EQ(site->get("DumpInfo").toString(), "");
    site->put("dumpinfo", "site.pel");
    EXPECT_EQ(site->get("DUMPINFO").toString(), "site.pel");
    // A late-bound reader cannot tell methods from properties: both answer either way.
    EXPECT_EQ(site->call("VersionStr").toString(), "1.3.001");
    EXPECT_EQ(site->get("Sum", 1, 2).toLong(), 3);
}

TEST(DispatchTest, OptionalArgumentsAreTestedForPresence)
{
    Ref<Dispatch> site = makeRef<Site>();
    EXPECT_EQ(site->call("GetDumpInfo", "a").toString(), "path built");
    EXPECT_EQ(site->call("GetDumpInfo", "a", true).toString(), "full path given");
}

TEST(DispatchTest, CallErrorsCarryNumberAndDescription)
{
    Ref<Dispatch> site = makeRef<Site>();
    Ref<Dispatch> none;
    struct Case {
        const char* what;
        std::function<void()> fn;
        int number;
    };
    const Case cases[] = {
        {"unknown member", [&] { site->call("NoSuchThing"); }, errc::NotSupported},
        {"write to read-only", [&] { site->put("VersionStr", "2"); }, errc::NotSupported},
        {"write to a method", [&] { site->put("FillIE", "2"); }, errc::NotSupported},
        {"too few arguments", [&] { site->call("FillIE", "x"); }, errc::WrongArgumentCount},
        {"too many arguments", [&] { site->call("GetDumpInfo", 1, 2, 3); }, errc::WrongArgumentCount},
        {"bad argument type", [&] { site->call("FillIE", "x", "not a handle"); }, errc::TypeMismatch},
        {"component's own error", [&] { site->call("Fail"); }, errc::ObjectErrorBase + 7},
        {"no object", [&] { callMember(none, "FillIE"); }, errc::ObjectNotSet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.fn), c.number) << c.what;

    try {
        site->call("NoSuchThing");
    } catch (const ComError& e) {
        EXPECT_EQ(e.description(), "Object doesn't support this property or method");
        EXPECT_EQ(e.detail(), "NoSuchThing");
    }
    try {
        site->call("fail");
    } catch (const ComError& e) {
        EXPECT_EQ(e.description(), "The dump folder is missing");
    }
}

TEST(DispatchTest, ObjectLivesWhileReferencedAndWhileItsMemberRuns)
{
    bool destroyed = false;
    Ref<Site> site = makeRef<Site>(&destroyed);
    Ref<Dispatch> other = site;
    site.reset();
    EXPECT_FALSE(destroyed);

    // The only reference is the object's own member; the call drops it.
    Site* raw = static_cast<Site*>(other.get());
    raw->holder_ = other;
    other.reset();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(raw->call("DropHolder").toString(), "still here");
    EXPECT_TRUE(destroyed);
}

TEST(DispatchTest, VariantsHoldObjects)
{
    Ref<Dispatch> site = makeRef<Site>();
    Variant v = site;
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(v.toObject(), site);
    EXPECT_EQ(v.toObject()->get("versionstr").toString(), "1.3.001");
    EXPECT_EQ(errorOf([&] { v.toString(); }), errc::TypeMismatch);
    EXPECT_EQ(Variant::nothing().toObject(), nullptr);
    EXPECT_EQ(Variant::nothing().typeName(), "Nothing");
}

// ---- events ----

class Source : public DispatchObject {
public:
    Source()
    {
        addEvent("SiteinfoUpdated");
        addEvent("BeforeNavigate");
        addMethod("WriteHTML", [this](CallArgs&) {
            raiseEvent("SiteinfoUpdated");
            return Variant(true);
        });
        addMethod(
            "Navigate",
            [this](CallArgs& a) {
                Variant cancel = false;
                raiseEvent("BeforeNavigate", a[0], byRef(cancel));
                return Variant(!cancel.toBool());
            },
            1, 1);
    }
};

class Sink : public DispatchObject {
public:
    Sink()
    {
        addMethod("siteinfoupdated", [this](CallArgs&) {
            ++updates;
            return Variant();
        });
        addMethod("BeforeNavigate", [this](CallArgs& a) {
            seen.push_back(a[0].toString());
            if (a[0].toString().find("ads") != std::string::npos)
                a[1] = true;
            return Variant();
        });
    }
    int updates = 0;
    std::vector<std::string> seen;
};

TEST(DispatchTest, EventsReachConnectedSinksByName)
{
    Ref<Dispatch> source = makeRef<Source>();
    Ref<Sink> sink = makeRef<Sink>();
    const int32_t cookie = source->advise(sink);

    source->call("WriteHTML");
    source->call("WriteHTML");
    EXPECT_EQ(sink->updates, 2);

    source->unadvise(cookie);
    source->call("WriteHTML");
    EXPECT_EQ(sink->updates, 2);
    EXPECT_EQ(errorOf([&] { source->unadvise(cookie); }), errc::InvalidProcedureCall);
}

TEST(DispatchTest, SinksWriteBackThroughByReferenceEventArguments)
{
    Ref<Dispatch> source = makeRef<Source>();
    Ref<Sink> sink = makeRef<Sink>();
    source->advise(sink);
    EXPECT_TRUE(source->call("Navigate", "http://a/").toBool());
    EXPECT_FALSE(source->call("Navigate", "http://ads/").toBool());
    EXPECT_EQ(sink->seen, (std::vector<std::string>{"http://a/", "http://ads/"}));
}

TEST(DispatchTest, ASinkWithoutTheHandlerDoesNotStopTheOthers)
{
    class Silent : public DispatchObject {};
    Ref<Dispatch> source = makeRef<Source>();
    Ref<Sink> sink = makeRef<Sink>();
    source->advise(makeRef<Silent>());
    source->advise(sink);
    source->call("WriteHTML");
    EXPECT_EQ(sink->updates, 1);
}

TEST(DispatchTest, ObjectsWithoutEventsRefuseSinks)
{
    Ref<Dispatch> site = makeRef<Site>();
    EXPECT_EQ(errorOf([&] { site->advise(makeRef<Sink>()); }), errc::ActionNotSupported);
}

} // namespace
