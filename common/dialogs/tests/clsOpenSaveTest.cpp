/*
 * Drives the dialog class through a DialogScript, which answers in place of a user and records
 * each request and message box. A test queues the answers, sets properties, shows the dialog and
 * then compares both the recorded request and the properties read back. This covers defaults, the
 * stored form of the filter, accepted and cancelled dialogs, and the limits on path length.
 */
#include "common/dialogs/clsOpenSave.h"

#include "platform/com/ComError.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <climits>

using pel::common::clsOpenSave;
using namespace pel::platform;
using namespace std::string_literals;

namespace {

TEST(clsOpenSave, NewObjectHasItsDefaults)
{
    clsOpenSave dlg;
    EXPECT_EQ(dlg.hWnd(), 0);
    EXPECT_EQ(dlg.DialogTitle(), "");
    EXPECT_EQ(dlg.InitDir(), "/");
    EXPECT_EQ(dlg.Filter(), "All Files (*.*)|*.*");
    EXPECT_EQ(dlg.FilterIndex(), 1);
    EXPECT_EQ(dlg.Flags(), 0);
    EXPECT_EQ(dlg.FileName(), "");
    EXPECT_EQ(dlg.MaxFileSize(), PATH_MAX);
    EXPECT_FALSE(dlg.CancelError());

    DialogScript script;
    dlg.ShowOpen();
    ASSERT_EQ(script.fileDialogs().size(), 1u);
    // The getter hides the closing NULs, so the stored form is checked in the request. The s
    // suffix keeps the NULs inside the literal, where a plain C string would end at the first.
    EXPECT_EQ(script.fileDialogs()[0].request.filter, "All Files (*.*)\0*.*\0\0"s);
}

TEST(clsOpenSave, FilterIsStoredWithTwoClosingNuls)
{
    struct Case {
        std::string written;
        std::string stored;
        std::string read;
    };
    // Writing fills up to two closing NULs but removes none, and reading takes off at most two.
    // Three bars at the end are thus stored as three NULs and read back as one bar.
    const Case cases[] = {
        {"Hosts files|*.*", "Hosts files\0*.*\0\0"s, "Hosts files|*.*"},
        {"Hosts files|*.*|", "Hosts files\0*.*\0\0"s, "Hosts files|*.*"},
        {"Hosts files|*.*||", "Hosts files\0*.*\0\0"s, "Hosts files|*.*"},
        {"Hosts files|*.*|||", "Hosts files\0*.*\0\0\0"s, "Hosts files|*.*|"},
        {"Text|*.txt;*.log|All|*.*", "Text\0*.txt;*.log\0All\0*.*\0\0"s, "Text|*.txt;*.log|All|*.*"},
        {"", "\0\0"s, ""},
    };
    for (const Case& c : cases) {
        clsOpenSave dlg;
        dlg.Filter(c.written);
        EXPECT_EQ(dlg.Filter(), c.read) << c.written;
        DialogScript script;
        dlg.ShowSave();
        ASSERT_EQ(script.fileDialogs().size(), 1u);
        EXPECT_EQ(script.fileDialogs()[0].request.filter, c.stored) << c.written;
    }
}

TEST(clsOpenSave, ChoiceComesBackThroughTheProperties)
{
    DialogScript script;
    // The name is chosen without an extension and with the second filter pair, so both DefaultExt
    // and the returned index have work to do.
    script.chooseFile("/home/user/exports/My site", 2);

    clsOpenSave dlg;
    dlg.hWnd(42);
    dlg.DialogTitle("Export");
    dlg.Filter("Sites|*.pmc|All|*.*");
    dlg.InitDir("/home/user");
    dlg.DefaultExt("pmc");
    dlg.Flags(static_cast<std::int32_t>(OFN_HIDEREADONLY));
    dlg.FileName("My site.pmc");
    dlg.ShowSave();

    const auto dialogs = script.fileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    const FileDialogRequest& shown = dialogs[0].request;
    EXPECT_EQ(shown.mode, FileDialogMode::Save);
    EXPECT_EQ(shown.ownerWindow, 42);
    EXPECT_EQ(shown.title, "Export");
    EXPECT_EQ(shown.initialFolder, "/home/user");
    EXPECT_EQ(shown.fileName, "My site.pmc");
    // The request holds the index from before the dialog; the 2 chosen in it appears only in the
    // property afterwards.
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_EQ(shown.maxPath, static_cast<std::size_t>(PATH_MAX));

    EXPECT_FALSE(dlg.CancelError());
    EXPECT_EQ(dlg.FileName(), "/home/user/exports/My site.pmc");
    EXPECT_EQ(dlg.FileTitle(), "My site.pmc");
    // The name starts at 19 and its dot is at 26, so FileExt is 27 and the rest of the path from
    // there is "pmc".
    EXPECT_EQ(dlg.FileName().substr(static_cast<std::size_t>(dlg.FileExt())), "pmc");
    EXPECT_EQ(dlg.FilterIndex(), 2);
    EXPECT_EQ(dlg.Flags(), static_cast<std::int32_t>(OFN_HIDEREADONLY));
    // The folder of the chosen file does not replace InitDir.
    EXPECT_EQ(dlg.InitDir(), "/home/user");
    EXPECT_EQ(dlg.Filter(), "Sites|*.pmc|All|*.*");
}

TEST(clsOpenSave, FileWithoutExtensionHasFileExtZero)
{
    DialogScript script;
    script.chooseFile("/etc.d/hosts");
    // The folder has a dot but the name has none, so a search of the whole path alone would report
    // an extension.
    clsOpenSave dlg;
    dlg.ShowOpen();
    EXPECT_EQ(dlg.FileName(), "/etc.d/hosts");
    EXPECT_EQ(dlg.FileTitle(), "hosts");
    EXPECT_EQ(dlg.FileExt(), 0);
}

TEST(clsOpenSave, CancelKeepsThePropertiesAndALaterChoiceClearsCancelError)
{
    DialogScript script;
    // Answers are used up in the order they are queued: the first ShowOpen is cancelled, the
    // second gets the file.
    script.cancelFileDialog();
    script.chooseFile("/tmp/hosts");

    clsOpenSave dlg;
    dlg.FileName("previous");
    dlg.FilterIndex(1);
    dlg.ShowOpen();
    EXPECT_TRUE(dlg.CancelError());
    EXPECT_EQ(dlg.FileName(), "previous");
    EXPECT_EQ(dlg.FileTitle(), "");

    dlg.ShowOpen();
    EXPECT_FALSE(dlg.CancelError());
    EXPECT_EQ(dlg.FileName(), "/tmp/hosts");
}

TEST(clsOpenSave, APathAsLongAsTheSystemTakesComesBackAndALongerOneIsRefusedWithAMessage)
{
    // 5 + 250 + 1 + 22 makes 278 bytes, and "/hosts.txt" adds 10.
    const std::string folder = "/tmp/" + std::string(250, 'd') + "/" + std::string(22, 'e');
    const std::string deep = folder + "/hosts.txt"; // 288 bytes
    ASSERT_EQ(deep.size(), 288u);
    // One slash and PATH_MAX - 2 letters make PATH_MAX - 1 bytes, which with the closing NUL just
    // fills the limit. One more letter goes over it.
    const std::string longest = "/" + std::string(PATH_MAX - 2, 'p');
    struct Case {
        const char* what;
        std::string chosen;
        bool accepted;
    } cases[] = {
        {"288 bytes", deep, true},
        {"the system's longest", longest, true},
        {"longer than the system takes", longest + "q", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript script;
        script.chooseFile(c.chosen);
        clsOpenSave dlg;
        dlg.ShowSave();
        EXPECT_EQ(dlg.CancelError(), !c.accepted);
        EXPECT_EQ(dlg.FileName(), c.accepted ? c.chosen : "");
        // What is refused is refused with a word.
        ASSERT_EQ(script.messageBoxes().size(), c.accepted ? 0u : 1u);
        if (!c.accepted)
            EXPECT_NE(script.messageBoxes()[0].prompt.find("no more than " + std::to_string(PATH_MAX - 1) + " bytes"),
                      std::string::npos);
    }
}

TEST(clsOpenSave, PathsLongerThanMaxFileSizeFail)
{
    DialogScript script;
    clsOpenSave dlg;
    dlg.MaxFileSize(10);
    // 23 characters against a limit of 10. This is a caller's error, so it throws, and the script
    // must have seen no dialog.
    dlg.FileName("a name of more than ten");
    try {
        dlg.ShowOpen();
        FAIL() << "no error for a FileName longer than MaxFileSize";
    } catch (const pel::com::ComError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_TRUE(script.fileDialogs().empty());

    // A chosen path that does not fit fails the dialog.
    dlg.FileName("");
    script.chooseFile("/tmp/long.txt"); // 13 characters and the NUL
    dlg.ShowOpen();
    EXPECT_TRUE(dlg.CancelError());
    EXPECT_EQ(dlg.FileName(), "");
}

} // namespace
