#include "platform/ui/MessageBox.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/ui/qt/QtDialogService.h"
#include "platform/ui/tests/ModalHelper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <stdexcept>

using namespace pel::platform;

namespace {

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
    DialogScript script;
    const int answer = MsgBox("Prompt", c.style, "Title");

    const auto shown = script.messageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, c.buttons);
    EXPECT_EQ(shown[0].icon, c.icon);
    EXPECT_EQ(shown[0].answers, c.answers);
    EXPECT_EQ(shown[0].defaultButton, c.defaultButton);
    EXPECT_EQ(answer, c.answers[static_cast<std::size_t>(c.defaultButton - 1)]);
}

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
    EXPECT_EQ(script.messageBoxes()[0].title, programTitle());
    EXPECT_FALSE(programTitle().empty());
}

TEST(MsgBoxScript, AnswerThatIsNotAButtonIsAScriptError)
{
    DialogScript script;
    script.answerMsgBox(vbYes);
    EXPECT_THROW(MsgBox("Only OK here", vbOKOnly), std::logic_error);
}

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

TEST(MsgBoxUnscripted, OffscreenBoxIsRecordedAndAnswersDefault)
{
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    const std::size_t before = sim::unscriptedDialogs().messageBoxes().size();
    EXPECT_EQ(MsgBox("No display", vbYesNo + vbDefaultButton2, "T"), vbNo);
    const auto shown = sim::unscriptedDialogs().messageBoxes();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().prompt, "No display");
}

TEST(QtMessageBox, ShowsPlainTextWithButtonsAndReturnsTheClickedAnswer)
{
    QtDialogService qt;
    MessageBoxRequest request;
    request.prompt = "<b>not bold</b>";
    request.title = "Question";
    request.style = vbYesNoCancel + vbQuestion + vbDefaultButton2;

    QString text, title;
    Qt::TextFormat format = Qt::RichText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    QAbstractButton* defaultButton = nullptr;
    QAbstractButton* noButton = nullptr;
    pel::test::onModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        icon = box->icon();
        buttonCount = static_cast<int>(box->buttons().size());
        defaultButton = box->defaultButton();
        noButton = box->button(QMessageBox::No);
        box->button(QMessageBox::Cancel)->click();
    });

    EXPECT_EQ(qt.showMessageBox(request), vbCancel);
    EXPECT_EQ(text, "<b>not bold</b>");
    EXPECT_EQ(title, "Question");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, 3);
    EXPECT_NE(noButton, nullptr);
    EXPECT_EQ(defaultButton, noButton);
}

} // namespace
