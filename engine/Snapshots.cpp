#include "engine/Snapshots.h"

#include "common/settings/clsIni.h"
#include "engine/BrowserErrors.h"
#include "engine/EngineSettings.h"
#include "engine/MainWindowPort.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/browser/Browser.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>

namespace pel::engine {

namespace {

constexpr char kSeparator = '|';
constexpr std::size_t kFieldsPerBrowser = 7;
constexpr std::size_t kAddressField = 6;
constexpr std::size_t kShortLength = 40;
constexpr const char* kSection = "Snapshot";

std::string slotKey(int slot)
{
    return std::to_string(slot) + "M";
}

// The fields between the separators; an empty text has none.
std::vector<std::string> splitFields(const std::string& text)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(kSeparator, start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// The start of each group: 0, 7, 14, ... while the group starts before the
// last field (a final "|" leaves one empty field after the last group).
std::vector<std::size_t> groupStarts(const std::vector<std::string>& fields)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i + 1 < fields.size(); i += kFieldsPerBrowser)
        starts.push_back(i);
    return starts;
}

platform::ShowCommand showCommand(int32_t number)
{
    using platform::ShowCommand;
    switch (number) {
    case 0: return ShowCommand::Hide;
    case 2: return ShowCommand::Minimized;
    case 3: return ShowCommand::Maximized;
    default: return ShowCommand::Normal;
    }
}

bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

Snapshots::Snapshots(clsMain& engine)
    : engine_(engine)
{
}

std::string Snapshots::EncodeAddress(const std::string& address)
{
    std::string out;
    for (char c : address) {
        switch (c) {
        case kSeparator: out += "%7C"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Snapshots::GetSnapshot() const
{
    const clsWndUtils* utils = engine_.moWndUtils();
    if (!utils)
        return {};
    std::string text;
    bool complete = true;
    const std::vector<IEItemPtr>& items = utils->IECollection();
    for (std::size_t n = 0; n < items.size() && n < kMostBrowsers && complete; ++n) {
        complete = ignoreBrowserErrors([&] {
            const IEItemPtr& item = items[n];
            const std::optional<platform::WindowPlacement> place = platform::desktop().placement(item->mlHwnd);
            if (!place || !item->moIE())
                throw platform::BrowserDisconnected();
            const platform::DocumentPtr document = item->moIE()->document();
            const platform::Rect& r = place->normalPosition;
            for (long value : {long(r.left), long(r.top), long(r.right), long(r.bottom), long(place->flags),
                               long(place->showCommand)})
                text += std::to_string(value) + kSeparator;
            text += EncodeAddress(document ? document->url() : item->moIE()->locationUrl()) + kSeparator;
        });
    }
    return complete ? text : std::string();
}

std::string Snapshots::readSlot(int slot) const
{
    common::clsIni ini;
    ini.FileName(settingsFilePath(engine_.ProgramFolder()).string());
    return ini.FileRead(kSection, slotKey(slot), "");
}

bool Snapshots::writeSlot(int slot, const std::string& text) const
{
    common::clsIni ini;
    ini.FileName(settingsFilePath(engine_.ProgramFolder()).string());
    return ini.FileWrite(kSection, slotKey(slot), text);
}

bool Snapshots::SaveSnapShot(int slot)
{
    if (slot < 1 || slot > kSlots)
        return false;
    const std::string text = GetSnapshot();
    if (text.empty()) {
        platform::MsgBox(engine_.TrRes(107));
        return false;
    }
    // The settings file gives back at most kMostStored bytes of a value: a
    // longer snapshot would reopen cut addresses and lose browsers.
    if (text.size() > kMostStored) {
        platform::MsgBox(engine_.TrRes(kTooLongText));
        return false;
    }
    if (!writeSlot(slot, text)) {
        platform::MsgBox(engine_.TrRes(kNotWrittenText));
        return false;
    }
    RefreshSnapshotButtons();
    return true;
}

bool Snapshots::ClearSnapShot(int index)
{
    if (index < 0 || index >= kSlots)
        return false;
    writeSlot(index + 1, "");
    RefreshSnapshotButtons();
    return true;
}

void Snapshots::ShowSnapshot(int slot)
{
    const clsWndUtils* utils = engine_.moWndUtils();
    if (utils && utils->IECollection().size() > clsWndUtils::kWrapperLimit) {
        platform::MsgBox(engine_.TrRes(106));
        return;
    }
    if (slot < 1 || slot > kSlots)
        return;
    MainWindowPort* frm = engine_.MainWindow();
    if (frm)
        frm->setEnabled(false);
    const std::vector<std::string> fields = splitFields(readSlot(slot));
    for (std::size_t first : groupStarts(fields)) {
        if (!reopen(fields, first))
            break;
    }
    if (frm)
        frm->setEnabled(true);
}

bool Snapshots::reopen(const std::vector<std::string>& fields, std::size_t first) const
{
    if (first + kAddressField >= fields.size())
        return false;
    int32_t numbers[6];
    for (std::size_t k = 0; k < 6; ++k) {
        const std::optional<int32_t> n = parseIniLong(fields[first + k]);
        if (!n)
            return false;
        numbers[k] = *n;
    }
    return ignoreBrowserErrors([&] {
        const platform::BrowserPtr browser = platform::createBrowserApplication();
        browser->setRegisterAsBrowser(true);
        platform::WindowPlacement place;
        place.flags = static_cast<uint32_t>(numbers[4]);
        place.showCommand = showCommand(numbers[5]);
        place.minPosition = {0, 0};
        place.maxPosition = {0, 0};
        place.normalPosition = {numbers[0], numbers[1], numbers[2], numbers[3]};
        platform::desktop().setPlacement(browser->hwnd(), place);
        QCoreApplication::processEvents();
        browser->setVisible(true);
        browser->navigate2(fields[first + kAddressField]);
        QCoreApplication::processEvents();
    });
}

void Snapshots::RefreshSnapshotButtons()
{
    MainWindowPort* frm = engine_.MainWindow();
    if (!frm)
        return;
    for (int slot = 1; slot <= kSlots; ++slot) {
        const std::string text = readSlot(slot);
        if (text.empty())
            frm->setSnapshotButton(slot - 1, kEmptyColour, std::nullopt);
        else
            frm->setSnapshotButton(slot - 1, kUsedColour, SnapshotTooltip(text));
    }
}

std::string Snapshots::SnapshotTooltip(const std::string& text)
{
    const std::vector<std::string> fields = splitFields(text);
    std::string tip;
    int k = 0;
    for (std::size_t first : groupStarts(fields)) {
        if (first + kAddressField >= fields.size())
            break;
        tip += std::to_string(++k) + ". " + ShortenText(fields[first + kAddressField]) + ". ";
    }
    return tip;
}

std::string Snapshots::ShortenText(const std::string& text)
{
    // Characters, not bytes: a cut never splits one.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isUtf8Continuation(text[i]))
            continue;
        if (chars == kShortLength)
            return text.substr(0, i) + "...";
        ++chars;
    }
    return text;
}

} // namespace pel::engine
