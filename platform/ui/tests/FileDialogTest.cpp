/*
 * Tests file dialogs and input boxes at two levels. The free functions ShowFileDialog, PromptText
 * and InputBox run against a DialogScript, which supplies the user's choice, so the tests see what
 * these functions add to it: default extension, length limit and title. The Qt service is called
 * directly, with a callback that inspects and closes the real dialog while it is modal. A script
 * answers only while its object is alive, so each test creates its own before showing a dialog.
 */
#include "platform/ui/FileDialog.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/qt/QtDialogService.h"
#include "testing/ModalDialogs.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pel::platform;
using namespace std::string_literals;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The filter is a row of items separated by NULs, taken in pairs of description and pattern. The s
// suffix on the literals is essential: without it the string would end at the first NUL.
TEST(FileDialogRequest, FiltersAreReadFromThePlatformForm)
{
    struct Case {
        std::string filter;
        Pairs expected;
    };
    const Case cases[] = {
        {"All Files (*.*)\0*.*\0\0"s, {{"All Files (*.*)", "*.*"}}},
        {"Text\0*.txt;*.log\0Hosts\0*.*\0\0"s, {{"Text", "*.txt;*.log"}, {"Hosts", "*.*"}}},
        {"Text\0*.txt\0\0Ignored\0*.x\0\0"s, {{"Text", "*.txt"}}}, // the empty item ends the list
        {"Odd\0*.o\0Lonely\0\0"s, {{"Odd", "*.o"}}},               // a description without a pattern
        {"Unterminated\0*.u"s, {{"Unterminated", "*.u"}}},
        {""s, {}},
    };
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.filter = c.filter;
        // Prints the size rather than the filter itself, whose NULs would garble the message.
        EXPECT_EQ(request.filters(), c.expected) << "filter of " << c.filter.size() << " bytes";
    }
}

// A save request with one filter and the default extension "pmc". Its one flag lets the tests
// check that the caller's flags survive.
FileDialogRequest saveRequest()
{
    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = "Sites\0*.pmc\0\0"s;
    request.filterIndex = 1;
    request.defaultExt = "pmc";
    request.flags = OFN_HIDEREADONLY;
    return request;
}

// The script returns the path as typed, so any difference in the result comes from ShowFileDialog.
// "/tmp/site" gains ".pmc", while "/tmp/site.txt" keeps its extension and sets
// OFN_EXTENSIONDIFFERENT.
TEST(ShowFileDialog, ChoiceIsCompletedAsTheDialogWould)
{
    struct Case {
        std::string chosen;
        std::string path;
        bool extensionDifferent;
    };
    const Case cases[] = {
        {"/tmp/site", "/tmp/site.pmc", false},             // default extension added
        {"/tmp/site.PMC", "/tmp/site.PMC", false},         // compared without regard to case
        {"/tmp/site.txt", "/tmp/site.txt", true},          // kept, and reported as different
        {"/tmp/dir.d/site", "/tmp/dir.d/site.pmc", false}, // a dot in a folder is no extension
    };
    for (const Case& c : cases) {
        // A new script for each case, so no answer or record carries over.
        DialogScript script;
        script.chooseFile(c.chosen);
        const FileDialogResult result = ShowFileDialog(saveRequest());
        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(result.path, c.path);
        EXPECT_EQ((result.flags & OFN_EXTENSIONDIFFERENT) != 0, c.extensionDifferent) << c.chosen;
        EXPECT_EQ(result.flags & OFN_HIDEREADONLY, OFN_HIDEREADONLY);
    }
}

TEST(ShowFileDialog, ScriptRecordsTheRequestAndItsFilterChoice)
{
    DialogScript script;
    // The second argument picks filter 2, although the request leaves its filter index at the
    // default.
    script.chooseFile("/data/b.log", 2);
    FileDialogRequest request;
    request.title = "Open a log";
    request.filter = "Text\0*.txt\0Logs\0*.log\0\0"s;
    request.initialFolder = "/data";
    const FileDialogResult result = ShowFileDialog(request);

    EXPECT_EQ(result.path, "/data/b.log");
    EXPECT_EQ(result.filterIndex, 2);
    const auto shown = script.fileDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].request.title, "Open a log");
    EXPECT_EQ(shown[0].request.mode, FileDialogMode::Open);
    EXPECT_EQ(shown[0].request.initialFolder, "/data");
    EXPECT_EQ(shown[0].request.filters().size(), 2u);
}

TEST(ShowFileDialog, CancelledOrUnansweredOrTooLongFails)
{
    DialogScript script;
    script.cancelFileDialog();
    EXPECT_FALSE(ShowFileDialog(saveRequest()).accepted);
    EXPECT_FALSE(ShowFileDialog(saveRequest()).accepted); // nothing queued: cancelled

    FileDialogRequest request = saveRequest();
    // The limit counts the path after the extension is added. "/tmp/abc.pmc" has 12 characters and
    // needs 13 with its NUL; "/tmp/abcd.pmc" needs 14 and is refused.
    request.maxPath = 13; // "/tmp/abc.pmc" and its NUL fit exactly
    script.chooseFile("/tmp/abc");
    EXPECT_TRUE(ShowFileDialog(request).accepted);
    script.chooseFile("/tmp/abcd");
    const FileDialogResult tooLong = ShowFileDialog(request);
    EXPECT_FALSE(tooLong.accepted);
    EXPECT_TRUE(tooLong.path.empty());
    // All four calls reached the script, including the one refused for its length: that check
    // comes after the user's choice.
    EXPECT_EQ(script.fileDialogs().size(), 4u);
}

