// The site list window: listing and sorting the stored sites, removing,
// exporting and importing them, and its life cycle.
#include "plugins/sitemanager/frmManMain.h"
#include "plugins/sitemanager/tests/SiteWindowFixture.h"

#include "common/crypto/clsCryptoAPI.h"
#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "platform/com/ComError.h"
#include "platform/core/SmallFile.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "testing/WindowPicture.h"

#include <QAction>

namespace pel::siteman::test {
namespace {

using com::Variant;

class SiteListWindowTest : public SiteWindowFixture {
protected:
    // Shows the window as the main program does, with its host object.
    frmManMain& show()
    {
        siteMan->call("Show", Variant(com::Ref<com::Dispatch>(host)));
        frmManMain* w = SiteWindows::forThread().siteList();
        EXPECT_TRUE(w && w->isVisible());
        return *w;
    }
    static std::vector<std::string> column(const frmManMain& w, int c)
    {
        std::vector<std::string> cells;
        for (int row = 1; row <= w.grdDumps->rows(); ++row)
            cells.push_back(utf8(w.grdDumps->cellText(row, c)));
        return cells;
    }
    static void select(frmManMain& w, const std::string& title)
    {
        for (int row = 1; row <= w.grdDumps->rows(); ++row)
            if (utf8(w.grdDumps->cellText(row, 4)) == title)
                w.grdDumps->setSelectedRow(row);
    }
    static bool selectionCommandsOn(const frmManMain& w)
    {
        const bool on = w.cmdEdit->enabled();
        EXPECT_EQ(w.cmdRemove->enabled(), on);
        EXPECT_EQ(w.mnuEdit->isEnabled(), on);
        EXPECT_EQ(w.mnuRemove->isEnabled(), on);
        EXPECT_EQ(w.mnuExport->isEnabled(), on);
        return on;
    }
    void storeThree()
    {
        mail = store("M", {"mail", "http://mail.example/login.asp", "", "mymail", "", {textField("user", "jdoe")}});
        bank = store("B", {"Bank", "http://bank.example/", "pin", "", "my bank", {textField("account", "12")}});
        shop = store("S", {"shop", "http://a-shop.example/", "", "", "", {}});
    }

