#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace pel::engine {

// The browser options that the engine reads and changes: the start page and
// its guard, where the browser in use keeps its start page (see
// platform::BrowserEngine::startPage()); the script debugger, image
// animations, background sounds, page transitions and the Flash control's
// kill bit in the registry (the keys of platform/browser/BrowserOptionKeys.h);
// and the Messenger service.
//
// Readers never show anything: the tray menu reads them each time it opens,
// and a missing or broken value must not raise a message each time. A missing
// value reads as the empty text.
class BrowserOptions {
public:
    // Receives the value a check box takes from a reader: 1 on, 0 off.
    using CheckFollower = std::function<void(int value)>;

    static constexpr const char* kMessengerService = "Messenger";

    // `programFolder` holds "pel.ini", whose FlashClsID names the Flash control.
    explicit BrowserOptions(std::filesystem::path programFolder);

    std::string GetHomePage() const;
    // Writes the start page; an empty or blank page writes nothing.
    void SetHomePage(const std::string& page) const;
    // Puts `homePage` back when the start page is another one (letter case
    // counts). Returns the start page that was found when it did, else nothing.
    // An empty `homePage` or start page changes nothing.
    std::optional<std::string> ChkIfHomePageChanged(const std::string& homePage) const;

    // True: the browser's script debugging on; False: off.
    void SetScriptDebuggerOption(bool enabled) const;

    // Each reader returns whether the option is on and, when `chk` is given,
    // hands it 1 or 0.
    bool GetAnimations(const CheckFollower& chk = {}) const;
    bool GetBackGroundSounds(const CheckFollower& chk = {}) const;
    bool GetPageTransitions(const CheckFollower& chk = {}) const;
    // Whether the Flash control may run; nothing when FlashClsID holds no
    // class identifier ("{" 8-4-4-4-12 hexadecimal digits "}"), so that the
    // caller can say so. `chk` is handed a value only with an answer.
    std::optional<bool> GetFlash(const CheckFollower& chk = {}) const;
    // FlashClsID of section "General" of "pel.ini" as stored (default empty).
    std::string ReadFlashClassIDs() const;
    // Whether `text` has the form of a class identifier.
    static bool IsClassIdentifier(const std::string& text);

    // Asks the Messenger service to start (True) or stop (False); the outcome
    // is not examined.
    void TryToStartStopMessenger(bool start) const;
    // Whether the Messenger service runs (false where there is none).
    bool MessengerStatus() const;

private:
    std::filesystem::path folder_;
};

} // namespace pel::engine
