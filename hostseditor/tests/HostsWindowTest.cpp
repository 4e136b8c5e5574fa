/*
 * Exercises the hosts editor's windows, dialogs and start conditions, mostly inside the test
 * process and once by starting the real program. The fixtures write a small language pack and
 * hosts files into a temporary folder and point the application path and the hosts file path there
 * until teardown. An action that opens a modal dialog blocks until the dialog closes, so the
 * callback that works it is registered with onModal beforehand. Message boxes and file dialogs are
 * answered and recorded by a DialogScript in scope. Results are read from the widgets, from the
 * hosts model and from the bytes on disk.
 */
#include "hostseditor/HostsUi.h"
#include "hostseditor/frmComment.h"
#include "hostseditor/frmEdit.h"
#include "hostseditor/frmHosts.h"
#include "hostseditor/modMain.h"

#include "common/langpack/clsLangPack.h"
#include "common/settings/AppPath.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "pel_settings.h"
#include "platform/shell/SystemFiles.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/MessageBox.h"
#include "testing/ModalDialogs.h"
#include "testing/TempDir.h"
#include "testing/WindowPicture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <memory>

using namespace pel::hosts;
using pel::platform::DialogScript;
using pel::test::onModal;
namespace fs = std::filesystem;

namespace {

// A small pack with the texts the editor builds its messages from.
constexpr char kPack[] = "Version 131\n"
                         "417\tHosts file not found\n"
                         "418\tError while loading\n"
                         "419\tPage\n"
                         "420\trows\n"
                         "421\tFound\n"
                         "422\trows\n"
                         "423\tNothing found\n"
                         "424\tRemove the selected rows\n"
                         "425\tcleaning\n"
                         "426\tsorting\n"
                         "427\tbuilding\n";

// Base of the window tests: a temporary application folder with one language pack, loaded before a
// window is built. The pack must be in place by then, because the expected captions such as "Page:
// 0/0, 8 rows." are made of its texts.
struct EditorFixture : ::testing::Test {
    pel::test::TempDir dir;

    void SetUp() override
    {
        // The order counts: ReadLangPack gets only the name "Test", so the file has to exist and
        // the application path has to lead to it before the pack is read.
        dir.write("app/LangPacks/Test", kPack);
        pel::common::SetAppPathOverride(dir / "app");
        pel::common::g_LangPack().SetOwner(pel::common::LangPackOwner::HostsEditor);
        ASSERT_TRUE(pel::common::g_LangPack().ReadLangPack("Test"));
    }
    void TearDown() override
    {
        // Both settings outlive the fixture object. They are reset here, while `dir` still exists,
        // so that the next test does not start with paths into this test's folder.
        pel::platform::setHostsFilePath({});
        pel::common::SetAppPathOverride({});
    }
};

// Sends a bare key press without a release and without moving the focus. sendEvent delivers it
// before it returns, so callers can check the effect on the next line, and the event may live on
// the stack.
void pressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// A key pressed and released on the control that has the focus.
void typeKey(QWidget* focused, int key)
{
    // The release goes to the same widget even when the press has closed its dialog, so the widget
    // must outlive the press. The dialogs here do, as they are closed but not yet destroyed at
    // that point.
    focused->setFocus();
    pressKey(focused, key);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(focused, &release);
}

// The caption of the row dialog that `act` opens (closed again at once), or ""
// when it opens none.
std::string rowDialogOpenedBy(const std::function<void()>& act)
{
    // `act` does not return while a modal dialog is open, so the dialog is closed from a timer.
    // With interval 0 the timer fires in whichever event loop runs, including the dialog's own;
    // when no loop runs it does not fire and the title stays "".
    std::string title;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The cast gives null both when no modal widget is open and when it is of another class,
        // so only a row dialog sets the title. Rejecting it lets `act` return without changing a
        // row.
        if (auto* dialog = qobject_cast<frmEdit*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    watch.start();
    act();
    return title;
}

// Holds a write lease on a file: while it lasts, an open of the file that must
// not wait (as the editor's reads are) fails at once, for root as well. The
// kernel tells the holder of a lease that another open wants the file with
// SIGIO, which is ignored meanwhile.
class LeasedFile {
public:
    // Members are initialised in the order of their declaration, so SIGIO is already ignored when
    // the lease is taken. Its default action would end the test process as soon as another open
    // touched the file.
    explicit LeasedFile(const fs::path& file)
        : previous_(std::signal(SIGIO, SIG_IGN))
        , fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC))
    {
        // The kernel grants a write lease only while nobody else has the file open, and not on all
        // file systems. The result is kept for leased(), which a test must assert before it relies
        // on the file being unreadable.
        leased_ = fd_ >= 0 && ::fcntl(fd_, F_SETLEASE, F_WRLCK) == 0;
    }
    ~LeasedFile()
    {
        // The lease and the descriptor go first and the old signal handler comes back last, so a
        // SIGIO raised while the lease still stands is ignored.
        if (fd_ >= 0) {
            ::fcntl(fd_, F_SETLEASE, F_UNLCK);
            ::close(fd_);
        }
        std::signal(SIGIO, previous_);
    }
    // A copy would release the lease and close the descriptor a second time, by then perhaps one
    // that belongs to another file.
    LeasedFile(const LeasedFile&) = delete;
    LeasedFile& operator=(const LeasedFile&) = delete;
    bool leased() const { return leased_; }

private:
    void (*previous_)(int);
    int fd_;
    bool leased_ = false;
};

// A dialog script that also notes whether the wait pointer showed over each
// message box.
struct PointerAtBoxes : DialogScript {
    std::vector<bool> waiting;
    int showMessageBox(const pel::platform::MessageBoxRequest& request) override
    {
        // The pointer has to be noted at the moment the box appears, since it may be restored by
        // the time the command returns. overrideCursor() is null when no override is active, so
        // false means the normal pointer; there is one entry per box, in order.
        waiting.push_back(QApplication::overrideCursor() != nullptr);
        return DialogScript::showMessageBox(request);
    }
};

// Gives the texts as the list widget shows them, in UTF-8, not the rows the model holds. The two
// can differ, for example when a row is stored in Windows-1252 or is too long to be shown whole.
std::vector<std::string> entries(pel::controls::ListBoxEx* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->mcListBox->count(); ++i)
        texts.push_back(list->mcListBox->item(i)->text().toStdString());
    return texts;
}

// `entry` counts from the top of the list on show and must exist, as item() gives null otherwise.
// It is not the row index: on the second page of a long file entry 2499 is row 4499, and in the
// find list it is the position of the hit.
void select(pel::controls::ListBoxEx* list, int entry)
{
    list->mcListBox->clearSelection();
    list->mcListBox->setCurrentRow(entry);
    list->mcListBox->item(entry)->setSelected(true);
}

std::string caption(pel::controls::FXPanel* panel)
{
    return panel->caption().toStdString();
}

} // namespace