    com::Ref<AliasHost> host = com::makeRef<AliasHost>();
    com::Ref<com::Dispatch> siteMan = newSiteMan();
    std::string mail, bank, shop;
};

TEST_F(SiteListWindowTest, ListsTheStoredSitesSortedByTitle)
{
    storeThree();
    frmManMain& w = show();
    EXPECT_EQ(w.windowTitle(), " Fillbee!");
    EXPECT_EQ(w.cmdView->caption(), "View");
    EXPECT_EQ(w.mnuMaster->text(), "Set master password");
    EXPECT_EQ(w.grdDumps->columnHeader(6), "Shortcut");
    EXPECT_EQ(column(w, 4), (std::vector<std::string>{"Bank", "mail", "shop"})) << "letter case aside";
    EXPECT_EQ(column(w, 1), (std::vector<std::string>{bank, mail, shop}));
    EXPECT_EQ(column(w, 6), (std::vector<std::string>{"", "mymail", ""}));
    EXPECT_EQ(w.grdDumps->cellIcon(1, 2), 2) << "the bank has a memo";
    EXPECT_EQ(w.grdDumps->cellIcon(1, 3), 5) << "and a password";
    EXPECT_EQ(w.grdDumps->cellIcon(2, 3), 0);
    EXPECT_EQ(w.grdDumps->columnImage(4), 4);
    EXPECT_FALSE(selectionCommandsOn(w));
    EXPECT_FALSE(pel::test::saveWindowPicture(w, "frmManMain").empty());

    struct Click {
        int column;
        std::vector<std::string> titles;
        int picture; // of the clicked header
    };
    const Click clicks[] = {
        {4, {"shop", "mail", "Bank"}, 3},
        {4, {"Bank", "mail", "shop"}, 4},
        {5, {"shop", "Bank", "mail"}, 4},
    };
    for (const Click& click : clicks) {
        w.grdDumps_ColumnClick(click.column);
        EXPECT_EQ(column(w, 4), click.titles) << click.column;
        EXPECT_EQ(w.grdDumps->columnImage(click.column), click.picture);
    }
    EXPECT_EQ(w.grdDumps->columnImage(4), 6) << "a header sorted before shows no order";

    select(w, "mail");
    EXPECT_TRUE(selectionCommandsOn(w));
}

TEST_F(SiteListWindowTest, AnUnreadableDumpIsReportedAndListsNothingToActOn)
{
    std::ofstream(dumpFolder() / "broken.pmc") << "not a site";
    frmManMain& w = show();
    EXPECT_EQ(w.grdDumps->rows(), 0);
    EXPECT_FALSE(selectionCommandsOn(w));
    w.cmdRemove_Click();
    w.mnuExport_Click();
    const std::string broken = (dumpFolder() / "broken.pmc").string();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Error: GetDumpInfo, Cannot read the site file: " + broken})
        << "the unreadable dump is named while the grid is filled, and nothing else is asked";
    EXPECT_TRUE(script.fileDialogs().empty());
}

TEST_F(SiteListWindowTest, RemovingAsksThePasswordsAndConfirmation)
{
    storeThree();
    moduleState().setMasterPassword("master");
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> entries;
        std::optional<int> confirm; // the answer of the box, when it is shown
        bool removed;
    };
    const Case cases[] = {
        {"wrong master password", {"guess"}, std::nullopt, false},
        {"wrong site password", {"master", "nip"}, std::nullopt, false},
        {"No", {"master", "pin"}, platform::vbNo, false},
        {"Cancel", {"master", "pin"}, platform::vbCancel, false},
        {"Yes", {"master", "pin"}, platform::vbYes, true},
    };
    frmManMain& w = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t boxesBefore = script.messageBoxes().size();
        passwords.queue(c.entries);
        if (c.confirm)
            script.answerMsgBox(*c.confirm);
        select(w, "Bank");
        w.cmdRemove_Click();
        const auto boxes = script.messageBoxes();
        ASSERT_EQ(boxes.size() - boxesBefore, c.confirm ? 1u : 0u);
        if (c.confirm) {
            EXPECT_EQ(boxes.back().prompt, "Remove this site info (Bank)");
            EXPECT_EQ(boxes.back().buttons, platform::vbYesNoCancel);
        }
        EXPECT_EQ(std::filesystem::exists(bank), !c.removed);
        EXPECT_EQ(column(w, 4).size(), c.removed ? 2u : 3u);
        EXPECT_EQ(host->calls, c.removed ? 1 : 0);
    }
    EXPECT_FALSE(w.cmdEdit->enabled());
}

TEST_F(SiteListWindowTest, ExportAsksThePasswordsAndImportTakesOnlySiteFiles)
{
    storeThree();
    moduleState().setMasterPassword("master");
    frmManMain& w = show();
    const std::string exported = (dir / "bank-copy.pmc").string();

    select(w, "Bank");
    passwords.queue({"master", "wrong"});
    w.mnuExport_Click();
    EXPECT_TRUE(script.fileDialogs().empty()) << "a wrong site password exports nothing";

    passwords.queue({"master", "pin"});
    script.chooseFile(exported);
    w.mnuExport_Click();
    ASSERT_EQ(script.fileDialogs().size(), 1u);
    EXPECT_EQ(script.fileDialogs()[0].request.fileName, "Bank.pmc");
    EXPECT_EQ(*platform::readWholeFile(exported), *platform::readWholeFile(bank)) << "copied as it is, encrypted";

    // A damaged file and a file of another kind change nothing.
    common::clsCryptoAPI crypto;
    const std::string damaged = (dir / "damaged.pmc").string();
    const std::string foreign = (dir / "foreign.pmc").string();
    std::ofstream(damaged, std::ios::binary) << platform::readWholeFile(bank)->substr(0, 40);
    std::ofstream(foreign, std::ios::binary) << crypto.CryptText("<html><body>a page</body></html>");
    for (const std::string& refused : {damaged, foreign}) {
        SCOPED_TRACE(refused);
        script.chooseFile(refused);
        w.mnuImport_Click();
        EXPECT_EQ(script.messageBoxes().back().prompt, "Error: Import, The file is not a valid site info file.");
        EXPECT_EQ(dumpNames().size(), 3u);
        EXPECT_EQ(w.grdDumps->rows(), 3);
    }
    EXPECT_EQ(host->calls, 0);

    script.chooseFile(exported);
    w.mnuImport_Click();
    EXPECT_EQ(dumpNames().size(), 4u);
    EXPECT_EQ(column(w, 4), (std::vector<std::string>{"Bank", "Bank", "mail", "shop"}));
    EXPECT_EQ(host->calls, 1);
}

