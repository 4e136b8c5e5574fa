// The rule list and the rule dialog against the engine on the simulated
// desktop: the rows, adding, editing and removing rules and the rule file they
// leave, the checks on what goes into the file, the window list and the capture
// of a clicked window.
#include "app/RuleText.h"
#include "app/frmAddNew.h"
#include "app/frmAllowed.h"
#include "app/frmMain.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "engine/RuleFile.h"
#include "engine/clsMain.h"
#include "engine/tests/WasherDouble.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/ModalDialogs.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include <fstream>
#include <sstream>

using namespace pel;
using app::frmAddNew;
using app::frmAllowed;
using engine::Rule;
using platform::DialogScript;
using platform::sim::Driver;
namespace rt = engine::rule_type;

namespace {

std::string text(int n)
{
    return "T" + std::to_string(n);
}

void pressKey(QWidget* target, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

std::vector<std::string> rows(const controls::ListBoxEx* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->mcListBox->count(); ++i)
        out.push_back(list->mcListBox->item(i)->text().toStdString());
    return out;
}

// Runs `act`; a modal window that it shows is closed at once. Whether one was shown.
bool closesAnyModal(const std::function<void()>& act)
{
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    act();
    QCoreApplication::processEvents();
    return shown;
}

class RuleEditorTest : public ::testing::Test {
protected:
    void SetUp() override { registerWasherDouble(); }
    void start()
    {
        frm.Form_Load();
        driver.pump();
    }
    void setRules(std::vector<Rule> rules)
    {
        ASSERT_TRUE(engine.Rules().Assign(std::move(rules)).ok());
        ASSERT_TRUE(engine.WriteEnabledList().ok());
    }
    std::string ruleFile() const
    {
        std::ifstream in(engine::ruleFilePath(folder.path()), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The list of other windows that the watchdog would give.
    frmAddNew::WindowList windowList(std::string list)
    {
        return {[list] { return list; }, [this] { ++resets; }};
    }

    test::ScopedPlatformRoot machine;
    test::TempDir folder;
    Driver driver;
    engine::clsMain engine{folder.path(), text};
    app::frmMain frm{engine};
    int resets = 0;
};

} // namespace

// --- rows and fields ------------------------------------------------------------------

TEST(RuleTextTest, RowsShowTheTypesLabelAndUnknownTypesTakeTheRowAbove)
{
    const std::vector<Rule> rules = {
        {99, "first"},
        {rt::Allow, "a"},
        {rt::Label, "l"},
        {rt::Disallow, "d"},
        {7, "seven"},
        {rt::Block, "b"},
        {rt::Window, std::string("Title\1Class")},
    };
    const std::vector<std::string> expected = {
        "first", "T53   a", "T52  l", "T54  d", "T54  seven", "T115  b", "T150  Title | Class",
    };
    EXPECT_EQ(app::ruleRows(rules, text), expected);
}

TEST(RuleTextTest, FieldsWithALineBreakOrTheSeparatorCannotBeStored)
{
    const struct {
        std::string field;
        bool storable;
    } cases[] = {
        {"example", true},
        {"", true},
        {"a b\t", true},
        {"a\rb", false},
        {"a\nb", false},
        {"a\r\n", false},
        {std::string("a\1b"), false},
        {"ümlaut", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::isStorableRuleField(c.field), c.storable) << c.field;
}

TEST(RuleTextTest, WindowRulesSplitAtTheFirstSeparator)
{
    using Parts = std::optional<std::pair<std::string, std::string>>;
    EXPECT_EQ(app::splitWindowRule(std::string("T\1C")), (Parts{{"T", "C"}}));
    EXPECT_EQ(app::splitWindowRule(std::string("T\1")), (Parts{{"T", ""}}));
    EXPECT_EQ(app::splitWindowRule(std::string("T\1C\1x")), (Parts{{"T", "C"}}));
    EXPECT_EQ(app::splitWindowRule("no separator"), std::nullopt);
    EXPECT_EQ(app::windowRuleText("T", "C"), std::string("T\1C"));
}

// --- the rule list ----------------------------------------------------------------------

TEST_F(RuleEditorTest, RemovingARuleMovesTheRowsBelowUpAndRewritesTheFile)
{
    setRules({{rt::Allow, "a"}, {rt::Disallow, "b"}, {rt::Block, "c"}, {rt::Allow, "d"}, {rt::Disallow, "e"}});
    frmAllowed list(frm, engine);
    ASSERT_EQ(list.lstAllowed->mcListBox->count(), 5);
    list.lstAllowed->mcListBox->setCurrentRow(2);
    emit list.cmdRemove->Click();
    EXPECT_EQ(rows(list.lstAllowed), (std::vector<std::string>{"T53   a", "T54  b", "T53   d", "T54  e"}));
    EXPECT_EQ(ruleFile(), "0\r\na\r\n3\r\nb\r\n0\r\nd\r\n3\r\ne\r\n");
}

TEST_F(RuleEditorTest, RemovingTheOnlyRuleLeavesAnEmptyListAndAnEmptyFile)
{
    setRules({{rt::Block, "ads"}});
    frmAllowed list(frm, engine);
    list.lstAllowed->mcListBox->setCurrentRow(0);
    list.lstAllowed->mcListBox->setFocus();
    pressKey(list.lstAllowed->mcListBox, Qt::Key_Delete);
    EXPECT_EQ(list.lstAllowed->mcListBox->count(), 0);
    EXPECT_TRUE(engine.Rules().empty());
    EXPECT_EQ(ruleFile(), "");
}

TEST_F(RuleEditorTest, EditAndRemoveWithoutASelectionDoNothing)
{
    setRules({{rt::Allow, "a"}});
    frmAllowed list(frm, engine);
    const bool opened = closesAnyModal([&] {
        emit list.cmdEdit->Click();
        emit list.cmdRemove->Click();
        list.RemoveRule();
    });
    EXPECT_FALSE(opened);
    EXPECT_EQ(engine.Rules().size(), 1u);
    EXPECT_EQ(ruleFile(), "0\r\na\r\n");
}

TEST_F(RuleEditorTest, AddOpensTheDialogAndTheListShowsWhatItStored)
{
    frmAllowed list(frm, engine);
    test::onModal<frmAddNew>([](frmAddNew* d) {
        EXPECT_FALSE(d->EditMode());
        for (const char* t : {"first", "second", "third"}) {
            d->txtNewItem->setText(QString::fromUtf8(t));
            pressKey(d->txtNewItem, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << "the dialog stays open for the next rule";
            EXPECT_TRUE(d->txtNewItem->text().isEmpty());
        }
        // Enter on a focused button is Add as well, not that button.
        d->txtNewItem->setText(QStringLiteral("fourth"));
        pressKey(d->cmdClose, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        pressKey(d->cmdApply, Qt::Key_Escape);
    });
    emit list.cmdAdd->Click();
    EXPECT_EQ(rows(list.lstAllowed),
              (std::vector<std::string>{"T53   first", "T53   second", "T53   third", "T53   fourth"}));
    EXPECT_EQ(ruleFile(), "0\r\nfirst\r\n0\r\nsecond\r\n0\r\nthird\r\n0\r\nfourth\r\n");
}

TEST_F(RuleEditorTest, EditStoresTheRuleInPlaceAndCloses)
{
    setRules({{rt::Allow, "a"}, {rt::Disallow, "b"}, {rt::Allow, "c"}});
    frmAllowed list(frm, engine);
    list.lstAllowed->mcListBox->setCurrentRow(1);
    test::onModal<frmAddNew>([](frmAddNew* d) {
        EXPECT_TRUE(d->EditMode());
        EXPECT_EQ(d->windowTitle(), "T48");
        EXPECT_EQ(d->cmdApply->caption(), "&OK");
        EXPECT_TRUE(d->optDisallow->isChecked());
        EXPECT_EQ(d->txtNewItem->text(), "b");
        d->txtNewItem->setText(QStringLiteral("blocked.example"));
        d->optDisallowSite->setChecked(true);
        emit d->cmdApply->Click();
        EXPECT_FALSE(d->isVisible());
    });
    emit list.cmdEdit->Click();
    EXPECT_EQ(rows(list.lstAllowed), (std::vector<std::string>{"T53   a", "T115  blocked.example", "T53   c"}));
    EXPECT_EQ(ruleFile(), "0\r\na\r\n4\r\nblocked.example\r\n0\r\nc\r\n");
}

// --- the rule dialog --------------------------------------------------------------------

TEST_F(RuleEditorTest, EachOptionStoresItsTypeAndTextsAreStoredAsTyped)
{
    const struct {
        QRadioButton* frmAddNew::*option;
        int type;
    } cases[] = {
        {&frmAddNew::optAllow, rt::Allow},
        {&frmAddNew::optDisallow, rt::Disallow},
        {&frmAddNew::optDisallowSite, rt::Block},
    };
    frmAddNew d(frm, engine);
    ASSERT_TRUE(d.Prepare(std::nullopt, " spaced "));
    std::vector<Rule> expected;
    for (const auto& c : cases) {
        (d.*c.option)->setChecked(true);
        if (d.txtNewItem->text().isEmpty())
            d.txtNewItem->setText(QStringLiteral("site"));
        expected.push_back({c.type, d.txtNewItem->text().toStdString()});
        d.cmdApply_Click();
    }
    EXPECT_EQ(engine.Rules().items(), expected);
    EXPECT_EQ(ruleFile(), "0\r\n spaced \r\n3\r\nsite\r\n4\r\nsite\r\n");
}

TEST_F(RuleEditorTest, BlankTextsStoreNothingAndShowNothing)
{
    DialogScript script;
    frmAddNew d(frm, engine);
    ASSERT_TRUE(d.Prepare(std::nullopt, "   "));
    d.cmdApply_Click();
    EXPECT_TRUE(engine.Rules().empty());
    EXPECT_TRUE(script.messageBoxes().empty());
    EXPECT_FALSE(std::filesystem::exists(engine::ruleFilePath(folder.path())));
}

TEST_F(RuleEditorTest, TextsWithALineBreakOrTheSeparatorAreRefusedWithAMessage)
{
    setRules({{rt::Allow, "kept"}});
    const struct {
        const char* name;
        bool window;
        std::string title;
        std::string cls;
    } cases[] = {
        {"address with LF", false, "a\nb", ""},
        {"address with CR", false, "a\rb", ""},
        {"address with separator", false, std::string("a\1b"), ""},
        {"title with separator", true, std::string("T\1x"), "Cls"},
        {"class with LF", true, "Title", "C\nx"},
    };
    for (const auto& c : cases) {
        DialogScript script;
        frmAddNew d(frm, engine);
        ASSERT_TRUE(d.Prepare(std::nullopt, {}));
        if (c.window)
            d.optManual->setChecked(true);
        d.txtNewItem->setText(QString::fromStdString(c.title));
        d.txtClass->setText(QString::fromStdString(c.cls));
        ASSERT_EQ(d.txtNewItem->text().toStdString(), c.title) << c.name;
        d.cmdApply_Click();
        ASSERT_EQ(script.messageBoxes().size(), 1u) << c.name;
        EXPECT_EQ(script.messageBoxes()[0].prompt, "T192") << c.name;
        EXPECT_EQ(engine.Rules().size(), 1u) << c.name;
        EXPECT_EQ(ruleFile(), "0\r\nkept\r\n") << c.name;
    }
}

TEST_F(RuleEditorTest, AWindowRuleNeedsATitleAndAClassWhenAdded)
{
    frmAddNew d(frm, engine, windowList({}));
    ASSERT_TRUE(d.Prepare(std::nullopt, "Title only"));
    d.optManual->setChecked(true);
    {
        DialogScript script;
        d.cmdApply_Click();
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0].prompt, "T149");
        EXPECT_TRUE(engine.Rules().empty());
    }
    d.txtNewItem->setText(QStringLiteral("Title"));
    d.txtClass->setText(QStringLiteral("Class"));
    d.cmdApply_Click();
    EXPECT_EQ(engine.Rules().items(), (std::vector<Rule>{{rt::Window, std::string("Title\1Class")}}));
    EXPECT_EQ(resets, 1) << "the watchdog scans at its next step";
}

TEST_F(RuleEditorTest, EditingAWindowRuleWithAnEmptyClassStoresTheSeparatorAlone)
{
    setRules({{rt::Window, std::string("Title\1Class")}});
    frmAddNew d(frm, engine, windowList({}));
    ASSERT_TRUE(d.Prepare(0, {}));
    EXPECT_TRUE(d.optManual->isChecked());
    EXPECT_EQ(d.txtClass->text(), "Class");
    d.txtClass->clear();
    d.cmdApply_Click();
    EXPECT_EQ(engine.Rules().items(), (std::vector<Rule>{{rt::Window, std::string("Title\1")}}));
    EXPECT_EQ(ruleFile(), std::string("5\r\nTitle\1\r\n"));
}

TEST_F(RuleEditorTest, EditingARuleOfTypeOneTurnsItIntoAnAllowRule)
{
    setRules({{rt::Label, "label"}});
    frmAddNew d(frm, engine);
    ASSERT_TRUE(d.Prepare(0, {}));
    EXPECT_TRUE(d.optAllow->isChecked());
    d.cmdApply_Click();
    EXPECT_EQ(engine.Rules().items(), (std::vector<Rule>{{rt::Allow, "label"}}));
}

TEST_F(RuleEditorTest, AWindowRuleWithoutTheSeparatorOrAMissingRuleIsNotOpened)
{
    setRules({{rt::Window, "no separator"}});
    frmAddNew d(frm, engine);
    const bool shown = closesAnyModal([&] {
        EXPECT_FALSE(d.ShowAddForm(0));
        EXPECT_FALSE(d.ShowAddForm(5));
    });
    EXPECT_FALSE(shown);
}

TEST_F(RuleEditorTest, TheWindowOptionShowsTheWindowPartAndLeavingItEmptiesTheClass)
{
    frmAddNew d(frm, engine, windowList({}));
    ASSERT_TRUE(d.Prepare(std::nullopt, {}));
    EXPECT_FALSE(d.pnlManual->isVisibleTo(&d));
    EXPECT_FALSE(d.txtClass->isEnabled());
    EXPECT_FALSE(d.cmdSniff->enabled());
    EXPECT_EQ(d.height(), frmAddNew::kAddressHeight / 15);
    d.optManual->setChecked(true);
    EXPECT_TRUE(d.pnlManual->isVisibleTo(&d));
    EXPECT_TRUE(d.txtClass->isEnabled());
    EXPECT_TRUE(d.cmdSniff->enabled());
    EXPECT_EQ(d.height(), frmAddNew::kManualHeight / 15);
    EXPECT_GE(d.pnlButtons->geometry().top(), d.pnlManual->geometry().bottom());
    d.txtClass->setText(QStringLiteral("Class"));
    d.optDisallow->setChecked(true);
    EXPECT_TRUE(d.txtClass->text().isEmpty());
    EXPECT_FALSE(d.pnlManual->isVisibleTo(&d));
}

TEST_F(RuleEditorTest, TheWindowListRowsFillTheFieldsWhenPicked)
{
    const std::string list = std::string(" Notepad \1 notes - Editor \1") + "1234\1" + "Chat\1Friends\1" + "99";
    frmAddNew d(frm, engine, windowList(list));
    ASSERT_TRUE(d.Prepare(std::nullopt, {}));
    d.optManual->setChecked(true);
    EXPECT_EQ(rows(d.lstAllClasses), (std::vector<std::string>{"Notepad : notes - Editor", "Chat : Friends"}));
    d.lstAllClasses->mcListBox->setCurrentRow(1);
    d.lstAllClasses->mcListBox->setFocus();
    pressKey(d.lstAllClasses->mcListBox, Qt::Key_Return);
    EXPECT_EQ(d.txtNewItem->text(), "Friends");
    EXPECT_EQ(d.txtClass->text(), "Chat");
    EXPECT_TRUE(engine.Rules().empty()) << "Enter in the list only picks the window";
}

TEST_F(RuleEditorTest, TheWindowListIsTheWatchdogsListOfOtherProgramsWindows)
{
    start();
    platform::sim::WindowSpec spec;
    spec.className = "Chat";
    spec.title = " Friends ";
    ASSERT_NE(driver.createWindow(spec), 0);
    frm.show();
    frmAddNew d(frm, engine);
    ASSERT_TRUE(d.Prepare(std::nullopt, {}));
    d.optManual->setChecked(true);
    d.show();
    emit d.cmdRefresh->Click();
    EXPECT_EQ(rows(d.lstAllClasses), std::vector<std::string>{"Chat : Friends"});
}

TEST_F(RuleEditorTest, CaptureTakesTheNextClickedWindowButNeverTheProgramsOwn)
{
    start();
    platform::sim::WindowSpec spec;
    spec.className = "Notepad";
    spec.title = "notes - Editor";
    spec.rect = {100, 100, 500, 400};
    const platform::WindowHandle notes = driver.createWindow(spec);
    spec.className = "Untitled";
    spec.title = "  ";
    spec.rect = {600, 100, 900, 400};
    const platform::WindowHandle untitled = driver.createWindow(spec);
    ASSERT_NE(notes, 0);
    ASSERT_NE(untitled, 0);
    frmAddNew d(frm, engine, windowList({}));
    ASSERT_TRUE(d.Prepare(std::nullopt, {}));
    d.optManual->setChecked(true);
    d.show();

    driver.click({200, 200});
    driver.advance(250);
    EXPECT_TRUE(d.txtNewItem->text().isEmpty()) << "capture is off";

    d.cmdSniff_Click();
    ASSERT_TRUE(d.Capturing());
    driver.click({200, 200});
    driver.advance(250);
    EXPECT_EQ(d.txtNewItem->text(), "notes - Editor");
    EXPECT_EQ(d.txtClass->text(), "Notepad");

    const auto leavesFields = [&](const char* what, platform::Point point) {
        driver.click(point);
        driver.advance(250);
        EXPECT_EQ(d.txtNewItem->text(), "notes - Editor") << what;
        EXPECT_EQ(d.txtClass->text(), "Notepad") << what;
    };
    leavesFields("a window without a title", {700, 200});
    frm.show();
    frm.raise();
    driver.pump();
    const QPoint onMain = frm.mapToGlobal(QPoint(frm.width() / 2, frm.height() / 2));
    leavesFields("the program's main window", {onMain.x(), onMain.y()});
    const QPoint onDialog = d.mapToGlobal(d.txtNewItem->geometry().center());
    leavesFields("the rule dialog itself", {onDialog.x(), onDialog.y()});

    d.cmdSniff_Click();
    EXPECT_FALSE(d.Capturing());
    EXPECT_FALSE(d.tmrSniff.isActive());
}

// --- from the main window ------------------------------------------------------------------

TEST_F(RuleEditorTest, TheMainWindowOpensTheRuleListAndAddsTheSelectedBrowsersAddress)
{
    driver.addPage("http://site.example/page", "<title>Site</title>");
    start();
    driver.openBrowser("http://site.example/page");
    driver.pump();
    frm.lstActive->mcListBox->setCurrentRow(0);
    std::string offered;
    test::onModal<frmAddNew>([&](frmAddNew* d) {
        offered = d->txtNewItem->text().toStdString();
        d->cmdApply_Click();
        d->cmdClose_Click();
    });
    emit frm.cmdActiveAdd->Click();
    EXPECT_EQ(offered, "http://site.example/page");
    EXPECT_EQ(engine.Rules().items(), (std::vector<Rule>{{rt::Allow, "http://site.example/page"}}));

    std::vector<std::string> listed;
    test::onModal<frmAllowed>([&](frmAllowed* list) {
        listed = rows(list->lstAllowed);
        emit list->cmdClose->Click();
    });
    frm.mnuAllowed->trigger();
    EXPECT_EQ(listed, std::vector<std::string>{"T53   http://site.example/page"});
}
