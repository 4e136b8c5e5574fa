/*
 * Loads a table of numbered texts from a language pack and puts those texts on Qt controls and
 * menu items. ReadLangPack empties the table, lets readLines fill it from the chosen pack or the
 * default one, then has checkVersion compare the pack's version with the owner's. SetLanguage
 * walks a window and uses each control's Tag as an index into the table. The table can also be
 * handed over by a caller instead of being read. packLoaded_ links the two halves: until a pack
 * was opened or handed over, SetLanguage changes nothing.
 */
#include "common/langpack/clsLangPack.h"

#include "platform/core/AsciiText.h"

#include "common/settings/AppPath.h"
#include "common/strings/Windows1252.h"
#include "common/textfiles/clsTextFileRead.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace pel::common {

namespace {

struct OwnerInfo {
    // Lowest pack version accepted: a pack at 100 passes for the launcher but counts as too old
    // for the main program at 130.
    int version;
    const char* title;
    // Lets translate() fill the Tip property of Seg controls too; FXPanel controls get it whatever
    // the owner.
    bool tipOnCounter;
    // Compared exactly with objectName, so spelling and case count; an entry with no matching
    // object is skipped.
    std::vector<const char*> menuItems;
};

const OwnerInfo& ownerInfo(LangPackOwner owner)
{
    static const OwnerInfo mainProgram{
        130, "Tavro Pelmora Ruzazavav", true, {"mnuFile",  "mnuStart",   "mnuNatural", "mnuStrict",     "mnuQuit",
                                               "mnuTools", "mnuAllowed", "mnuOptions", "mnuTerminated", "mnuScrubly",
                                               "mnuFavo",  "mnuFillbee", "mnuHelp",    "mnuAbout",      "mnuHelpSite",
                                               "mnuCheck", "mnuExplore", "mnucookies", "mnuIEHistory",  "mnuFavorites",
                                               "mnuCache", "MnuHost"}};
    static const OwnerInfo hostsEditor{131,
                                       "Tavro Hosts Editor",
                                       false,
                                       {"mnuFile", "mnuOpen", "mnuOpenActive", "mnuSave", "mnuSaveActive", "mnuQuit",
                                        "mnuTools", "mnuAdd", "mnuEdit", "mnuRemove", "mnuAddComment", "mnuBlanco",
                                        "mnuNotepad", "mnuFormat"}};
    // The launcher runs inside another program: its boxes carry its own name.
    static const OwnerInfo launcher{100, "pelstart", false, {}};
    static const OwnerInfo siteManager{130,
                                       "",
                                       false,
                                       {"mnuFile", "mnuExport", "mnuImport", "mnuQuit", "mnuTools", "mnuAdd", "mnuEdit",
                                        "mnuRemove", "mnuMaster", "mnuHelp", "mnuSupport", "mnuVersions"}};
    static const OwnerInfo plainWindows{130, "", false, {}};
    switch (owner) {
    case LangPackOwner::MainProgram: return mainProgram;
    case LangPackOwner::HostsEditor: return hostsEditor;
    case LangPackOwner::Launcher: return launcher;
    case LangPackOwner::SiteManager: return siteManager;
    case LangPackOwner::QuickSearch:
    case LangPackOwner::FolderViewer: break;
    }
    return plainWindows;
}

constexpr char kNoDefaultPack[] = "Cannot find default language pack: English";
constexpr char kCorrupted[] = "Fatal error while reading language pack - it's corrupted.";
constexpr char kMissingVersion[] = "Missing version in language pack or it's corrupted, please change language!!";
constexpr int kOlderPackText = 145;
// Shown when an older pack does not hold its own warning text.
constexpr char kOlderPackFallback[] =
    "This language pack is older than the program: some texts may be missing. Please update the language pack.";

// A whole number with optional blanks around it.
std::optional<long> parseTextNumber(std::string_view s)
{
    // from_chars skips no blanks and takes no plus sign, so both are removed first: " 2 " and "+2"
    // give 2.
    s = platform::trimmed(s, platform::kSpace);
    if (s.empty())
        return std::nullopt;
    if (s.front() == '+')
        s.remove_prefix(1);
    long n = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text has to be consumed: "2x" stops at the x and is refused, as is a number too
    // large for long.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return std::nullopt;
    return n;
}

// A version text read as a number: blanks are ignored, reading stops at the first
// character that cannot continue the number; no number gives 0.
double versionValue(std::string_view s)
{
    // Collects only characters that from_chars can use: "1 3 1" becomes "131", and "131 beta" ends
    // at the b with "131".
    std::string digits;
    bool point = false, exponent = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c == '+' && digits.empty()) {
            continue; // from_chars takes no leading plus
        } else if ((c == '+' || c == '-') && (digits.empty() || digits.back() == 'e')) {
            // A sign counts only at the start or right after the exponent mark, so "130-2" ends at
            // the minus and reads as 130.
            digits += c;
        } else if (c == '.' && !point && !exponent) {
            point = true;
            digits += c;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && !exponent && !digits.empty()) {
            // The mark d is rewritten as e, the only one from_chars knows: "1d2" reads as 100.
            exponent = true;
            digits += 'e';
        } else {
            break;
        }
    }
    double value = 0;
    // from_chars stops at what it cannot use ("12e" reads 12).
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Whether the control is of the class `name` or derives from it, whatever its
// namespace (the skinned controls live in a library above this one).
bool isOfClass(const QObject* o, std::string_view name)
{
    for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
        std::string_view cls = m->className();
        // What precedes the match must end a namespace: "x::FXPanel" matches "FXPanel",
        // "MyFXPanel" does not.
        if (cls.ends_with(name)
            && (cls.size() == name.size() || cls.substr(0, cls.size() - name.size()).ends_with("::")))
            return true;
    }
    return false;
}

