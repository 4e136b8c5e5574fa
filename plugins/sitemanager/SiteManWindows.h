#pragma once

#include <optional>
#include <string>

namespace pel::siteman {

// The windows of the site manager (site list, add-site wizard, choice among
// several matching sites) as the class drives them. A host of the windows
// installs an implementation in moduleState().windows; without one, the calls
// show nothing and a choice among several sites counts as cancelled.
class SiteManWindows {
public:
    virtual ~SiteManWindows() = default;
    // The site list window: shown modeless, minimized (created hidden when it
    // does not exist), unloaded.
    virtual void showSiteList() = 0;
    virtual void minimizeSiteList() = 0;
    virtual void unloadSiteList() = 0;
    // The add-site wizard, modal; and the release of its window object.
    virtual void showAddNew() = 0;
    virtual void unloadAddNew() = 0;
    // The dump path that the user picks among the candidates text (entries of
    // title, NUL, address, NUL, path, each closed by the character 1), or the
    // empty text when the choice was cancelled.
    virtual std::string chooseSite(const std::string& candidates) = 0;
    // The site list window's busy state while a page is opened and filled: the
    // busy pointer and a disabled "Surf and fill" button.
    virtual void setSurfAndFillBusy(bool busy) = 0;

    // Whether the host shows the site manager's own password windows; without
    // them the platform's input box asks for each entry.
    virtual bool hasPasswordWindows() const { return false; }
    // The password prompt (frmPwd): whether the entry, without blanks around
    // it, equals `expected` without them; Cancel never passes.
    virtual bool askPassword(const std::string& /*expected*/) { return false; }
    // The master-password window (frmMasterPwd), both boxes holding `prefill`:
    // the new password, typed twice alike and one that can be kept; nothing
    // when cancelled.
    virtual std::optional<std::string> askNewMasterPassword(const std::string& /*prefill*/) { return std::nullopt; }
};

} // namespace pel::siteman