// A file dialog that fails as the component runtime's dialogs fail: with an
// error raised to the caller (a proposed name beyond the dialog's path buffer).
class FailingFileDialogs : public platform::DialogScript {
public:
    platform::FileDialogResult showFileDialog(const platform::FileDialogRequest& request) override
    {
        shown.push_back(request.fileName);
        throw com::ComError(com::errc::InvalidProcedureCall, {}, "FileName is longer than MaxFileSize");
    }
    std::vector<std::string> shown;
};

// A file dialog that fails as the runtime's dialogs do, by raising its error to
// the caller: Export and Import show their error box and go no further, no
// error leaves the window's command, and the window goes on working.
TEST_F(SiteListWindowTest, ExportAndImportWhoseDialogFailsShowTheirErrorAndTheWindowLivesOn)
{
    storeThree();
    frmManMain& w = show();
    select(w, "mail");
    {
        FailingFileDialogs failing;
        EXPECT_NO_THROW(w.mnuExport->trigger());
        EXPECT_EQ(failing.shown, std::vector<std::string>{"mail.pmc"});
        EXPECT_NO_THROW(w.mnuImport->trigger());
        std::vector<std::string> boxes;
        for (const auto& box : failing.messageBoxes()) {
            boxes.push_back(box.prompt);
            EXPECT_EQ(box.title, "Fillbee!");
        }
        EXPECT_EQ(boxes, (std::vector<std::string>{
                             "Error: Export, Export failed: (Invalid procedure call or argument: FileName is longer "
                             "than MaxFileSize)",
                             "Error: Import, Import failed: (Invalid procedure call or argument: FileName is longer "
                             "than MaxFileSize)"}));
    }
    EXPECT_EQ(dumpNames().size(), 3u);

    const std::string exported = (dir / "mail-copy.pmc").string();
    script.chooseFile(exported);
    w.mnuExport->trigger();
    EXPECT_EQ(*platform::readWholeFile(exported), *platform::readWholeFile(mail)) << "the window is alive";
}

// Export of a site whose title and ".pmc" are longer than the classic path
// buffer (100 CJK characters, 300 bytes): never an error out of the command;
// the save dialog opens, or Export's error box says why it cannot.
TEST_F(SiteListWindowTest, ExportOfALongTitleEndsInItsDialogOrItsErrorBox)
{
    std::string longTitle;
    for (int i = 0; i < 100; ++i)
        longTitle += "\xE6\xBC\xA2"; // U+6F22
    store("L", {longTitle, "http://long.example/", "", "", "", {}});
    frmManMain& w = show();
    select(w, longTitle);
    script.cancelFileDialog();
    EXPECT_NO_THROW(w.mnuExport->trigger());
    const std::vector<std::string> boxes = boxTexts();
    const bool dialogShown = script.fileDialogs().size() == 1;
    EXPECT_EQ(boxes.size(), dialogShown ? 0u : 1u);
    if (!dialogShown) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind("Error: Export, Export failed: (", 0), 0u) << boxes[0];
    }
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SiteListWindowTest, StaysOpenWhileAPageIsFilledAndDropsTheHostWhenClosed)
{
    QPointer<frmManMain> w = &show();
    moduleState().busy = true;
    w->close();
    EXPECT_TRUE(w && w->isVisible());
    moduleState().busy = false;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(moduleState().hostObject);
    // The next Show makes a new window.
    EXPECT_TRUE(show().isVisible());
}

// A site whose characters do not all fit Windows-1252 is stored in UTF-8, which
// the other programs of the format misread: the status strip says so. One whose
// Windows-1252 bytes happen to form UTF-8 is no such site.
TEST_F(SiteListWindowTest, SitesStoredInUtf8AreMarkedAsForThisProgramOnly)
{
    store("W", {"M\xC3\xBCller", "http://w.example/", "", "", "", {}});
    store("F", {"Ma\xC3\x9F\xE2\x82\xAC", "http://f.example/", "", "", "", {}});
    store("U", {"\xD0\x96uk", "http://u.example/", "", "", "", {}});
    frmManMain& w = show();
    select(w, "M\xC3\xBCller");
    EXPECT_EQ(w.pnlInfo->caption(), QString());
    select(w, "Ma\xC3\x9F\xE2\x82\xAC");
    EXPECT_EQ(w.pnlInfo->caption(), QString());
    select(w, "\xD0\x96uk");
    EXPECT_EQ(w.pnlInfo->caption().toStdString(), kUtf8OnlyNote);
}

} // namespace
} // namespace pel::siteman::test
