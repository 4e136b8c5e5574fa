// A stand-in for the site manager plug-in, built for the tests only: it serves
// "Siteman.clssiteman" with the calls through which the engine gathers the
// address aliases, and keeps its host object as the real one does.
//
// Test members: "SetStoredSites" takes the stored sites (an array from index 0,
// each one entry as alldumps hands it over), "SetGathered" what getalldumpsinfo
// answers, and "UpdateSite" calls the host back as the site editor does after
// each stored update.
#include "platform/com/ComServer.h"
#include "platform/com/DispatchObject.h"

#include <string>

namespace {

using pel::com::CallArgs;
using pel::com::Ref;
using pel::com::Variant;
using pel::com::VariantArray;

class clsSiteMan : public pel::com::DispatchObject {
public:
    clsSiteMan()
    {
        addMethod(
            "setlangpack", [](CallArgs&) { return Variant(); }, 1, 1);
        addMethod(
            "getalldumpsinfo", [this](CallArgs&) { return Variant(gathered_); }, 0, 0);
        // The stored sites from index 1, as the real site manager keeps them.
        addMethod(
            "alldumps",
            [this](CallArgs&) {
                std::vector<Variant> items{Variant()};
                for (const std::string& s : sites_)
                    items.emplace_back(s);
                return Variant(VariantArray(std::move(items), 0));
            },
            0, 0);
        addMethod(
            "Show",
            [this](CallArgs& a) {
                host_ = a[0].toObject();
                return Variant();
            },
            1, 1);
        addMethod(
            "unloadMainForm",
            [this](CallArgs&) {
                host_.reset();
                return Variant();
            },
            0, 0);
        addMethod(
            "SetStoredSites",
            [this](CallArgs& a) {
                sites_ = a[0].toStringArray();
                return Variant();
            },
            1, 1);
        addMethod(
            "SetGathered",
            [this](CallArgs& a) {
                gathered_ = a[0].toBool();
                return Variant();
            },
            1, 1);
        addMethod(
            "UpdateSite",
            [this](CallArgs&) {
                if (host_)
                    host_->call("getaliases");
                return Variant();
            },
            0, 0);
    }

private:
    std::vector<std::string> sites_;
    bool gathered_ = true;
    Ref<pel::com::Dispatch> host_;
};

} // namespace

PEL_COM_SERVER(PEL_COM_CLASS("Siteman.clssiteman", clsSiteMan))
