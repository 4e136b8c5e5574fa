/*
 * Tests message boxes from the style number to the returned answer. Most tests call MsgBox under a
 * DialogScript, which records how the style was taken apart and supplies queued answers or the
 * default. The unscripted path is checked through what reaches standard error, and the Qt service
 * through a callback that examines and clicks the real box. Scripts take effect for the lifetime
 * of their object and may be nested, so their scope decides who answers.
 */
#include "platform/ui/MessageBox.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/qt/QtDialogService.h"
#include "testing/ModalDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

using namespace pel::platform;

namespace {

// One row of the style table: `style` is what MsgBox is given, and the fields after it are what
// must be recognised in it. `defaultButton` counts from 1.
struct StyleCase {
    const char* name;
    int style;
    int buttons;
    int icon;
    std::vector<int> answers;
    int defaultButton;
};

class MsgBoxStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MsgBoxStyles, IsTakenApartAndAnswersItsDefaultButton)
{
    const StyleCase& c = GetParam();
    // No answer is queued, so the box must return its default button.
    DialogScript script;
    const int answer = MsgBox("Prompt", c.style, "Title");

    const auto shown = script.messageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, c.buttons);
    EXPECT_EQ(shown[0].icon, c.icon);
    EXPECT_EQ(shown[0].answers, c.answers);
    EXPECT_EQ(shown[0].defaultButton, c.defaultButton);
    // Turns the count from 1 into an index from 0: default button 2 of Yes, No, Cancel is
    // answers[1], which is vbNo.
    EXPECT_EQ(answer, c.answers[static_cast<std::size_t>(c.defaultButton - 1)]);
}

// The lambda at the end names each test after its row, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Styles, MsgBoxStyles,
    ::testing::Values(
        StyleCase{"OkOnly", vbOKOnly, vbOKOnly, 0, {vbOK}, 1},
        StyleCase{"OkCancelCritical", vbOKCancel + vbCritical, vbOKCancel, vbCritical, {vbOK, vbCancel}, 1},
        StyleCase{"AbortRetryIgnoreDefault3",
                  vbAbortRetryIgnore + vbDefaultButton3,
                  vbAbortRetryIgnore,
                  0,
                  {vbAbort, vbRetry, vbIgnore},
                  3},
        StyleCase{"YesNoCancelQuestionDefault2",
                  vbYesNoCancel + vbQuestion + vbDefaultButton2,
                  vbYesNoCancel,
                  vbQuestion,
                  {vbYes, vbNo, vbCancel},
                  2},
        StyleCase{"YesNoExclamationDefault2",
                  vbYesNo + vbExclamation + vbDefaultButton2,
                  vbYesNo,
                  vbExclamation,
                  {vbYes, vbNo},
                  2},
        StyleCase{"RetryCancelInformation",
                  vbRetryCancel + vbInformation,
                  vbRetryCancel,
                  vbInformation,
                  {vbRetry, vbCancel},
                  1},
        // A default beyond the last button falls back to the first.
        StyleCase{"DefaultBeyondOkFallsBack", vbOKOnly + vbDefaultButton2, vbOKOnly, 0, {vbOK}, 1},
        StyleCase{"DefaultBeyondYesNoFallsBack", vbYesNo + vbDefaultButton3, vbYesNo, 0, {vbYes, vbNo}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The two queued answers differ from the defaults of their boxes, Yes and OK, so they can only
// have come from the queue.
TEST(MsgBoxScript, QueuedAnswersAreUsedInOrderAndEveryBoxIsRecorded)
{
    DialogScript script;
    script.answerMsgBox(vbNo);
    script.answerMsgBox(vbCancel);

    EXPECT_EQ(MsgBox("Save changes?", vbYesNoCancel + vbQuestion, "Editor"), vbNo);
    EXPECT_EQ(MsgBox("Really quit?", vbOKCancel), vbCancel);
    EXPECT_EQ(MsgBox("Done."), vbOK); // queue empty: the default button
    EXPECT_EQ(script.pendingAnswers(), 0u);

    const auto shown = script.messageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].prompt, "Save changes?");
    EXPECT_EQ(shown[0].title, "Editor");
    EXPECT_EQ(shown[0].answer, vbNo);
    EXPECT_EQ(shown[1].answer, vbCancel);
    EXPECT_EQ(shown[2].prompt, "Done.");
}

