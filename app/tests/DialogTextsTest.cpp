// The language pack translates every dialog of the main program: each control
// that carries a text number shows that number's text, and texts from outside
// stay plain text.
#include "app/frmAddNew.h"
#include "app/frmAllowed.h"
#include "app/frmFirstTime.h"
#include "app/frmMessenger.h"
#include "app/frmNaviError.h"
#include "app/frmOptions.h"
#include "app/frmTooOld.h"
#include "app/frmTrayMenu.h"
#include "app/tests/DialogFixture.h"
#include "common/langpack/clsLangPack.h"
#include "common/settings/AppPath.h"
#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace pel;
using app::test::DialogTest;

namespace {

// Fills the pack with made-up texts, number N reading "LN". The engine's own texts read "TN", so a
// control that took its text from the engine or kept its built-in one is told apart from a
// translated one.
class DialogTextsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // One more than the highest number, so that kMaxTextNumber itself is a valid index.
        std::vector<std::string> texts(common::kMaxTextNumber + 1);
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = "L" + std::to_string(i);
        pack.LangPack(texts);
    }

    common::clsLangPack pack;
    // A second main window on the same engine, beside the base fixture's. It holds the address of
    // `pack`, so it must stay declared after it: members are destroyed in reverse order.
    app::frmMain translated{engine, &pack};
};

// The shown text of a control that carries a text number.
QString shownText(QObject* control)
{
    if (auto* menu = qobject_cast<QMenu*>(control))
        return menu->title();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    // Any other control has to offer its text as the property "Caption". One without it gives an
    // empty string, which fails the comparison in the tests.
    return control->property("Caption").toString();
}

} // namespace

TEST_F(DialogTextsTest, EveryNumberedControlShowsItsText)
{
    // The navigation error dialog is given the window handle of a browser, so one has to be open
    // before the dialogs are made.
    const platform::BrowserPtr browser = driver.openBrowser("about:blank");
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // The table holds functions, not dialogs, so that each dialog is made in its turn and
    // destroyed before the next one.
    const struct {
        const char* name;
        Make make;
    } dialogs[] = {
        {"frmAllowed", [&] { return std::make_unique<app::frmAllowed>(translated, engine); }},
        {"frmAddNew", [&] { return std::make_unique<app::frmAddNew>(translated, engine); }},
        {"frmFirstTime", [&] { return std::make_unique<app::frmFirstTime>(translated, engine); }},
        {"frmTooOld", [&] { return std::make_unique<app::frmTooOld>(translated, engine); }},
        {"frmMessenger", [&] { return std::make_unique<app::frmMessenger>(translated, engine); }},
        {"frmOptions", [&] { return std::make_unique<app::frmOptions>(translated, engine, &pack); }},
        {"frmNaviError",
         [&] {
             // The address looks like markup on purpose: a label that guesses its format would
             // render it as italic text, which the plain-text check below guards against.
             return std::unique_ptr<QWidget>(
                 app::frmNaviError::ShowDialog(translated, engine, browser->hwnd(), "<i>x</i>", "", {}));
         }},
    };
    for (const auto& d : dialogs) {
        const std::unique_ptr<QWidget> dialog = d.make();
        ASSERT_NE(dialog, nullptr) << d.name;
        int numbered = 0;
        // The search takes in children of every depth, and QObject rather than QWidget, so
        // numbered objects that are not widgets are checked too.
        for (QObject* control : dialog->findChildren<QObject*>()) {
            const QVariant tag = control->property(common::kTagProperty);
            if (!tag.isValid() || tag.toString().isEmpty())
                continue;
            ++numbered;
            // A control tagged 112, for example, must show "L112".
            EXPECT_EQ(shownText(control), QStringLiteral("L") + tag.toString())
                << d.name << " " << control->objectName().toStdString();
        }
        // Without this a dialog whose controls had lost their tags would pass with nothing
        // compared; at least three must be numbered.
        EXPECT_GT(numbered, 2) << d.name;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                // A QLabel's default format is AutoText, which detects markup, so plain text has
                // to be set on each label explicitly.
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << d.name << " " << label->objectName().toStdString();
            }
        }
    }
}

// The Messenger window's state line shows its own text until the state is known.
TEST_F(DialogTextsTest, TheMessengerStateLineShowsItsTextAtLoad)
{
    const app::frmMessenger d(translated, engine);
    EXPECT_EQ(d.pnlInfo->caption(), QStringLiteral("L112"));
}

namespace {

// The windows with the shipped English pack, as a user sees them.
class ShippedPackTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The pack file goes into the program folder and the override is set before the pack is
        // read by name. The main window already exists by then, so it is given its texts by
        // SetLanguage afterwards.
        DialogTest::SetUp();
        std::filesystem::create_directories(programFolder.path() / "LangPacks");
        std::filesystem::copy_file(PEL_ENGLISH_PACK, programFolder.path() / "LangPacks" / "[US] English");
        common::SetAppPathOverride(programFolder.path());
        ASSERT_TRUE(pack.ReadLangPack("[US] English"));
        pack.SetMainWindow(&english);
        pack.SetLanguage(&english, com::Variant(true));
    }
    // The override outlives the fixture object, so it is cleared here. GoogleTest calls TearDown
    // even when the ASSERT in SetUp has failed.
    void TearDown() override { common::SetAppPathOverride({}); }

    pel::test::TempDir programFolder;
    common::clsLangPack pack;
    app::frmMain english{engine, &pack};
};

} // namespace