TEST(PromptText, ScriptAnswersOrCancels)
{
    DialogScript script;
    script.answerInputBox("typed");
    script.cancelInputBox();

    InputBoxRequest request;
    request.prompt = "Name?";
    request.defaultText = "old";
    request.password = true;
    EXPECT_EQ(PromptText(request), std::optional<std::string>("typed"));
    // InputBox returns a plain string, so a cancelled box looks like an empty entry. PromptText
    // keeps the two apart.
    EXPECT_EQ(InputBox("Name?", "T", "old"), ""); // cancelled
    EXPECT_EQ(PromptText(request), std::nullopt); // nothing queued: cancelled

    const auto shown = script.inputBoxes();
    ASSERT_EQ(shown.size(), 3u);
    // The request had no title, so the program's title was filled in before the script saw it.
    EXPECT_EQ(shown[0].request.title, programTitle());
    EXPECT_TRUE(shown[0].request.password);
    EXPECT_EQ(shown[1].request.title, "T");
    EXPECT_EQ(shown[1].request.defaultText, "old");
    EXPECT_EQ(shown[1].answer, std::nullopt);
}

// Starts with filter 2 selected and switches to filter 1 in the dialog, so the returned index must
// come from the user's choice and not from the request.
TEST(QtFileDialog, ShowsTheFiltersAndFolderAndReturnsTheChoice)
{
    pel::test::TempDir dir;
    const std::string hosts = dir.write("hosts", "127.0.0.1 localhost\n").string();
    dir.write("notes.txt", "x");

    FileDialogRequest request;
    request.title = "Open hosts";
    request.filter = "Hosts files\0*.*\0Text\0*.txt;*.log\0\0"s;
    request.filterIndex = 2;
    request.initialFolder = dir.path().string();

    QtDialogService qt;
    QStringList filters;
    QString selectedFilter, folder, title;
    // Registered before the dialog is shown, because showFileDialog() does not return until the
    // dialog closes. The values are copied to locals, as the dialog no longer exists when they are
    // compared.
    pel::test::onModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        folder = dialog->directory().absolutePath();
        title = dialog->windowTitle();
        dialog->selectNameFilter(filters.value(0));
        dialog->selectFile(QString::fromStdString(hosts));
        // The cast is needed because QFileDialog declares accept() protected; the call is virtual
        // and so still reaches its version.
        static_cast<QDialog*>(dialog)->accept(); // runs the file dialog's own accept
    });
    const FileDialogResult result = qt.showFileDialog(request);

    // "*.*" arrives as "*", and the semicolon between patterns has become a space.
    EXPECT_EQ(filters, QStringList({"Hosts files (*)", "Text (*.txt *.log)"}));
    // Only the start is compared, since the dialog may report the filter with or without its
    // patterns.
    EXPECT_TRUE(selectedFilter.startsWith("Text")) << selectedFilter.toStdString();
    EXPECT_EQ(folder, QString::fromStdString(dir.path().string()));
    EXPECT_EQ(title, "Open hosts");
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.path, hosts);
    EXPECT_EQ(result.filterIndex, 1);
}

TEST(QtFileDialog, RejectedDialogIsCancelled)
{
    QtDialogService qt;
    pel::test::onModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(qt.showFileDialog(FileDialogRequest{}).accepted);
}

TEST(QtInputBox, ShowsPlainPromptAndReturnsTheTypedText)
{
    QtDialogService qt;
    InputBoxRequest request{"<i>Password</i> for site:", "Site", "old", true};
    // Starts with a value other than the expected one, so the test fails if the callback never
    // sets it. The echo mode below does the same.
    Qt::TextFormat format = Qt::RichText;
    QString prompt, initial;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    pel::test::onModal<QDialog>([&](QDialog* dialog) {
        auto* label = dialog->findChild<QLabel*>();
        // Found by the object name that the service gives to its edit field.
        auto* edit = dialog->findChild<QLineEdit*>("inputText");
        format = label->textFormat();
        prompt = label->text();
        initial = edit->text();
        echo = edit->echoMode();
        edit->setText("s3cret");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(qt.showInputBox(request), std::optional<std::string>("s3cret"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(prompt, "<i>Password</i> for site:");
    EXPECT_EQ(initial, "old");
    EXPECT_EQ(echo, QLineEdit::Password);

    // Each dialog gets its own callback. This one closes the second box without OK, which must
    // give nullopt rather than the default text "old".
    pel::test::onModal<QDialog>([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(qt.showInputBox(request), std::nullopt);
}

} // namespace