TEST(MsgBoxScript, EmptyTitleGivesTheProgramName)
{
    DialogScript script;
    MsgBox("Hello");
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    // The title is filled in before the box reaches the script, so the record shows the program's
    // title and not an empty one.
    EXPECT_EQ(script.messageBoxes()[0].title, programTitle());
    EXPECT_FALSE(programTitle().empty());
}

TEST(MsgBoxScript, AnswerThatIsNotAButtonIsAScriptError)
{
    DialogScript script;
    script.answerMsgBox(vbYes);
    // The exception passes out through MsgBox to the code that showed the box.
    EXPECT_THROW(MsgBox("Only OK here", vbOKOnly), std::logic_error);
}

// While the inner script lives it takes all boxes, and the outer one neither answers nor records.
// After the inner block ends, the outer script still holds its vbNo and has a single record, the
// box shown last.
TEST(MsgBoxScript, InnermostScriptAnswersAndOuterOneResumes)
{
    DialogScript outer;
    outer.answerMsgBox(vbNo);
    {
        DialogScript inner;
        inner.answerMsgBox(vbYes);
        EXPECT_EQ(MsgBox("inner", vbYesNo), vbYes);
        EXPECT_EQ(inner.messageBoxes().size(), 1u);
    }
    EXPECT_EQ(MsgBox("outer", vbYesNo), vbNo);
    ASSERT_EQ(outer.messageBoxes().size(), 1u);
    EXPECT_EQ(outer.messageBoxes()[0].prompt, "outer");
}

// Without a display and without a script the box is written to standard error
// and answered at once: no window is left open for a user who cannot see it.
TEST(MsgBoxUnscripted, OffscreenBoxIsWrittenToStandardErrorAndAnswersItsDefault)
{
    // Stops the test at once on another platform, where a real box could open and wait for a click
    // that never comes.
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    ::testing::internal::CaptureStderr();
    const int answer = MsgBox("The language pack is missing.", vbYesNo + vbExclamation + vbDefaultButton2, "Start");
    const std::string written = ::testing::internal::GetCapturedStderr();

    // The second of Yes and No is the default, so the answer is vbNo and the written text names it
    // as "No".
    EXPECT_EQ(answer, vbNo);
    EXPECT_NE(written.find("\"Start\": The language pack is missing."), std::string::npos) << written;
    EXPECT_NE(written.find("answered No"), std::string::npos) << written;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(window), nullptr) << "a message box window was left behind";
}

TEST(MsgBoxUnscripted, ScriptedBoxIsNotWrittenToStandardError)
{
    // The script has to exist before the box is shown; otherwise the box would take the unscripted
    // path and be written out.
    DialogScript script;
    ::testing::internal::CaptureStderr();
    MsgBox("Scripted", vbOKOnly, "Quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(script.messageBoxes().size(), 1u);
}

TEST(QtMessageBox, ShowsPlainTextWithButtonsAndReturnsTheClickedAnswer)
{
    QtDialogService qt;
    MessageBoxRequest request;
    request.prompt = "<b>not bold</b>";
    request.title = "Question";
    request.style = vbYesNoCancel + vbQuestion + vbDefaultButton2;

    QString text, title;
    // Format and icon start with values the box must not have, so a callback that never ran would
    // be noticed.
    Qt::TextFormat format = Qt::RichText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
    // Runs while showMessageBox() is blocked in the modal box. The two button pointers are only
    // compared afterwards, never followed, because the box is gone by then.
    pel::test::onModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        icon = box->icon();
        buttonCount = static_cast<int>(box->buttons().size());
        defaultButton = box->defaultButton();
        noButton = box->button(QMessageBox::No);
        // Clicks Cancel although No is the default, so the returned vbCancel proves that the click
        // decides.
        box->button(QMessageBox::Cancel)->click();
    });

    EXPECT_EQ(qt.showMessageBox(request), vbCancel);
    EXPECT_EQ(text, "<b>not bold</b>");
    EXPECT_EQ(title, "Question");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, 3);
    EXPECT_NE(noButton, nullptr);
    // vbDefaultButton2 means the second in the order Yes, No, Cancel, whatever order the platform
    // shows them in.
    EXPECT_EQ(defaultButton, noButton);
}

} // namespace
