// A stand-in for the site manager plug-in, built for the tests only: it serves
// "Siteman.clssiteman" with the calls through which the engine gathers the
// address aliases, and keeps its host object as the real one does.
//
// The sites stored when it is created come from the environment variable
// PEL_SITEMAN_DOUBLE_SITES (storedSitesVariable in SiteManagerDouble.h).
//
// Test members: "SetStoredSites" takes the stored sites (an array from index 0,
// each one entry as alldumps hands it over), "FilledPages" the pages fillie
// was asked to fill ("address hwnd" each), "SetGathered" what getalldumpsinfo
// answers, and "UpdateSite" calls the host back as the site editor does after
// each stored update.
#include "platform/com/ComServer.h"
#include "platform/com/DispatchObject.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pel::com::CallArgs;
using pel::com::Ref;
using pel::com::Variant;
using pel::com::VariantArray;

// The sites of PEL_SITEMAN_DOUBLE_SITES: entries apart by the character 0x1E,
// fields within an entry by 0x1F (NUL in the stored entry).
std::vector<std::string> sitesFromEnvironment()
{
    std::vector<std::string> sites;
    const char* text = std::getenv("PEL_SITEMAN_DOUBLE_SITES");
    if (!text || !*text)
        return sites;
    std::string entry;
    for (const char* c = text;; ++c) {
        if (*c == '\x1e' || *c == '\0') {
            sites.push_back(entry);
            entry.clear();
            if (*c == '\0')
                return sites;
        } else {
            entry += *c == '\x1f' ? '\0' : *c;
        }
    }
}

class clsSiteMan : public pel::com::DispatchObject {
public:
    clsSiteMan()
        : sites_(sitesFromEnvironment())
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
        // Filling records the page it was asked for; nothing is stored for it.
        addMethod(
            "fillie",
            [this](CallArgs& a) {
                filled_.push_back(a[0].toString() + " " + std::to_string(a[1].toLong()));
                return Variant();
            },
            2, 2);
        addMethod(
            "dumpinfo", [](CallArgs&) { return Variant(std::string()); }, 0, 0);
        addMethod(
            "passwordstatus", [](CallArgs&) { return Variant(true); }, 0, 0);
        addMethod(
            "FilledPages", [this](CallArgs&) { return Variant(filled_); }, 0, 0);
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
    std::vector<std::string> filled_; // "address hwnd" of each fillie
    bool gathered_ = true;
    Ref<pel::com::Dispatch> host_;
};

} // namespace

PEL_COM_SERVER(PEL_COM_CLASS("Siteman.clssiteman", clsSiteMan))
