#pragma once

#include "engine/MainWindowPort.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pel::engine::test {

// A main window that only remembers what the engine wrote into it.
class FakeMainWindow : public MainWindowPort {
public:
    int height = 4035;
    bool visible = true;
    bool minimized = false;
    bool enabled = true;
    bool busyCursor = false;
    int icon = 0;
    bool normalState = false;
    // Layout values in the order they were set.
    std::vector<std::pair<LayoutValue, int>> layoutSteps;
    std::map<LayoutValue, int> layout;
    struct SlotButton {
        std::uint32_t colour = 0;
        std::string tooltip;
    };
    std::array<SlotButton, 5> snapshotButtons{};
    TwipsSize trayMenuSize{1800, 2400};
    bool trayMenuLoaded = false;
    std::optional<std::pair<int, int>> trayMenuShownAt;
    // The watchdog's bar animations, and its countdown texts in order.
    int spectrumFrames = 0;
    std::vector<std::string> repeaterTexts;
    std::vector<std::string> queue;
    int selectedLine = -1;
    std::string status;
    std::string counter;
    std::vector<std::string> terminated;
    bool startPressed = false;
    std::string startCaption;
    int startTag = 0;
    bool startChecked = false;
    bool natural = false;
    std::vector<std::pair<std::string, std::intptr_t>> active;
    // Run after the browser list was emptied, and after each line was added.
    std::function<void()> onClearActive;
    std::function<void(std::intptr_t)> onAddActive;
    // Run after an entry was added to the closed list.
    std::function<void()> onTerminated;
    std::string wrappedCount;
    std::string activeClass;
    std::string activeTitle;
    std::uint32_t validColour = 0x123456;
    std::uint32_t mouseColour = 0x123456;
    std::uint32_t allowedColour = 0x123456;
    int mouseHookInterval = 2000;
    bool mouseHookRunning = false;
    int mouseHookRestarts = 0;
    bool deleteIEsEnabled = true;
    bool floatingAdsRunning = false;
    int adsCounter = 0;
    int iconTimerStarts = 0;
    bool quitTimerStarted = false;
    bool dumpInfoCleared = false;
    struct NavigationError {
        std::intptr_t hwnd = 0;
        std::string url;
        std::string statusCode;
    };
    // Each navigation-error assistant asked for, in order.
    std::vector<NavigationError> navigationErrors;

    std::intptr_t windowHandle() const override { return 0; }
    int heightTwips() const override { return height; }
    bool isVisible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    void setMinimized() override { minimized = true; }
    void setNormalState() override
    {
        minimized = false;
        normalState = true;
    }
    void setEnabled(bool e) override { enabled = e; }
    void setBusyCursor() override { busyCursor = true; }
    void addMinimizeBox() override {}
    void setIcon(int i) override { icon = i; }
    void clearDumpInfo() override { dumpInfoCleared = true; }
    int iconResource() const override { return icon; }
    void setLayoutValue(LayoutValue what, int twips) override
    {
        layoutSteps.emplace_back(what, twips);
        layout[what] = twips;
    }
    void setSnapshotButton(int index, std::uint32_t colour, const std::optional<std::string>& tooltip) override
    {
        snapshotButtons.at(static_cast<std::size_t>(index)).colour = colour;
        if (tooltip)
            snapshotButtons.at(static_cast<std::size_t>(index)).tooltip = *tooltip;
    }
    TwipsSize loadTrayMenu() override
    {
        trayMenuLoaded = true;
        return trayMenuSize;
    }
    void placeTrayMenu(int left, int top) override { trayMenuShownAt = std::make_pair(left, top); }
    std::optional<TwipsRect> trayMenuBounds() const override
    {
        if (!trayMenuLoaded || !trayMenuShownAt)
            return std::nullopt;
        return TwipsRect{trayMenuShownAt->first, trayMenuShownAt->second, trayMenuSize.width, trayMenuSize.height};
    }
    void unloadTrayMenu() override
    {
        trayMenuLoaded = false;
        trayMenuShownAt.reset();
    }
    void animateSpectrum() override { ++spectrumFrames; }
    void setRepeaterText(const std::string& t) override { repeaterTexts.push_back(t); }
    void showNavigationError(std::intptr_t hwnd, const std::string& url, const std::string& statusCode) override
    {
        navigationErrors.push_back({hwnd, url, statusCode});
    }
    int queueCount() const override { return static_cast<int>(queue.size()); }
    void queueClear() override
    {
        queue.clear();
        selectedLine = -1;
    }
    void queueAdd(const std::string& line) override { queue.push_back(line); }
    void queueSelectLast() override { selectedLine = static_cast<int>(queue.size()) - 1; }
    void setStatusText(const std::string& t) override { status = t; }
    void setCounterText(const std::string& t) override { counter = t; }
    void addToTerminatedList(const std::string& item) override
    {
        terminated.push_back(item);
        if (onTerminated)
            onTerminated();
    }
    void setStartButton(bool pressed, const std::string& caption, int tag) override
    {
        startPressed = pressed;
        startCaption = caption;
        startTag = tag;
    }
    void setStartMenuChecked(bool c) override { startChecked = c; }
    void setModeLook(bool n) override { natural = n; }
    void clearActiveList() override
    {
        active.clear();
        if (onClearActive)
            onClearActive();
    }
    void addActiveItem(const std::string& a, std::intptr_t h) override
    {
        active.emplace_back(a, h);
        if (onAddActive)
            onAddActive(h);
    }
    void setWrappedCount(const std::string& t) override { wrappedCount = t; }
    void setBrowserButtons(bool) override {}
    void setActiveClass(const std::string& t) override { activeClass = t; }
    void setActiveTitle(const std::string& t) override { activeTitle = t; }
    void setValidRectColour(std::uint32_t c) override { validColour = c; }
    void setMouseColour(std::uint32_t c) override { mouseColour = c; }
    void setAllowedColour(std::uint32_t c) override { allowedColour = c; }
    void restartMouseHookTimer(int ms) override
    {
        mouseHookInterval = ms;
        mouseHookRunning = true;
        ++mouseHookRestarts;
    }
    void setMouseHookTimerInterval(int ms) override { mouseHookInterval = ms; }
    void setDeleteIEsTimerEnabled(bool e) override { deleteIEsEnabled = e; }
    void startFloatingAdsTimer(int ticks) override
    {
        floatingAdsRunning = true;
        adsCounter = ticks;
    }
    void stopFloatingAdsTimer() override
    {
        floatingAdsRunning = false;
        adsCounter = 0;
    }
    void startIconTimer() override { ++iconTimerStarts; }
    void startQuitTimer() override { quitTimerStarted = true; }
};

// Language texts for tests: text N reads "T<N>".
inline std::string testText(int n)
{
    return "T" + std::to_string(n);
}

} // namespace pel::engine::test