TEST(HostsEditorStart, CommandTail)
{
    // The code comes from the build settings, so the cases hold whatever it is. Flipping the case
    // of its first character needs that character to be a letter; the cast to unsigned char is
    // there because isupper is undefined for negative values.
    const std::string code = pel::settings::kHostsAccessCode;
    std::string otherCase = code;
    otherCase[0] = static_cast<char>(std::isupper(static_cast<unsigned char>(code[0])) ? std::tolower(code[0])
                                                                                       : std::toupper(code[0]));
    // The bare code fails although it matches, because no "@" follows it. With "@" and nothing
    // behind it the result is an empty language name, which is different from no name: the program
    // then starts. "x" before the "@" makes the compared part longer than the code.
    struct Case {
        std::string tail;
        std::optional<std::string> language;
    } cases[] = {
        {"", std::nullopt},
        {"@[US] English", std::nullopt},
        {code, std::nullopt},
        {otherCase + "@[US] English", std::nullopt},
        {code + "x@[US] English", std::nullopt},
        {code + "@", std::string()},
        {code + "@[US] English", std::string("[US] English")},
        {code + "@[US] English@more", std::string("[US] English")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFromCommandTail(c.tail), c.language) << c.tail;

    // A shell splits the unquoted "code@[US] English" at its blank into two arguments. Joining
    // them with one space gives the language name back, and the program's own name at index 0 is
    // left out.
    const char* argv[] = {"pelhosts", "code@[US]", "English"};
    EXPECT_EQ(CommandTail(3, argv), "code@[US] English");
}

TEST(HostsEditorStart, ProgramEndsSilentlyWithoutTheAccessCodeAndStaysWithIt)
{
    pel::test::TempDir dir;
    const fs::path hosts = dir.write("hosts", "127.0.0.1 localhost\n");
    // setHostsFilePath acts on this process only, so the child gets its file through the
    // environment. The offscreen platform lets it run without a display, and PEL_READY_LINE makes
    // it report when its window is visible.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PEL_HOSTS_FILE"), QString::fromStdString(hosts.string()));
    env.insert(QStringLiteral("PEL_READY_LINE"), QStringLiteral("1"));

    for (const QString& argument : {QString(), QStringLiteral("wrong@[US] English")}) {
        QProcess program;
        program.setProcessEnvironment(env);
        // A null QString stands for a start without arguments; passing it on as it is would give
        // the program one empty argument instead.
        program.start(QStringLiteral(PELHOSTS_PATH), argument.isEmpty() ? QStringList() : QStringList{argument});
        ASSERT_TRUE(program.waitForFinished(30000)) << argument.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        // The ready line is requested in this environment too, so empty output shows that no
        // window came up. Main returns 0 before it even creates the application object.
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }

    // With the code, the window is shown and the program runs on.
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PELHOSTS_PATH),
                  {QString::fromLatin1(pel::settings::kHostsAccessCode) + QStringLiteral("@[US] English")});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray output;
    // Output may arrive in pieces, so it is gathered until a line break is there. The loop also
    // ends when the program exits or stays silent for 30 seconds, and the comparison below then
    // fails instead of hanging.
    while (!output.contains('\n') && program.waitForReadyRead(30000))
        output += program.readAllStandardOutput();
    EXPECT_EQ(output, "ready\n") << "the editor did not show its window";
    EXPECT_EQ(program.state(), QProcess::Running);
    // The editor would run until its window is closed. Waiting after the kill makes sure the
    // process has ended before the QProcess object is destroyed.
    program.kill();
    program.waitForFinished();
}

// The active hosts file with duplicates in two spellings, open in the window.
class ActiveHostsFile : public EditorFixture {
protected:
    // The base part comes first, because the window is built with the pack loaded and the hosts
    // path set. Building the window does not load the file; the tests trigger mnuOpenActive for
    // that.
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Eight rows with a purpose each: a tab as separator, a blank row, a name that differs
        // only in case, an exact repeat, and "alphabet", which contains "alpha" without being its
        // duplicate. The last row has no line break, which the saving test relies on.
        file = dir.write("hosts", "# local names\r\n"
                                  "127.0.0.1 localhost\r\n"
                                  "10.0.0.1\talpha\r\n"
                                  "\r\n"
                                  "10.0.0.2 beta\r\n"
                                  "10.0.0.1 ALPHA\r\n"
                                  "10.0.0.3 alphabet\r\n"
                                  "10.0.0.2 beta");
        pel::platform::setHostsFilePath(file);
        window = std::make_unique<frmHosts>();
    }

    // Each step as the user takes it; what it shows is checked by its own test.
    void openAndRemoveDuplicates()
    {
        window->mnuOpenActive->trigger();
        window->mnuFormat->trigger();
    }
    void findAlpha()
    {
        window->ActivateTab(1);
        window->txtFind->setText(QStringLiteral("alpha"));
        pressKey(window->txtFind, Qt::Key_Return);
    }
    void renameSecondAlphaHit()
    {
        select(window->lstFind, 1);
        onModal<frmEdit>([](frmEdit* dialog) {
            EXPECT_EQ(dialog->txtIP->text().toStdString(), "10.0.0.3");
            EXPECT_EQ(dialog->txtDomain->text().toStdString(), "alphabet");
            dialog->txtDomain->setText(QStringLiteral("alphabet soup"));
            emit dialog->cmdOK->Click();
        });
        // The signal is emitted directly, so the control itself does not check whether it is
        // enabled; tests that care about that ask enabled() separately. The call returns once the
        // callback has closed the dialog.
        emit window->cmdEditZone->Click();
    }
    // Answers the confirmation with OK. The script has to exist before the command is triggered,
    // or the question would not reach it.
    void removeFirstAlphaHit()
    {
        DialogScript script;
        script.answerMsgBox(pel::platform::vbOK);
        select(window->lstFind, 0);
        window->mnuRemove->trigger();
        // The script ends with this function, so the questions it recorded are kept in the fixture
        // for the test to examine.
        removalQuestions = script.messageBoxes();
    }

    fs::path file;
    // Destroyed after TearDown has reset the paths but before the base class's `dir`, so the
    // folder still exists while the window goes.
    std::unique_ptr<frmHosts> window;
    std::vector<pel::platform::ShownMessageBox> removalQuestions;
};

// Before a load, saving and the find tab are off. The count of 8 includes the blank row and the
// last row without a line break, and "0/0" is what the page display shows when the rows need no
// paging.
TEST_F(ActiveHostsFile, OpeningTheActiveFileListsEveryRowAndEnablesTheCommands)
{
    EXPECT_FALSE(window->mnuSave->isEnabled());
    EXPECT_FALSE(window->pnlTab1[1]->enabled());

    window->mnuOpenActive->trigger();
    EXPECT_EQ(window->windowTitle().toStdString(), "Tavro Host Editor - " + file.string());
    EXPECT_EQ(window->lstHosts->mcListBox->count(), 8);
    EXPECT_EQ(caption(window->pnlInfo), "Page: 0/0, 8 rows.");
    EXPECT_TRUE(window->mnuFormat->isEnabled());
    EXPECT_TRUE(window->cmdAddHosts->enabled());
}

