#pragma once

// Language packs: the texts of the windows and of most run-time messages, by number.
//
// HOW A WINDOW CARRIES ITS TEXT NUMBERS
//
// - Every translatable control (widget or QAction) has the Qt property "Tag"
//   (kTagProperty) holding its text number as text, e.g. "13" — a dynamic property
//   (w->setProperty("Tag", "13"), or SetTextNumber(w, 13)) or the Q_PROPERTY of a
//   skinned control. A Tag that is empty or missing leaves the control alone; a Tag
//   that is not a number from 0 to 1000 ("PAGE") only empties its tooltip.
// - A menu item has the Qt property "HelpContextID" (kHelpContextIdProperty, an
//   int; SetHelpContextID(action, 110)) on its QAction, or on the QMenu of a
//   sub-menu (or on that menu's menuAction()). Its objectName is the design name
//   ("mnuFile"): the fixed menu list of the deliverable is found by name.
// - SetLanguage walks all children of the window (widgets and actions, in creation
//   order) and sets, by property name:
//     Caption     -> the Q_PROPERTY "Caption" when the control declares one, else
//                    QAction/QAbstractButton/QLabel text, QMenu/QGroupBox title,
//                    a top-level window's windowTitle (QLabels with automatic text
//                    format are switched to plain text: packs never give rich text);
//     ToolTipText -> the Q_PROPERTY "ToolTipText" when declared, else toolTip;
//     Tip         -> the Q_PROPERTY "Tip" of caption panels (FXPanel) and, in the
//                    main program, seven-segment counters (Seg).
//   A control that has none of these keeps what it shows. A text "caption%%tip"
//   gives the caption and the tooltip; caption panels then keep their caption.
//
// PACK FILES
//
// One text file per language in AppPath()/"LangPacks", named by the language
// ("[US] English" is the default). Lines: "Version<sep><number>", comments starting
// with ' ; or #, blank lines, and "<number><TAB><text>" for numbers 0 to 1000.

#include "platform/com/Variant.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

class QObject;

namespace pel::common {

inline constexpr char kTagProperty[] = "Tag";
inline constexpr char kHelpContextIdProperty[] = "HelpContextID";
inline constexpr char kDefaultLanguage[] = "[US] English";
inline constexpr int kMaxTextNumber = 1000;

// The deliverable that owns a language pack object: it fixes the version that a
// pack must reach, the title of the pack's message boxes, the menu items that
// SetLanguage(window, menus) translates and where `Tip` is set.
enum class LangPackOwner { MainProgram, HostsEditor, Launcher, SiteManager, QuickSearch, FolderViewer };

class clsLangPack {
public:
    explicit clsLangPack(LangPackOwner owner = LangPackOwner::MainProgram);

    LangPackOwner Owner() const { return owner_; }
    void SetOwner(LangPackOwner owner) { owner_ = owner; }
    // The deliverable's main window, whose fixed menu items SetLanguage translates
    // when given its second argument (whichever window is passed). Without one the
    // passed window is used.
    void SetMainWindow(QWidget* mainWindow);

    // Loads the pack `sLang` from the folder "LangPacks" of the program folder. A
    // missing pack, or a name that is not a plain file name there (a path, "..",
    // control characters), falls back to "[US] English". Shows a message box and
    // returns False when no pack can be opened, when a line is malformed (the texts
    // before it stay), when the pack has no version or one older than the
    // deliverable's (the texts stay in use). True when all went well.
    bool ReadLangPack(const std::string& sLang);
    // The text with number `lRes`; empty when there is none.
    std::string TrRes(long lRes) const;
    // Translates the controls of `fForm` (see above).
    void SetLanguage(QWidget* fForm);
    // The same, and also the deliverable's fixed menu items; the value of
    // `vNoMenus` does not matter.
    void SetLanguage(QWidget* fForm, const pel::com::Variant& vNoMenus);
    // A copy of all texts (1001 entries once a pack was read).
    std::vector<std::string> LangPack() const { return texts_; }
    // Takes the texts handed over by the host, index for index.
    void LangPack(const std::vector<std::string>& sPack);
    // Never set; kept for callers that read it.
    std::string CurrentLanguage() const { return {}; }

    // The deliverable's version number that a pack's version must reach (130, ...).
    int VersionNumber() const;
    // The title of the pack's message boxes.
    std::string Title() const;

    // The folder of the language packs: AppPath() / "LangPacks".
    static std::filesystem::path LangPackFolder();
    // Whether `sLang` can name a pack: a plain file name (no separators, not "."
    // or "..", no NUL or control characters).
    static bool IsPlainLanguageName(const std::string& sLang);

private:
    enum class ReadResult { Ok, Corrupted };
    ReadResult readLines(const std::filesystem::path& path, bool& opened);
    bool checkVersion() const;
    void translate(QObject* control) const;
    void translateMenus(QWidget* fForm) const;

    LangPackOwner owner_;
    QPointer<QWidget> mainWindow_;
    std::vector<std::string> texts_;
    std::string version_;
    bool packLoaded_ = false;
};

// The deliverable's language-pack object, created on first use.
clsLangPack& g_LangPack();

// Sets a control's text number ("Tag") and a menu item's help context id.
void SetTextNumber(QObject* control, int textNumber);
void SetHelpContextID(QObject* menuItem, int textNumber);

} // namespace pel::common
