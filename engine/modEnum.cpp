#include "engine/modEnum.h"

#include "engine/MainWindowPort.h"
#include "engine/ModMain.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/core/AsciiText.h"
#include "platform/desktop/Desktop.h"

#include <QCoreApplication>

#include <algorithm>

namespace pel::engine {

using platform::desktop;
using platform::WindowHandle;

namespace {

// A window's title or class as the list holds it. Character 1 separates the
// list's fields and a window rule's title from its class: a window's own text
// (which any program or web page chooses) holds a space in its place, both
// where the list is offered and where rules are matched.
std::string cut(std::string text, std::size_t most)
{
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    if (text.size() > most)
        text.resize(most);
    std::replace(text.begin(), text.end(), '\1', ' ');
    return std::string(platform::trimmed(text, platform::kSpace));
}

} // namespace

modEnum::modEnum(clsMain& engine)
    : engine_(engine)
{
}

bool modEnum::accepted(WindowHandle window, std::string& title) const
{
    platform::Desktop& d = desktop();
    if (!d.isVisible(window))
        return false;
    // The program's own windows, whatever their title: those it made itself
    // (its widgets). A window's claim to belong to this process (_NET_WM_PID,
    // which any client can set) does not make it the program's.
    if (d.widgetOf(window))
        return false;
    title = cut(d.title(window), kMaxTitle);
    return !title.empty() && title != kLongTitle;
}

int modEnum::CountWindows()
{
    std::size_t count = 0;
    for (const WindowHandle window : desktop().topLevelWindows()) {
        if (count == seen_.size())
            seen_.emplace_back();
        if (accepted(window, seen_[count].title))
            seen_[count++].handle = window;
    }
    seenCount_ = count;
    return static_cast<int>(count);
}

int modEnum::ListSeenWindows()
{
    list_.resize(seenCount_);
    listMatched_ = false;
    for (std::size_t i = 0; i < seenCount_; ++i) {
        list_[i].handle = seen_[i].handle;
        list_[i].title.swap(seen_[i].title);
        list_[i].className = cut(desktop().className(list_[i].handle), kMaxClass);
    }
    windowCount_ = static_cast<int>(list_.size());
    return windowCount_;
}

int modEnum::BuildWindowList()
{
    list_.clear();
    listMatched_ = false;
    std::string title;
    for (const WindowHandle window : desktop().topLevelWindows()) {
        if (accepted(window, title))
            list_.push_back(Listed{cut(desktop().className(window), kMaxClass), title, window});
    }
    windowCount_ = static_cast<int>(list_.size());
    return windowCount_;
}

std::string modEnum::GetWindowList()
{
    BuildWindowList();
    std::string text;
    for (const Listed& w : list_) {
        if (!text.empty())
            text += '\1';
        text += w.className + '\1' + w.title + '\1' + std::to_string(w.handle);
    }
    return text;
}

std::string modEnum::WatchDogTick()
{
    if (engine_.Quitting())
        return {};
    windowCount_ = CountWindows();
    std::string result;
    if (windowCount_ != previousCount_ || countdown_ != 0) {
        // The list of the windows just counted: nothing ran in between.
        ListSeenWindows();
        QCoreApplication::processEvents();
        showScan();
        const int repeats = static_cast<int>(std::clamp(engine_.Settings().WatchDogIntervalRepeater, 0, 32767));
        if (countdown_ == -1)
            countdown_ = repeats;
        // Without repeats (0, or a negative setting), the step after a change is
        // the only scan: the countdown stays 0 instead of passing through -1,
        // which would reload it and scan at every step for ever.
        if (countdown_ >= 0 && repeats > 0)
            --countdown_;
        const WindowHandle closed = CloseRuleWindows();
        if (closed != 0 && closed != lastClosed_) {
            result = closedTitle_;
            countdown_ = repeats;
            closedTitle_.clear();
            lastClosed_ = closed;
        }
    }
    previousCount_ = windowCount_;
    return result;
}

void modEnum::showScan() const
{
    MainWindowPort* frm = engine_.MainWindow();
    if (!frm)
        return;
    if (frm->isVisible())
        frm->animateSpectrum();
    if (frm->heightTwips() > kDiagnosticTwips)
        frm->setRepeaterText(std::to_string(countdown_));
}

void modEnum::prepareRules()
{
    const RuleList& rules = engine_.Rules();
    if (rules.generation() == rulesGeneration_)
        return;
    rulesGeneration_ = rules.generation();
    windowRules_.clear();
    for (const Rule& rule : rules.items()) {
        if (rule.RuleType != rule_type::Window)
            continue;
        WindowRule parsed;
        const std::size_t split = rule.text.find(kWindowRuleSeparator);
        if (split != std::string::npos) {
            parsed.title = rule.text.substr(0, split);
            parsed.className = rule.text.substr(split + 1, rule.text.find(kWindowRuleSeparator, split + 1) - split - 1);
            parsed.usable = !parsed.title.empty() && !parsed.className.empty();
        }
        windowRules_.push_back(std::move(parsed));
    }
    // Rules often share a class or a title: each distinct one is searched once.
    std::vector<std::string> classes;
    std::vector<std::string> titles;
    std::unordered_map<std::string, std::size_t> classIndex;
    std::unordered_map<std::string, std::size_t> titleIndex;
    ruleTitles_.clear();
    for (WindowRule& rule : windowRules_) {
        if (!rule.usable)
            continue;
        rule.classIndex = classIndex.try_emplace(rule.className, classes.size()).first->second;
        if (rule.classIndex == classes.size())
            classes.push_back(rule.className);
        rule.titleIndex = titleIndex.try_emplace(rule.title, titles.size()).first->second;
        if (rule.titleIndex == titles.size())
            titles.push_back(rule.title);
        ruleTitles_.insert(rule.title);
    }
    classSearch_ = MultiSearch(classes);
    titleSearch_ = MultiSearch(titles);
    listMatched_ = false;
}

void modEnum::matchList()
{
    if (listMatched_)
        return;
    listMatched_ = true;
    classOccurs_.assign(classSearch_.patternCount(), 0);
    firstTitleHit_.assign(titleSearch_.patternCount(), -1);
    exact_.clear();
    // A rule's class cannot hold the character 1, so no occurrence crosses
    // from one field of the list into the next: each field is searched alone.
    const auto classFound = [&](std::size_t id) { classOccurs_[id] = 1; };
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Listed& w = list_[i];
        classSearch_.scan(w.className, classFound);
        classSearch_.scan(w.title, classFound);
        classSearch_.scan(std::to_string(w.handle), classFound);
        titleSearch_.scan(w.title, [&](std::size_t id) {
            if (firstTitleHit_[id] < 0)
                firstTitleHit_[id] = static_cast<std::int32_t>(i);
        });
        if (ruleTitles_.count(w.title))
            exact_.try_emplace(w.className + '\1' + w.title, w.handle);
    }
}

WindowHandle modEnum::FindRuleWindow(std::size_t ruleIndex)
{
    const WindowRule& rule = windowRules_[ruleIndex];
    if (!rule.usable)
        return 0;
    matchList();
    if (!classOccurs_[rule.classIndex])
        return 0;
    if (const auto it = exact_.find(rule.className + '\1' + rule.title); it != exact_.end())
        return it->second;
    const std::int32_t first = firstTitleHit_[rule.titleIndex];
    return first >= 0 ? list_[static_cast<std::size_t>(first)].handle : 0;
}

WindowHandle modEnum::CloseRuleWindows()
{
    prepareRules();
    WindowHandle result = 0;
    for (std::size_t i = 0; i < windowRules_.size(); ++i) {
        const WindowHandle window = FindRuleWindow(i);
        if (window == 0)
            continue;
        closedTitle_ = windowRules_[i].title;
        if (clsWndUtils* utils = engine_.moWndUtils())
            utils->TerminateWindowByHwnd(window);
        result = window;
        // Other events may run here, the rule editor among them: the rules
        // are taken afresh before the next one is matched.
        QCoreApplication::processEvents();
        BuildWindowList();
        prepareRules();
    }
    return result;
}

} // namespace pel::engine