// setProperty with an undeclared name would create a dynamic property that shows nothing, so the
// meta-object is asked first. False tells the caller to use the ordinary Qt setter.
bool setDeclared(QObject* o, const char* name, const QString& value)
{
    if (o->metaObject()->indexOfProperty(name) < 0)
        return false;
    o->setProperty(name, value);
    return true;
}

// A declared Caption wins, otherwise the first matching Qt class decides. QMenu must come before
// the window case: a menu is itself a window and would get a window title instead.
void setCaption(QObject* o, const QString& text)
{
    if (setDeclared(o, "Caption", text))
        return;
    if (auto* action = qobject_cast<QAction*>(o)) {
        action->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(o)) {
        menu->setTitle(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(o)) {
        box->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(o)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(o)) {
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
        label->setText(text);
    } else if (auto* widget = qobject_cast<QWidget*>(o); widget && widget->isWindow()) {
        widget->setWindowTitle(text);
    }
}

// An empty text clears a widget's tooltip, while a QAction without one falls back to a tooltip
// made from its text.
void setToolTipText(QObject* o, const QString& text)
{
    if (setDeclared(o, "ToolTipText", text))
        return;
    if (auto* action = qobject_cast<QAction*>(o))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(o))
        widget->setToolTip(text);
}

// The text number a property holds; nullopt when it is not a number.
std::optional<long> numberIn(const QVariant& v)
{
    bool ok = false;
    // Going through text lets one function read both a Tag held as a string and a HelpContextID
    // held as an int.
    long n = v.toString().trimmed().toLong(&ok);
    return ok ? std::optional<long>(n) : std::nullopt;
}

} // namespace

clsLangPack::clsLangPack(LangPackOwner owner)
    : owner_(owner)
{
}

void clsLangPack::SetMainWindow(QWidget* mainWindow)
{
    mainWindow_ = mainWindow;
}

int clsLangPack::VersionNumber() const
{
    return ownerInfo(owner_).version;
}

std::string clsLangPack::Title() const
{
    return ownerInfo(owner_).title;
}

fs::path clsLangPack::LangPackFolder()
{
    return AppPath() / "LangPacks";
}

