/*
 * Builds a Qt message box from a request, runs it modally and turns the clicked button back into
 * the numeric answer. The request decides the buttons, the default and the escape answer; the
 * helpers only translate text and constants to Qt.
 */
#include "platform/ui/QtDialogService.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <map>

namespace pel::platform {
namespace {

QString toQt(const std::string& text)
{
    // The bytes are read as UTF-8, and the explicit length keeps a NUL inside the text from ending
    // it.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::StandardButton standardButton(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon standardIcon(int icon)
{
    switch (icon) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int QtDialogService::showMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    // Plain text keeps Qt from reading markup in a prompt, such as a file name with angle
    // brackets.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(toQt(request.title));
    box.setText(toQt(request.prompt));
    box.setIcon(standardIcon(request.icon()));

    // Answers are looked up by button, not by position, because Qt arranges the buttons in the
    // order of the desktop's style. The box owns the buttons, so these pointers hold only while it
    // lives.
    std::map<QAbstractButton*, int> answerOf;
    const std::vector<int> answers = request.answers();
    for (int answer : answers) {
        QPushButton* button = box.addButton(standardButton(answer));
        answerOf[button] = answer;
        if (answer == request.defaultAnswer())
            box.setDefaultButton(button);
        // An escape answer of 0 matches no button, since the answers start at 1.
        if (answer == request.escapeAnswer())
            box.setEscapeButton(button);
    }

    // Blocks in a nested event loop until the box closes; clickedButton() has its result only
    // afterwards.
    box.exec();
    const auto found = answerOf.find(box.clickedButton());
    if (found != answerOf.end())
        return found->second;
    // Closed without a button (only possible where the box allows it).
    return request.escapeAnswer() ? request.escapeAnswer() : request.defaultAnswer();
}

} // namespace pel::platform