TEST_F(ActiveHostsFile, RemovingDuplicatesJoinsRowsThatDifferInCaseOrBlanks)
{
    window->mnuOpenActive->trigger();
    // The tab-separated row turns into the same row as "10.0.0.1 ALPHA".
    window->mnuFormat->trigger();
    EXPECT_EQ(window->SegDuplo->value().toStdString(), "2");
    EXPECT_FALSE(window->pnlDuplo->isVisible());
    EXPECT_EQ(entries(window->lstHosts),
              (std::vector<std::string>{"# local names", "127.0.0.1 localhost", "10.0.0.1 alpha", "", "10.0.0.2 beta",
                                        "10.0.0.3 alphabet"}));
    EXPECT_EQ(caption(window->pnlInfo), "Page: 0/0, 6 rows.");
}

TEST_F(ActiveHostsFile, DuplicateRemovalTellsItCleansUpThenSortsThenBuilds)
{
    window->mnuOpenActive->trigger();
    // The panel is painted between the stages: note each text it shows.
    std::vector<std::string> shown;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::string text = caption(window->pnlDuplo);
        // isHidden() tells the panel's own state; isVisible() would be false here in any case,
        // because the window is not shown. The timer can tick many times in one stage, so a text
        // is noted only when it differs from the last: cleaning, cleaning, sorting gives two
        // entries.
        if (!window->pnlDuplo->isHidden() && !text.empty() && (shown.empty() || shown.back() != text))
            shown.push_back(text);
    });
    // Started after the file is loaded, so that only the removal is observed. It can tick only if
    // the command lets events through between its stages, which is part of what the test demands.
    watch.start();
    window->mnuFormat->trigger();
    EXPECT_EQ(shown, (std::vector<std::string>{"cleaning", "sorting", "building"}));
}