// ReadLangPack joins the name to the pack folder, so anything that could lead out of it or into a
// sub-folder is refused. Dots are refused only as the whole name: "..dots" is a plain name.
bool clsLangPack::IsPlainLanguageName(const std::string& sLang)
{
    if (sLang.empty() || sLang == "." || sLang == "..")
        return false;
    // unsigned char matters: as signed values, bytes from 0x80 up (accented letters in UTF-8)
    // would be negative and fail the control-character test.
    for (unsigned char c : sLang) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

// Stores into texts_ by index, so ReadLangPack must size it first. When the file does not open the
// result is still Ok, so the caller has to look at `opened` before the result.
clsLangPack::ReadResult clsLangPack::readLines(const fs::path& path, bool& opened)
{
    clsTextFileRead reader;
    reader.Path(path.string());
    opened = reader.OpenTextFile();
    if (!opened)
        return ReadResult::Ok;

    std::string line;
    bool first = true;
    reader.GetNextLine(line);
    // A pack without a single LF (its lines ended by CR alone, say) is one line
    // that no LF closes: it holds no line at all, so nothing is stored and the
    // missing version is reported.
    if (!reader.Eof() && !reader.LineEnded())
        return ReadResult::Ok;
    // A pack that starts with the UTF-8 byte order mark is UTF-8; every other
    // pack is Windows-1252, as translators' editors write it.
    bool utf8 = false;
    // The next line is read at the foot of the body, so a `continue` added above it would handle
    // the same line forever.
    while (!reader.Eof()) {
        // The mark goes before the line is classified, or a comment or Version on the first line
        // would not be recognised.
        if (first && line.starts_with(Windows1252::kUtf8Bom)) {
            line.erase(0, Windows1252::kUtf8Bom.size());
            utf8 = true;
        }
        first = false;
        if (!utf8)
            line = Windows1252::decode(line);
        const bool comment = !line.empty() && (line[0] == '\'' || line[0] == ';' || line[0] == '#');
        // Only spaces make a blank line; a line of tabs goes on to the number check and fails
        // there.
        const bool blank = line.find_first_not_of(' ') == std::string::npos;
        const bool versionLine = line.starts_with("Version");
        // Drops "Version" and the one character after it, whatever it is: "Version=131" leaves
        // "131". A later Version line replaces an earlier one.
        if (versionLine)
            version_ = line.size() > 8 ? line.substr(8) : std::string();
        if (!comment && !blank && !versionLine) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                return ReadResult::Corrupted;
            const std::optional<long> number = parseTextNumber(std::string_view(line).substr(0, tab));
            if (!number || *number < 0 || *number > kMaxTextNumber)
                return ReadResult::Corrupted;
            const std::string_view rest = std::string_view(line).substr(tab + 1);
            // A repeated number overwrites the earlier text. What follows a second tab is dropped;
            // without one, find gives npos and the whole rest is taken.
            texts_[static_cast<std::size_t>(*number)] = std::string(rest.substr(0, rest.find('\t')));
        }
        reader.GetNextLine(line);
    }
    // A read that failed before the end counts as a corrupted pack.
    return reader.Error().empty() ? ReadResult::Ok : ReadResult::Corrupted;
}

// No version text at all gives the missing-version box, while "new" reads as 0 and gives the
// older-pack box. This runs after loading because that warning is itself a text of the pack.
bool clsLangPack::checkVersion() const
{
    if (version_.empty()) {
        platform::MsgBox(kMissingVersion, platform::vbOKOnly, Title());
        return false;
    }
    if (VersionNumber() > versionValue(version_)) {
        std::string warning = TrRes(kOlderPackText);
        platform::MsgBox(warning.empty() ? kOlderPackFallback : warning, platform::vbOKOnly, Title());
        return false;
    }
    return true;
}

bool clsLangPack::ReadLangPack(const std::string& sLang)
{
    // Reset before either attempt, so no text of a previous pack shows through where the new one
    // has none.
    texts_.assign(kMaxTextNumber + 1, std::string());
    version_.clear();
    packLoaded_ = false;

    bool opened = false;
    ReadResult result = ReadResult::Ok;
    if (IsPlainLanguageName(sLang))
        result = readLines(LangPackFolder() / sLang, opened);
    // Only a pack that could not be opened leads to the default; one that opens but is malformed
    // is reported instead.
    if (!opened)
        result = readLines(LangPackFolder() / kDefaultLanguage, opened);
    if (!opened) {
        platform::MsgBox(kNoDefaultPack, platform::vbOKOnly, Title());
        return false;
    }
    // Set before the checks below: a malformed or older pack makes this function return false, yet
    // SetLanguage still uses its texts.
    packLoaded_ = true;
    if (result == ReadResult::Corrupted) {
        platform::MsgBox(kCorrupted, platform::vbOKOnly, Title());
        return false;
    }
    return checkVersion();
}

