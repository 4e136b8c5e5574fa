// A stand-in for the outside washer plug-in, built for the tests only: it serves
// "pelscrub2.clsWasher", answers the six calls the main program makes and
// records them. With PEL_WASHER_DOUBLE_FAIL_INIT set in the environment its
// Init fails, as a broken washer's would.
#include "platform/com/ComError.h"
#include "platform/com/ComServer.h"
#include "platform/com/DispatchObject.h"

#include <cstdlib>
#include <string>

namespace {

using pel::com::CallArgs;
using pel::com::Variant;

class clsWasher : public pel::com::DispatchObject {
public:
    clsWasher()
    {
        addMethod(
            "Init",
            [this](CallArgs&) {
                record("Init");
                if (std::getenv("PEL_WASHER_DOUBLE_FAIL_INIT"))
                    throw pel::com::ComError(pel::com::errc::ObjectErrorBase + 513, "Washer could not start");
                return Variant();
            },
            0, 0);
        addMethod(
            "Showwasher",
            [this](CallArgs& a) {
                record("Showwasher:" + a[1].toString());
                return Variant();
            },
            2, 2);
        addMethod(
            "checkrules",
            [this](CallArgs& a) {
                record(std::string("checkrules:") + (a[0].toBool() ? "True" : "False"));
                return Variant();
            },
            1, 1);
        addMethod(
            "VersionStr", [](CallArgs&) { return Variant("2.0.000"); }, 0, 0);
        addMethod(
            "closeme",
            [this](CallArgs&) {
                record("closeme");
                return Variant();
            },
            0, 0);
        // What the main program has called so far, one call per line.
        addProperty("CallLog", [this] { return Variant(log_); });
    }

private:
    void record(const std::string& call) { log_ += call + "\n"; }
    std::string log_;
};

} // namespace

PEL_COM_SERVER(PEL_COM_CLASS("pelscrub2.clsWasher", clsWasher))