TEST_F(ActiveHostsFile, EnterOpensTheRowDialogOnlyFromTheHostList)
{
    // Focus needs a shown window, and the point here is what a key does on the control that has
    // it. Row 1 is selected below because the Edit cases need a row to work on.
    window->show();
    window->mnuOpenActive->trigger();
    select(window->lstHosts, 1);
    // `dialog` is the caption expected, "" standing for no dialog. On a focused button Space works
    // as a click while Enter does nothing; Enter belongs to the host list, where it edits the
    // selected row.
    struct Case {
        const char* what;
        QWidget* focused;
        int key;
        const char* dialog;
    } cases[] = {
        {"Enter on Add", window->cmdAddHosts, Qt::Key_Return, ""},
        {"Enter on Edit", window->cmdEditHosts, Qt::Key_Return, ""},
        {"Space on Add", window->cmdAddHosts, Qt::Key_Space, "Add new row"},
        {"Space on Edit", window->cmdEditHosts, Qt::Key_Space, "Edit"},
        {"Enter in the host list", window->lstHosts->mcListBox, Qt::Key_Return, "Edit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowDialogOpenedBy([&] { typeKey(c.focused, c.key); }), c.dialog) << c.what;
}

TEST_F(ActiveHostsFile, OnTheFindTabThePageCommandsGiveWayToTheSearch)
{
    openAndRemoveDuplicates();
    window->ActivateTab(1);
    EXPECT_FALSE(window->mnuFormat->isEnabled());
    EXPECT_FALSE(window->mnuAdd->isEnabled());
    window->txtFind->setText(QStringLiteral("alpha"));
    pressKey(window->txtFind, Qt::Key_Return);
    EXPECT_EQ(entries(window->lstFind), (std::vector<std::string>{"10.0.0.1 alpha", "10.0.0.3 alphabet"}));
    EXPECT_EQ(caption(window->pnlInfo), "Found: 2 rows.");
    EXPECT_TRUE(window->cmdEditZone->enabled());
}

TEST_F(ActiveHostsFile, AHitEditedInTheFindListChangesItsRowInBothLists)
{
    openAndRemoveDuplicates();
    findAlpha();
    renameSecondAlphaHit();
    // Hit 1 is row 5 of the model, so the find list has to map its entries back to row indexes.
    // The edited hit is updated in place, without a new search.
    EXPECT_EQ(entries(window->lstFind), (std::vector<std::string>{"10.0.0.1 alpha", "10.0.0.3 alphabet soup"}));
    EXPECT_EQ(entries(window->lstHosts),
              (std::vector<std::string>{"# local names", "127.0.0.1 localhost", "10.0.0.1 alpha", "", "10.0.0.2 beta",
                                        "10.0.0.3 alphabet soup"}));
}

TEST_F(ActiveHostsFile, RemovingAHitAsksFirstAndSearchesAgain)
{
    openAndRemoveDuplicates();
    findAlpha();
    renameSecondAlphaHit();
    // The Tools menu acts on the tab on show.
    removeFirstAlphaHit();
    // Exactly one question, made of text 424 and a question mark. Afterwards the hits are searched
    // again, since removing row 2 moves "alphabet soup" from row 5 to row 4 and an old index would
    // point at the wrong row.
    ASSERT_EQ(removalQuestions.size(), 1u);
    EXPECT_EQ(removalQuestions[0].prompt, "Remove the selected rows?");
    EXPECT_EQ(entries(window->lstFind), (std::vector<std::string>{"10.0.0.3 alphabet soup"}));
    EXPECT_EQ(window->lstHosts->mcListBox->count(), 5);
}

TEST_F(ActiveHostsFile, BackOnTheHostListThePageCommandsWaitForTheNextLoadAndSaveWritesTheRows)
{
    openAndRemoveDuplicates();
    findAlpha();
    renameSecondAlphaHit();
    removeFirstAlphaHit();
    window->ActivateTab(0);
    // Leaving the find tab does not bring the page commands back; they stay off until a file is
    // loaded again. Saving is still possible, so the changes made on the find tab are not lost.
    EXPECT_FALSE(window->mnuFormat->isEnabled());
    EXPECT_FALSE(window->mnuBlanco->isEnabled());
    EXPECT_TRUE(window->mnuSaveActive->isEnabled());

    window->mnuSaveActive->trigger();
    // The blank row and the CR LF breaks survive. "alphabet" had a break after it when it was
    // loaded but is the last row now, and the saved file ends without a break just as the loaded
    // one did.
    EXPECT_EQ(dir.read("hosts"), "# local names\r\n127.0.0.1 localhost\r\n\r\n10.0.0.2 beta\r\n10.0.0.3 alphabet soup");
}

TEST_F(ActiveHostsFile, ASaveThatFailsSaysWhyAndLeavesTheFileAsItWas)
{
    openAndRemoveDuplicates();
    // A folder in place of the file makes the write fail for root too, which missing permissions
    // would not. The path changes after the load, so the rows to save are there and only the
    // target is wrong.
    fs::create_directory(dir / "folder");
    pel::platform::setHostsFilePath(dir / "folder");
    {
        DialogScript script;
        window->mnuSaveActive->trigger();
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0].prompt, window->g_Hosts().Error());
        EXPECT_EQ(script.messageBoxes()[0].title, "Tavro Hosts Editor");
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

TEST_F(EditorFixture, RowsInTheSystemCodePageAreShownEditedAndSavedInIt)
{
    // A comment and a row in Windows-1252, a row in UTF-8, a row of bytes that no
    // code page prints the same.
    const std::string rows[] = {"# Sperrliste f\xFCr Kinder (alt)\r\n", "10.0.0.1 m\xFCller.example\r\n",
                                "10.0.0.2 gr\xC3\xBC\xC3\x9F.example\r\n", "10.0.0.3 \x81\x8D\xFF\r\n"};
    // The encoding is settled row by row. A lone FC byte is not valid UTF-8, so rows 0 and 1 are
    // taken as Windows-1252, while C3 BC and C3 9F in row 2 are valid UTF-8 and are read as such.
    const fs::path file = dir.write("hosts", rows[0] + rows[1] + rows[2] + rows[3]);
    pel::platform::setHostsFilePath(file);
    frmHosts window;
    window.mnuOpenActive->trigger();
    EXPECT_EQ(entries(window.lstHosts),
              (std::vector<std::string>{"# Sperrliste f\u00fcr Kinder (alt)", "10.0.0.1 m\u00fcller.example",
                                        "10.0.0.2 gr\u00fc\u00df.example", "10.0.0.3 \u0081\u008d\u00ff"}));

    // An edited row is written in its own encoding: the euro sign in row 0 becomes the single byte
    // 80, while row 2 stays UTF-8. The two blanks after "#" come from the empty address box, as a
    // row is put together as "# ", address, blank, host part.
    struct Edit {
        int row;
        const char* shown;
        const char* typed;
        std::string written;
    } edits[] = {
        {0, "Sperrliste f\u00fcr Kinder (alt)", "Sperrliste f\u00fcr Kinder (neu) \u20ac",
         "#  Sperrliste f\xFCr Kinder (neu) \x80\r\n"},
        {2, "gr\u00fc\u00df.example", "gr\u00fc\u00dfe.example",
         "10.0.0.2 gr\xC3\xBC\xC3\x9F"
         "e.example\r\n"},
    };
    std::string expected = rows[0] + rows[1] + rows[2] + rows[3];
    for (const Edit& e : edits) {
        select(window.lstHosts, e.row);
        onModal<frmEdit>([&e](frmEdit* d) {
            EXPECT_EQ(d->txtDomain->text().toStdString(), e.shown);
            d->txtDomain->setText(QString::fromUtf8(e.typed));
            emit d->cmdOK->Click();
        });
        emit window.cmdEditHosts->Click();
        window.mnuSaveActive->trigger();
        // Finds the row in the expected bytes by stepping over one line break per row before it,
        // two for row 2, and replaces it with its break. `expected` carries on from edit to edit,
        // so the whole-file comparison also proves that the other rows kept their bytes.
        std::size_t start = 0;
        for (int i = 0; i < e.row; ++i)
            start = expected.find('\n', start) + 1;
        expected.replace(start, expected.find('\n', start) + 1 - start, e.written);
        EXPECT_EQ(dir.read("hosts"), expected) << e.row;
    }

    // What Windows-1252 cannot hold is refused with a message; the row stays.
    DialogScript script;
    // Row 1 holds FC for its umlaut and is therefore a Windows-1252 row, which has no place for
    // the Greek capital omega typed below. The refused dialog stays open and has to be rejected,
    // or the click would not return.
    select(window.lstHosts, 1);
    onModal<frmEdit>([](frmEdit* d) {
        d->txtDomain->setText(QStringLiteral("m\u00fcller.\u03a9"));
        emit d->cmdOK->Click();
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    emit window.cmdEditHosts->Click();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_NE(script.messageBoxes()[0].prompt.find("Windows-1252"), std::string::npos);
    window.mnuSaveActive->trigger();
    EXPECT_EQ(dir.read("hosts"), expected);

    // A search finds a letter typed in either kind of row.
    window.ActivateTab(1);
    // The letter is the byte FC in rows 0 and 1 but C3 BC in row 2, so comparing bytes could find
    // only one kind. The three hits show that the decoded texts are compared.
    window.txtFind->setText(QStringLiteral("\u00fc"));
    pressKey(window.txtFind, Qt::Key_Return);
    EXPECT_EQ(entries(window.lstFind),
              (std::vector<std::string>{"#  Sperrliste f\u00fcr Kinder (neu) \u20ac", "10.0.0.1 m\u00fcller.example",
                                        "10.0.0.2 gr\u00fc\u00dfe.example"}));
}

// Position of `w` among its siblings from back to front.
int stackPosition(const QWidget* w)
{
    // Qt paints siblings in the order of children(), so a larger index lies further in front. The
    // numbers can be compared only between widgets of the same parent. indexOf wants a pointer to
    // non-const, hence the cast; nothing is changed.
    return static_cast<int>(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)));
}

TEST_F(EditorFixture, ActiveTabHeadJoinsItsPageAndTheOtherStaysBehindIt)
{
    frmHosts window;
    struct Case {
        int tab;
        pel::controls::FXPanel* page;
    };
    // Goes to the find tab, back, and there again, so that a head has to change its place in both
    // directions. A head that was only ever raised would pass the first step and fail the second.
    for (const Case& c : {Case{1, window.pnlLayer2}, Case{0, window.pnlLayer1}, Case{1, window.pnlLayer2}}) {
        SCOPED_TRACE(c.tab);
        window.ActivateTab(c.tab);
        pel::controls::FXPanel* active = window.pnlTab1[static_cast<size_t>(c.tab)];
        pel::controls::FXPanel* other = window.pnlTab1[static_cast<size_t>(1 - c.tab)];
        // The active head sits 2 pixels higher and in front of its page, covering the page's edge;
        // the other lies behind that same page, which hides its lower end.
        EXPECT_EQ(active->y(), 3);
        EXPECT_EQ(other->y(), 5);
        EXPECT_GT(stackPosition(active), stackPosition(c.page));
        EXPECT_LT(stackPosition(other), stackPosition(c.page));
    }
}

TEST_F(EditorFixture, TheActiveTabHeadDrawsNoLineAcrossItsPage)
{
    frmHosts window;
    window.show();
    for (int tab : {0, 1, 0}) {
        SCOPED_TRACE(tab);
        window.ActivateTab(tab);
        const pel::controls::FXPanel* head = window.pnlTab1[static_cast<size_t>(tab)];
        const QImage shot = window.grab().toImage();
        // The head's last pixel row lies on its page: in its middle it shows the
        // page, as the page shows beside the head.
        const QPoint bottom = head->mapTo(&window, QPoint(head->width() / 2, head->height() - 1));
        // A point 3 pixels to the right of the head on the same pixel row shows the bare page.
        // Comparing the two pixels avoids naming a colour; an edge line drawn under the head would
        // make them differ.
        const QPoint beside = head->mapTo(&window, QPoint(head->width() + 3, head->height() - 1));
        EXPECT_EQ(shot.pixelColor(bottom), shot.pixelColor(beside));
    }
}

TEST_F(EditorFixture, PagesAndInsertedRows)
{
    std::string content;
    for (int i = 0; i < 4500; ++i)
        content += "10.1." + std::to_string(i / 200) + "." + std::to_string(i % 200) + " h" + std::to_string(i) + "\n";
    pel::platform::setHostsFilePath(dir.write("hosts", content));
    frmHosts window;
    window.mnuOpenActive->trigger();
    // 4500 rows make two pages, not three: the rest joins the last page. Page 1 shows rows 0 to
    // 2000, which is 2001 entries, and page 2 rows 2000 to 4499, so row 2000 stands on both.
    EXPECT_EQ(window.scroll->minimum(), 1);
    EXPECT_EQ(window.scroll->maximum(), 2);
    EXPECT_EQ(window.lstHosts->mcListBox->count(), 2001);

    window.scroll->setValue(2);
    EXPECT_EQ(window.lstHosts->mcListBox->item(0)->text().toStdString(), "10.1.10.0 h2000");
    EXPECT_EQ(caption(window.pnlInfo), "Page: 2/2, 4500 rows.");

    // A blank row after the selected row, then the Enter key opens the row dialog.
    select(window.lstHosts, 2499); // row 4499, the last
    // The new row goes after the last one, at the end of the page: entry 2500 is row 4500, and the
    // total in the caption rises to 4501 while the page stays the same.
    window.mnuBlanco->trigger();
    EXPECT_EQ(window.lstHosts->mcListBox->count(), 2501);
    EXPECT_EQ(window.lstHosts->mcListBox->item(2500)->text().toStdString(), "");
    EXPECT_EQ(caption(window.pnlInfo), "Page: 2/2, 4501 rows.");

    select(window.lstHosts, 0);
    onModal<frmEdit>([](frmEdit* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "Edit");
        dialog->reject();
    });
    pressKey(window.lstHosts->mcListBox, Qt::Key_Return);
    // Entry 0 of page 2 is row 2000, and the cancelled dialog must have left it alone.
    EXPECT_EQ(window.g_Hosts().Row(2000), "10.1.10.0 h2000");

    // A comment goes after the selected row.
    select(window.lstHosts, 0);
    onModal<frmComment>([](frmComment* dialog) {
        dialog->txtComment->setText(QStringLiteral("second page"));
        emit dialog->cmdOK->Click();
    });
    window.mnuAddComment->trigger();
    // The dialog gives only the text; "# " is added when the row is inserted. Entry 0 is row 2000,
    // so the comment becomes row 2001 and entry 1.
    EXPECT_EQ(window.g_Hosts().Row(2001), "# second page");
    EXPECT_EQ(window.lstHosts->mcListBox->item(1)->text().toStdString(), "# second page");

    // Nothing selected: Add blank line does nothing.
    window.lstHosts->mcListBox->clearSelection();
    window.mnuBlanco->trigger();
    // 4500 rows loaded, one blank row and one comment make 4502. A command that inserted without a
    // selection would give 4503.
    EXPECT_EQ(window.g_Hosts().RowSlots(), 4502);
}

TEST_F(EditorFixture, MissingFileShowsTheErrorPanelAndDisablesTheCommands)
{
    frmHosts window;
    DialogScript script;
    script.chooseFile((dir / "absent").string());
    window.mnuOpen->trigger();
    ASSERT_EQ(script.fileDialogs().size(), 1u);
    EXPECT_FALSE(window.pnlHostsError->isHidden());
    // The panel joins text 417 of the pack, a colon and the chosen path. No file has been loaded
    // in this window, so saving and the find tab stay off.
    EXPECT_EQ(caption(window.pnlHostsError), "Hosts file not found: " + (dir / "absent").string());
    EXPECT_FALSE(window.mnuSave->isEnabled());
    EXPECT_FALSE(window.pnlTab1[1]->enabled());
}

TEST_F(EditorFixture, AFileThatDidNotLoadShowsNoRowsOfTheFileBefore)
{
    // The earlier file has enough rows for two pages, so leftovers of its paging would be noticed
    // as well as leftovers in the list.
    std::string content;
    for (int i = 0; i < 4500; ++i)
        content += "10.2.0." + std::to_string(i % 200) + " before" + std::to_string(i) + "\n";
    const fs::path before = dir.write("hosts", content);
    const fs::path unreadable = dir.write("unreadable", "10.0.0.1 other\n");
    // A disk image chosen by mistake: far larger than the computer's memory, and
    // sparse, so that it takes no room on the disk.
    const fs::path huge = dir.write("disk.img", "");
    // 1 << 42 bytes are 4 TiB. The shift is done in off_t because it would overflow an int.
    ASSERT_EQ(::truncate(huge.c_str(), off_t{1} << 42), 0);
    struct Case {
        const char* what;
        fs::path file;
        const char* panel; // the start of the error panel's text
        bool box;          // a load that fails (not a missing file) says why in a box
    } cases[] = {
        {"missing", dir / "absent", "Hosts file not found: ", false},
        {"unreadable", unreadable, "Error while loading: ", true},
        {"larger than memory", huge, "Error while loading: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmHosts window;
        window.show();
        pel::platform::setHostsFilePath(before);
        window.mnuOpenActive->trigger();
        ASSERT_EQ(window.scroll->maximum(), 2);

        // Taken after the first load and released at the end of each round. It matters only to the
        // "unreadable" case; the other two open different files.
        LeasedFile lease(unreadable);
        ASSERT_TRUE(lease.leased());
        pel::platform::setHostsFilePath(c.file);
        PointerAtBoxes script;
        window.mnuOpenActive->trigger();
        EXPECT_EQ(window.windowTitle().toStdString(), "Tavro Host Editor - " + c.file.string());
        EXPECT_FALSE(window.pnlHostsError->isHidden());
        EXPECT_TRUE(caption(window.pnlHostsError).starts_with(c.panel)) << caption(window.pnlHostsError);
        EXPECT_FALSE(window.mnuSave->isEnabled());
        EXPECT_EQ(window.scroll->maximum(), 0);
        // The earlier file had a page 2, and moving there must not bring its rows back. With the
        // maximum at 0 the scroll bar limits the value to its range.
        window.scroll->setValue(2);
        EXPECT_EQ(window.lstHosts->mcListBox->count(), 0) << "rows of the file before";
        EXPECT_EQ(rowDialogOpenedBy([&] { typeKey(window.lstHosts->mcListBox, Qt::Key_Return); }), "");
        // The parentheses give a count and a value: one false for a case with a box, an empty
        // vector for the missing file. It checks at once how many boxes came and that the wait
        // pointer was gone before each.
        EXPECT_EQ(script.waiting, std::vector<bool>(c.box ? 1 : 0, false)) << "the wait pointer over the box";
        if (c.box && !script.messageBoxes().empty())
            EXPECT_NE(script.messageBoxes()[0].prompt.find(c.file.string()), std::string::npos);
        // The wait pointer must also be taken back on the paths that fail, or it would stay over
        // the whole application.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(EditorFixture, OpenAndSaveDialogsStartInTheHostsFilesFolder)
{
    // Only the folder is made, without a hosts file in it, so the start folder of the dialog
    // cannot depend on the file being there.
    fs::create_directories(dir / "etc");
    pel::platform::setHostsFilePath(dir / "etc" / "hosts");
    const fs::path chosen = dir.write("lists/blocked", "0.0.0.0 ads.example\n");
    frmHosts window;
    DialogScript script;
    script.chooseFile(chosen.string());
    window.mnuOpen->trigger(); // nothing loaded yet: the system hosts file's folder
    script.cancelFileDialog();
    window.mnuSave->trigger(); // the folder of the file loaded
    script.chooseFile((dir / "gone" / "hosts").string());
    window.mnuOpen->trigger(); // a missing file
    script.cancelFileDialog();
    window.mnuOpen->trigger(); // its folder does not exist: the system hosts file's folder again
    ASSERT_EQ(script.fileDialogs().size(), 4u);
    EXPECT_EQ(script.fileDialogs()[0].request.initialFolder, (dir / "etc").string());
    // After "lists/blocked" is loaded its folder serves both saving and opening, and cancelling
    // the save changes nothing. Choosing the missing "gone/hosts" makes "gone" the next candidate,
    // which does not exist, so the fourth dialog falls back to "etc".
    EXPECT_EQ(script.fileDialogs()[1].request.initialFolder, (dir / "lists").string());
    EXPECT_EQ(script.fileDialogs()[2].request.initialFolder, (dir / "lists").string());
    EXPECT_EQ(script.fileDialogs()[3].request.initialFolder, (dir / "etc").string());
}

TEST_F(EditorFixture, AFileInADeepFolderOpensAndSavesThere)
{
    // A path of 288 bytes and more: longer than the classic dialogs took.
    std::string folder;
    // Each pass adds a folder name of 40 letters and a slash, well under the usual limit of 255
    // bytes for one name. The loop ends at 280 bytes or more, and "hosts.list" adds 10.
    while ((dir / folder).string().size() < 280)
        folder += std::string(40, 'd') + "/";
    const fs::path file = dir.write(folder + "hosts.list", "127.0.0.1 localhost\n");
    ASSERT_GE(file.string().size(), 288u);
    const fs::path copy = dir / (folder + "copy of the list");
    frmHosts window;
    DialogScript script;
    script.chooseFile(file.string());
    window.mnuOpen->trigger();
    ASSERT_EQ(window.lstHosts->mcListBox->count(), 1);
    EXPECT_TRUE(window.pnlHostsError->isHidden());
    script.chooseFile(copy.string());
    window.mnuSave->trigger();
    EXPECT_EQ(dir.read(folder + "copy of the list"), "127.0.0.1 localhost\n");
    // Neither an error nor a question: the target is a new file, so there is nothing on disk that
    // could have changed since the load.
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(EditorFixture, AFileChangedOutsideIsNotWrittenOverWithoutAQuestion)
{
    using pel::platform::vbCancel;
    using pel::platform::vbNo;
    using pel::platform::vbYes;
    // The two changed versions differ in kind. `added` is longer than what was loaded, while
    // `renamed` has exactly its length, so comparing sizes alone would miss it.
    const std::string loaded = "127.0.0.1 localhost\n10.0.0.1 old\n";
    const std::string added = loaded + "10.0.0.9 added.outside\n";
    const std::string renamed = "127.0.0.1 localhost\n10.0.0.1 new\n"; // the same size, another file
    struct Case {
        const char* what;
        std::string outside; // what the other program leaves on disk; empty: nothing changes
        bool renameOver;     // it writes a new file and renames it over the old one
        int answer;          // 0: no question
        std::string onDisk;  // afterwards
        int rowsShown;
    } cases[] = {
        {"no change", "", false, 0, "127.0.0.1 localhost\n10.0.0.1 edited\n", 2},
        {"row added, cancel", added, false, vbCancel, added, 2},
        {"row added, load again", added, false, vbNo, added, 3},
        {"row added, overwrite", added, false, vbYes, "127.0.0.1 localhost\n10.0.0.1 edited\n", 2},
        {"renamed over, cancel", renamed, true, vbCancel, renamed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.write("etc/hosts", loaded);
        pel::platform::setHostsFilePath(file);
        frmHosts window;
        window.mnuOpenActive->trigger();
        // The edit goes straight into the model, without a dialog. It makes the outcomes
        // distinguishable: "edited" on disk means the window's rows were written, "old" or "new"
        // that the file was left alone.
        ASSERT_TRUE(window.g_Hosts().SetHostsRow(1, "10.0.0.1 edited"));
        if (c.renameOver) {
            std::filesystem::rename(dir.write("etc/hosts.new", c.outside), file);
        } else if (!c.outside.empty()) {
            // Appends only the part that goes beyond the loaded text, to the same file rather than
            // a new one. The temporary stream closes at the end of the statement, so the bytes are
            // on disk before the save looks.
            std::ofstream(file, std::ios::app | std::ios::binary) << c.outside.substr(loaded.size());
        }
        DialogScript script;
        if (c.answer != 0)
            script.answerMsgBox(c.answer);
        window.mnuSaveActive->trigger();
        ASSERT_EQ(script.messageBoxes().size(), c.answer != 0 ? 1u : 0u);
        if (c.answer != 0)
            EXPECT_NE(script.messageBoxes()[0].prompt.find("changed on disk"), std::string::npos);
        EXPECT_EQ(dir.read("etc/hosts"), c.onDisk);
        // No loads the file again and so gives up the edit: 3 rows are shown, with the added one.
        // Yes writes the 2 rows held and the added row is gone from disk; Cancel keeps both sides
        // as they are.
        EXPECT_EQ(window.lstHosts->mcListBox->count(), c.rowsShown);
        // Once saved or loaded again, the file on disk is what the window holds.
        if (c.answer == vbYes || c.answer == vbNo || c.answer == 0)
            EXPECT_FALSE(window.g_Hosts().ChangedOnDisk(file));
    }
}

TEST_F(EditorFixture, AVeryLongRowIsShownElidedInTheLists)
{
    const std::string row = "10.0.0.1 " + std::string(10'000'000, 'a');
    pel::platform::setHostsFilePath(dir.write("hosts", "127.0.0.1 localhost\n" + row + "\n"));
    frmHosts window;
    window.mnuOpenActive->trigger();
    ASSERT_EQ(window.lstHosts->mcListBox->count(), 2);
    const QString shown = window.lstHosts->mcListBox->item(1)->text();
    // The ellipsis counts towards the limit: a cut row is exactly kListRowMaxChars long with
    // U+2026 as its last character. The short row beside it is shown unchanged.
    EXPECT_EQ(shown.size(), kListRowMaxChars);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("10.0.0.1 aaa")));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_EQ(window.lstHosts->mcListBox->item(0)->text(), QStringLiteral("127.0.0.1 localhost"));

    window.ActivateTab(1);
    window.txtFind->setText(QStringLiteral("10.0.0.1"));
    pressKey(window.txtFind, Qt::Key_Return);
    ASSERT_EQ(window.lstFind->mcListBox->count(), 1);
    EXPECT_EQ(window.lstFind->mcListBox->item(0)->text(), shown);
}

TEST_F(EditorFixture, OpenWithTextEditorPassesThePathAlone)
{
    // The blanks and the semicolon in the name would split a shell command line. The launcher must
    // get the whole path as one value, exactly as it was chosen.
    const fs::path file = dir.write("hosts; touch pwned", "127.0.0.1 localhost\n");
    std::vector<fs::path> opened;
    pel::platform::setTextEditorLauncher([&](const fs::path& path) -> pel::Result<void> {
        opened.push_back(path);
        return {};
    });
    frmHosts window;
    DialogScript script;
    script.chooseFile(file.string());
    window.mnuOpen->trigger();
    window.mnuNotepad->trigger();
    // The launcher stays set beyond this test and refers to the local `opened`, so it has to be
    // taken out before the function returns.
    pel::platform::setTextEditorLauncher({});
    EXPECT_EQ(opened, (std::vector<fs::path>{file}));
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(EditorFixture, RowDialog)
{
    std::string manyNames;
    for (int i = 0; i < 30; ++i)
        manyNames += " name" + std::to_string(i) + ".lan";
    const fs::path file =
        dir.write("hosts", "# a comment\n#10.0.0.1 intranet\n127.0.0.1\tlocalhost\n10.0.0.9" + manyNames + "\n");
    clsHosts hosts;
    ASSERT_EQ(hosts.OpenHosts(file), clsHosts::LoadResult::Loaded);

    // `result` is compared only when `ok` is true. A changed row is put together as address,
    // blank, host part, with "# " in front in comment mode: two empty boxes give " " or "#  ". An
    // untouched row is returned as it was, which is why the tab before "localhost" survives.
    struct Case {
        const char* what;
        int row;
        const char* action;
        std::function<void(frmEdit*)> act;
        bool ok;
        std::string result;
    } cases[] = {
        {"empty boxes", 0, "ADD", [](frmEdit* d) { emit d->cmdOK->Click(); }, true, " "},
        {"empty boxes commented", 0, "ADD",
         [](frmEdit* d) {
             emit d->cmdComment->Click();
             emit d->cmdOK->Click();
         },
         true, "#  "},
        {"untouched comment stays as it is", 0, "EDIT", [](frmEdit* d) { pressKey(d, Qt::Key_Return); }, true,
         "# a comment"},
        {"untouched tab row stays as it is", 2, "EDIT", [](frmEdit* d) { emit d->cmdOK->Click(); }, true,
         "127.0.0.1\tlocalhost"},
        {"changed comment", 0, "EDIT",
         [](frmEdit* d) {
             d->txtDomain->setText(QStringLiteral("other"));
             emit d->cmdOK->Click();
         },
         true, "#  other"},
        {"uncommented address row", 1, "EDIT",
         [](frmEdit* d) {
             EXPECT_TRUE(d->CommentMode());
             EXPECT_EQ(d->txtIP->text().toStdString(), "10.0.0.1");
             emit d->cmdComment->Click();
             emit d->cmdOK->Click();
         },
         true, "10.0.0.1 intranet"},
        {"block", 0, "ADD",
         [](frmEdit* d) {
             d->txtDomain->setText(QStringLiteral("ads.example"));
             emit d->cmdBlock->Click();
             emit d->cmdOK->Click();
         },
         true, "127.0.0.1 ads.example"},
        {"long host part kept whole", 3, "EDIT",
         [](frmEdit* d) {
             EXPECT_EQ(d->txtDomain->cursorPosition(), 0) << "the host part shows its start";
             d->txtIP->setText(QStringLiteral("10.0.0.10"));
             emit d->cmdOK->Click();
         },
         true, "10.0.0.10" + manyNames},
        {"escape", 2, "EDIT", [](frmEdit* d) { pressKey(d, Qt::Key_Escape); }, false, ""},
        {"Enter on a focused Block is OK", 0, "ADD",
         [](frmEdit* d) {
             d->txtDomain->setText(QStringLiteral("ads.example"));
             d->txtIP->setText(QStringLiteral("10.0.0.5"));
             typeKey(d->cmdBlock, Qt::Key_Return);
         },
         true, "10.0.0.5 ads.example"},
        {"Space on a focused Block blocks, then Enter", 0, "ADD",
         [](frmEdit* d) {
             d->txtDomain->setText(QStringLiteral("ads.example"));
             typeKey(d->cmdBlock, Qt::Key_Space);
             EXPECT_TRUE(d->isVisible());
             typeKey(d->txtDomain, Qt::Key_Return);
         },
         true, "127.0.0.1 ads.example"},
        {"Enter on a focused Cancel is OK too", 2, "EDIT", [](frmEdit* d) { typeKey(d->cmdCancel, Qt::Key_Return); },
         true, "127.0.0.1\tlocalhost"},
        {"Space on a focused Cancel", 2, "EDIT", [](frmEdit* d) { typeKey(d->cmdCancel, Qt::Key_Space); }, false, ""},
        {"Escape on a focused OK", 2, "EDIT", [](frmEdit* d) { typeKey(d->cmdOK, Qt::Key_Escape); }, false, ""},
    };
    for (Case& c : cases) {
        // A new dialog for each case, so that texts and comment mode do not carry over to the
        // next.
        frmEdit dialog(hosts);
        onModal<frmEdit>([&c](frmEdit* d) {
            c.act(d);
            if (d->isVisible())
                d->reject(); // still open: the keys did not close it
        });
        EXPECT_EQ(dialog.ShowDialog(c.row, c.action), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(dialog.ResultRow(), c.result) << c.what;
        }
    }
}

TEST_F(EditorFixture, RowDialogKeepsTheRowsOwnBytesAndJudgesOnlyWhatWasTyped)
{
    // E9 followed by a blank is not valid UTF-8, so row 0 counts as Windows-1252. In row 1 only
    // the last CR belongs to the line break; the one before it is part of the row.
    const fs::path file = dir.write("hosts", "10.0.0.1 caf\xe9 bar\r\n10.0.0.2 b\r\r\n");
    clsHosts hosts;
    ASSERT_EQ(hosts.OpenHosts(file), clsHosts::LoadResult::Loaded);
    // Changing one box must leave the bytes of the other alone. The stray CR is a control
    // character, yet it is accepted, because it was in the row already and was not typed.
    struct Case {
        const char* what;
        int row;
        std::function<void(frmEdit*)> act;
        std::string result;
    } cases[] = {
        {"untouched row with a CR", 1, [](frmEdit*) {}, "10.0.0.2 b\r"},
        {"address of a row with a CR", 1, [](frmEdit* d) { d->txtIP->setText(QStringLiteral("10.0.0.9")); },
         "10.0.0.9 b\r"},
        {"address of a row that is no UTF-8", 0, [](frmEdit* d) { d->txtIP->setText(QStringLiteral("10.0.0.9")); },
         "10.0.0.9 caf\xe9 bar"},
        {"commented, host part untouched", 0, [](frmEdit* d) { emit d->cmdComment->Click(); },
         "# 10.0.0.1 caf\xe9 bar"},
        // A row that is no UTF-8 is Windows-1252: it shows its letters and takes
        // what is typed in the same code page.
        {"host part typed anew", 0,
         [](frmEdit* d) {
             EXPECT_EQ(d->txtDomain->text(), QStringLiteral("caf\u00e9 bar"));
             d->txtDomain->setText(QStringLiteral("caf\u00e9 \u20ac"));
         },
         "10.0.0.1 caf\xe9 \x80"},
    };
    for (Case& c : cases) {
        // Catches a refusal that would otherwise go unexplained; the check below demands that no
        // box was shown.
        DialogScript script;
        frmEdit dialog(hosts);
        onModal<frmEdit>([&c](frmEdit* d) {
            c.act(d);
            emit d->cmdOK->Click();
            if (d->isVisible())
                d->reject(); // refused: the dialog would stay open
        });
        EXPECT_TRUE(dialog.ShowDialog(c.row, "EDIT")) << c.what;
        EXPECT_EQ(dialog.ResultRow(), c.result) << c.what;
        EXPECT_TRUE(script.messageBoxes().empty()) << c.what;
        EXPECT_TRUE(hosts.SetHostsRow(c.row, dialog.ResultRow())) << c.what << ": " << hosts.Error();
        // SetHostsRow changed the model only, not the file, so loading again gives the next case
        // the original rows.
        ASSERT_EQ(hosts.OpenHosts(file), clsHosts::LoadResult::Loaded);
    }
}

TEST_F(EditorFixture, RowDialogCommentModeAndControlCharacters)
{
    clsHosts hosts;
    frmEdit dialog(hosts);
    DialogScript script;
    onModal<frmEdit>([](frmEdit* d) {
        EXPECT_TRUE(d->cmdBlock->enabled());
        // A comment has no address to block, so Block is off in comment mode; the second click
        // leaves the mode and enables it again.
        emit d->cmdComment->Click();
        EXPECT_FALSE(d->cmdBlock->enabled());
        EXPECT_EQ(d->lblDomain->text().toStdString(), "Comment (row marked with #)");
        emit d->cmdComment->Click();
        EXPECT_TRUE(d->cmdBlock->enabled());
        EXPECT_EQ(d->cmdComment->caption().toStdString(), "Comment");

        d->txtDomain->setText(QStringLiteral("a.example\n10.6.6.6 b.example"));
        emit d->cmdOK->Click(); // refused with a message; the dialog stays
        EXPECT_TRUE(d->isVisible());
        emit d->cmdCancel->Click();
    });
    EXPECT_FALSE(dialog.ShowDialog(0, "ADD"));
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_NE(script.messageBoxes()[0].prompt.find("control characters"), std::string::npos);
}

TEST_F(EditorFixture, CommentDialogKeepsItsTextAndCancelGivesNothing)
{
    // One dialog serves all four rounds, as the last depends on the text typed in the first. A
    // cancelled round returns "" but leaves that text in the box.
    frmComment dialog;
    onModal<frmComment>([](frmComment* d) {
        d->txtComment->setText(QStringLiteral("blocked trackers"));
        pressKey(d, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.ShowDialog(), "blocked trackers");

    onModal<frmComment>([](frmComment* d) {
        EXPECT_EQ(d->txtComment->text().toStdString(), "blocked trackers");
        // Sent to the text box and not to the dialog, so Escape has to work from the control in
        // which the user types.
        pressKey(d->txtComment, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << "Escape is Cancel";
        if (d->isVisible())
            d->close();
    });
    EXPECT_EQ(dialog.ShowDialog(), "");

    onModal<frmComment>([](frmComment* d) { d->close(); });
    EXPECT_EQ(dialog.ShowDialog(), "");

    onModal<frmComment>([](frmComment* d) {
        // Enter on the focused Cancel accepts, so the text from the first round is returned. The
        // close() that follows only keeps a failing test from waiting for ever.
        typeKey(d->cmdCancel, Qt::Key_Return);
        if (d->isVisible())
            d->close();
    });
    EXPECT_EQ(dialog.ShowDialog(), "blocked trackers") << "Enter is OK wherever the focus is";
}

TEST_F(EditorFixture, CommentDialogContentFollowsItsSize)
{
    frmComment dialog;
    dialog.show();
    const QSize design = dialog.size();
    const QRect cancel = dialog.cmdCancel->geometry();
    const QRect box = dialog.txtComment->geometry();
    constexpr int grow = 150;
    dialog.resize(design.width() + grow, design.height() + grow);
    EXPECT_EQ(dialog.pnlBack->size(), dialog.size());
    // Wider moves Cancel to the right by the same amount and stretches the text box; the extra
    // height changes neither.
    EXPECT_EQ(dialog.cmdCancel->geometry(), cancel.translated(grow, 0));
    EXPECT_EQ(dialog.txtComment->geometry(), box.adjusted(0, 0, grow, 0));

    // The halved size is raised to the design size. Cancel returning exactly to its first place
    // shows that no error adds up over several resizes.
    dialog.resize(design.width() / 2, design.height() / 2); // never below the design size
    EXPECT_EQ(dialog.size(), design);
    EXPECT_EQ(dialog.cmdCancel->geometry(), cancel);
}

// Pictures of the editor's windows, with the English pack's texts, at device
// pixel ratios 1 and 2 (the second run, hosts_pictures_ratio2), into
// build/pictures, for a look by eye.
class HostsPictures : public EditorFixture {
protected:
    // The base set-up has created the LangPacks folder the copy goes into. Its small pack has only
    // message texts, so the full one is read over it to give the pictures their captions.
    void SetUp() override
    {
        EditorFixture::SetUp();
        fs::copy_file(PEL_ENGLISH_PACK, dir / "app/LangPacks" / pel::common::kDefaultLanguage);
        ASSERT_TRUE(pel::common::g_LangPack().ReadLangPack(pel::common::kDefaultLanguage));
    }
    void save(QWidget& window, const std::string& name)
    {
        QCoreApplication::processEvents(); // the lists lay out their entries
        EXPECT_FALSE(pel::test::saveWindowPictureAtRatio(window, name).empty()) << name;
    }
};

TEST_F(HostsPictures, MainWindowRowDialogAndCommentDialog)
{
    // Row 2 has a tab and row 3 is a commented address, so that the two pictures of the row dialog
    // differ in mode.
    pel::platform::setHostsFilePath(dir.write("hosts", "# local names\r\n"
                                                       "127.0.0.1 localhost\r\n"
                                                       "10.0.0.1\talpha\r\n"
                                                       "#10.0.0.9 retired\r\n"
                                                       "10.0.0.2 beta gamma\r\n"));
    frmHosts window;
    window.show();
    // Taken before the load, to show the window in its starting state.
    save(window, "frmHosts-started");
    window.mnuOpenActive->trigger();
    select(window.lstHosts, 2);
    save(window, "frmHosts-list");
    window.ActivateTab(1);
    window.txtFind->setText(QStringLiteral("10.0.0"));
    pressKey(window.txtFind, Qt::Key_Return);
    save(window, "frmHosts-find");

    clsHosts hosts;
    // The row dialogs get a model of their own, loaded from the same file, so they do not depend
    // on the window's.
    ASSERT_EQ(hosts.OpenHosts(pel::platform::hostsFilePath()), clsHosts::LoadResult::Loaded);
    for (const auto& [row, name] : {std::pair{2, "frmEdit"}, std::pair{3, "frmEdit-comment"}}) {
        frmEdit dialog(hosts);
        onModal<frmEdit>([&, name = std::string(name)](frmEdit* d) {
            save(*d, name);
            d->reject();
        });
        dialog.ShowDialog(row, "EDIT");
    }
    frmComment comment;
    onModal<frmComment>([&](frmComment* d) {
        d->txtComment->setText(QStringLiteral("blocked trackers"));
        save(*d, "frmComment");
        d->reject();
    });
    comment.ShowDialog();
}