std::string clsLangPack::TrRes(long lRes) const
{
    // The bound is the table's present size, not kMaxTextNumber: the table is empty before a pack
    // is read and may be short when handed over.
    if (lRes < 0 || static_cast<std::size_t>(lRes) >= texts_.size())
        return {};
    return texts_[static_cast<std::size_t>(lRes)];
}

void clsLangPack::LangPack(const std::vector<std::string>& sPack)
{
    // An empty list becomes a table with one empty text, and it too counts as loaded.
    texts_ = sPack.empty() ? std::vector<std::string>{std::string()} : sPack;
    packLoaded_ = true;
}

void clsLangPack::translate(QObject* control) const
{
    const QVariant tag = control->property(kTagProperty);
    if (!tag.isValid() || tag.toString().isEmpty())
        return;
    const std::optional<long> number = numberIn(tag);
    if (!number || *number < 0 || *number > kMaxTextNumber) {
        setToolTipText(control, QString());
        return;
    }
    const QString text = QString::fromStdString(TrRes(*number));
    const qsizetype split = text.indexOf(QStringLiteral("%%"));
    if (split < 0) {
        setCaption(control, text);
        setToolTipText(control, QString());
        return;
    }
    const QString caption = text.left(split);
    QString tip = text.mid(split + 2);
    // "Save%%Stores it%%x" gives the caption "Save" and the tip "Stores it". With no second mark
    // indexOf gives -1, and left(-1) returns the whole string.
    tip = tip.left(tip.indexOf(QStringLiteral("%%"))); // up to a second "%%", if any
    const bool panel = isOfClass(control, "FXPanel");
    if (!panel)
        setCaption(control, caption);
    setToolTipText(control, tip);
    if (panel || (ownerInfo(owner_).tipOnCounter && isOfClass(control, "Seg")))
        setDeclared(control, "Tip", tip);
}

void clsLangPack::translateMenus(QWidget* fForm) const
{
    // mainWindow_ is a QPointer: once that window is destroyed it reads as null and the passed
    // form is searched instead.
    QWidget* window = mainWindow_ ? mainWindow_.data() : fForm;
    for (const char* name : ownerInfo(owner_).menuItems) {
        QObject* item = window->findChild<QObject*>(QString::fromLatin1(name));
        if (!item)
            continue;
        QVariant id = item->property(kHelpContextIdProperty);
        if (!id.isValid())
            if (auto* menu = qobject_cast<QMenu*>(item))
                id = menu->menuAction()->property(kHelpContextIdProperty);
        const std::optional<long> number = id.isValid() ? numberIn(id) : std::nullopt;
        if (number && *number >= 0 && *number <= kMaxTextNumber)
            setCaption(item, QString::fromStdString(TrRes(*number)));
    }
}

void clsLangPack::SetLanguage(QWidget* fForm)
{
    // Without texts (no pack could be read) the windows keep their design texts.
    if (!fForm || !packLoaded_)
        return;
    // Covers descendants at any depth, but not fForm itself.
    for (QObject* control : fForm->findChildren<QObject*>())
        translate(control);
}

void clsLangPack::SetLanguage(QWidget* fForm, const pel::com::Variant&)
{
    SetLanguage(fForm);
    if (fForm && packLoaded_)
        translateMenus(fForm);
}

// Starts with MainProgram as owner. Another deliverable has to call SetOwner before ReadLangPack,
// which takes the required version and the box title from the owner.
clsLangPack& g_LangPack()
{
    static clsLangPack pack;
    return pack;
}

void SetTextNumber(QObject* control, int textNumber)
{
    control->setProperty(kTagProperty, QString::number(textNumber));
}

void SetHelpContextID(QObject* menuItem, int textNumber)
{
    menuItem->setProperty(kHelpContextIdProperty, textNumber);
}

} // namespace pel::common