TEST_F(ShippedPackTest, EveryWindowShowsItsOwnTexts)
{
    const platform::BrowserPtr browser = driver.openBrowser("about:blank");
    using Make = std::function<std::unique_ptr<QWidget>()>;
    // Keyed by window name so that a row below can ask for its window. frmMain is not in the map,
    // as the fixture already holds it.
    const std::map<std::string, Make> windows = {
        {"frmTooOld", [&] { return std::make_unique<app::frmTooOld>(english, engine); }},
        {"frmFirstTime", [&] { return std::make_unique<app::frmFirstTime>(english, engine); }},
        {"frmAllowed", [&] { return std::make_unique<app::frmAllowed>(english, engine); }},
        {"frmAddNew", [&] { return std::make_unique<app::frmAddNew>(english, engine); }},
        {"frmMessenger", [&] { return std::make_unique<app::frmMessenger>(english, engine); }},
        {"frmOptions", [&] { return std::make_unique<app::frmOptions>(english, engine, &pack); }},
        {"frmTrayMenu",
         [&] { return std::make_unique<app::frmTrayMenu>(english, [] { return app::TrayReadings{}; }); }},
        {"frmNaviError",
         [&] {
             return std::unique_ptr<QWidget>(
                 app::frmNaviError::ShowDialog(english, engine, browser->hwnd(), "http://x.example/", "", {}));
         }},
    };
    // Several windows share a control name: lclActiveBrowsers occurs in four of them with four
    // different texts, and Label1 in two. A text looked up without regard to its window would show
    // up here. The '&' marks the access key and is part of the stored text.
    const struct {
        const char* window;
        const char* control;
        const char* text;
    } rows[] = {
        {"frmMain", "mnuFile", "&File"},
        {"frmMain", "mnuTools", "&Tools"},
        {"frmMain", "mnuHelp", "&Help"},
        {"frmMain", "cmdNatural", "&Natural"},
        {"frmMain", "cmdPanic", "&Panic!"},
        {"frmMain", "Label1", "Active browsers"},
        {"frmTooOld", "lclActiveBrowsers", "Too old IE Version detected."},
        {"frmFirstTime", "Label7", "Installed IE version:"},
        {"frmAllowed", "lclActiveBrowsers", "Rules list"},
        {"frmAddNew", "lclActiveBrowsers", "Add new rule"},
        {"frmMessenger", "lclActiveBrowsers", "Stop Messenger popups"},
        {"frmOptions", "lblGeneral", "General options"},
        {"frmTrayMenu", "Label1", "Common popups"},
        {"frmTrayMenu", "lblSel0", "PEL main console"},
        {"frmNaviError", "lblURL_Info", "Unable to navigate to URL:"},
    };
    for (const auto& row : rows) {
        // Owns the window made for this row until its control has been checked. It stays empty for
        // frmMain, which belongs to the fixture and must not be deleted here.
        std::unique_ptr<QWidget> made;
        QWidget* window = &english;
        if (std::string(row.window) != "frmMain") {
            made = windows.at(row.window)();
            window = made.get();
        }
        QObject* control = window->findChild<QObject*>(QString::fromLatin1(row.control));
        ASSERT_NE(control, nullptr) << row.window << " " << row.control;
        EXPECT_EQ(shownText(control).toStdString(), row.text) << row.window << " " << row.control;
    }
}

TEST_F(ShippedPackTest, TheDiagnosticLayoutTakesNoAccessKeyTwice)
{
    // The height is set first because the buttons are then filtered by whether they are visible in
    // this layout.
    english.setHeightTwips(app::frmMain::kDiagnosticHeight);
    // From each access key, in lower case because Alt+P and Alt+p are the same key, to everything
    // that claims it.
    std::map<QChar, std::vector<std::string>> owners;
    const auto take = [&owners](const QString& text, const std::string& owner) {
        // "&Panic!" yields 'p'. The bound i + 1 < size leaves out a lone '&' at the end, which has
        // no letter after it.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&')
                continue;
            if (text[i + 1] != u'&')
                owners[text[i + 1].toLower()].push_back(owner);
            // Steps over the character after the '&'. In "A && B" the second '&' would otherwise
            // be read as a mark of its own, with the space as its key.
            ++i;
        }
    };
    // Only the titles on the menu bar compete with the buttons for Alt keys; the entries inside a
    // menu are not gathered.
    for (QAction* menu : english.menuBar()->actions())
        take(menu->text(), "menu " + menu->text().toStdString());
    // The window is never shown in this test, so isVisible() would be false for every button.
    // isVisibleTo() tells whether a button would appear if the window were shown.
    for (controls::ButtonEx* b : english.centralWidget()->findChildren<controls::ButtonEx*>())
        if (b->isVisibleTo(&english))
            take(b->caption(), b->objectName().toStdString());
    // Guards against a pass with hardly any keys found.
    ASSERT_GT(owners.size(), 5u);
    // An entry exists only once an owner has been added, so front() and back() are valid. With
    // three owners the message names the first and the last.
    for (const auto& [key, who] : owners)
        EXPECT_EQ(who.size(), 1u) << "Alt+" << QString(key).toStdString() << " taken by " << who.front() << " and "
                                  << who.back();
}
