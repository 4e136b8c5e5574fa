#pragma once

#include "engine/MultiSearch.h"
#include "platform/desktop/WindowTypes.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pel::engine {

class clsMain;

// The window watchdog: closes the desktop's top-level windows that a window
// rule (type 5: title, the character 1, class) names, in steps of the main
// window's tmrWatchDog.
//
// The watchdog sees only accepted windows: visible top-level windows with a
// title that is not empty once trimmed, that are not the program's own (the
// windows it made itself, and any window of the program's long title). What a
// window says of its owner (its process) never makes it the program's own. It never lists, counts or closes
// any other window. A window rule with an empty title or class, or without the
// character 1, closes nothing.
//
// A rule matches a listed window when its class occurs somewhere in the window
// list (in any class, title or handle) and then either a listed window has
// exactly the rule's class and title, or else the first listed window whose
// title contains the rule's title is taken, whatever its class.
class modEnum {
public:
    explicit modEnum(clsMain& engine);

    // One step: the rule title of a newly closed window, or "". A step scans
    // when the number of accepted windows changed or while the repeat countdown
    // runs; otherwise it only counts.
    std::string WatchDogTick();
    // The list of accepted windows built afresh: class, 1, title, 1, handle in
    // decimal, per window, all joined by the character 1 ("" for none).
    std::string GetWindowList();
    // The next step scans.
    void ResetWindowCount() { previousCount_ = 0; }

    int RepeatCountdown() const { return countdown_; }

    // Title and class are cut like the system's buffers: at most 511 and 49
    // characters.
    static constexpr std::size_t kMaxTitle = 511;
    static constexpr std::size_t kMaxClass = 49;

private:
    struct Listed {
        std::string className;
        std::string title;
        platform::WindowHandle handle = 0;
    };
    // A window rule split into its parts; `usable` is false for a rule that
    // must close nothing.
    struct WindowRule {
        std::string title;
        std::string className;
        bool usable = false;
        std::size_t titleIndex = 0; // into the distinct titles and classes
        std::size_t classIndex = 0;
    };

    // While a step scans, the main window shows it: the bar animation while
    // the window is visible, and the countdown in its diagnostic layout.
    static constexpr int kDiagnosticTwips = 6000;
    void showScan() const;
    bool accepted(platform::WindowHandle window, std::string& title) const;
    // Counts the accepted windows and keeps their handles and titles.
    int CountWindows();
    // The window list of the windows the last count kept.
    int ListSeenWindows();
    int BuildWindowList();
    platform::WindowHandle CloseRuleWindows();
    platform::WindowHandle FindRuleWindow(std::size_t ruleIndex);
    void prepareRules();
    void matchList();

    clsMain& engine_;
    int windowCount_ = 0;
    int previousCount_ = 0;
    std::vector<Listed> list_;
    std::vector<Listed> seen_; // the last count's windows (no class), buffers kept
    std::size_t seenCount_ = 0;
    std::string closedTitle_;
    platform::WindowHandle lastClosed_ = 0;
    int countdown_ = 0;

    // The window rules of the rule list's current generation and their searches.
    std::uint64_t rulesGeneration_ = ~std::uint64_t{0};
    std::vector<WindowRule> windowRules_;
    // The distinct classes and titles of the usable rules and their searches.
    MultiSearch classSearch_;
    MultiSearch titleSearch_;
    std::unordered_set<std::string> ruleTitles_;
    // Per distinct class and title, for the present list: whether the class
    // occurs in the list, and the first listed window whose title holds the
    // title.
    bool listMatched_ = false;
    std::vector<char> classOccurs_;
    std::vector<std::int32_t> firstTitleHit_;
    // Listed windows whose title is exactly a rule's title, by class + '\1' + title.
    std::unordered_map<std::string, platform::WindowHandle> exact_;
};

} // namespace pel::engine
