/*
 * Turns dialog requests into Qt dialogs, runs them modally with exec() and translates what the
 * user did back into the request's own terms. The helpers at the top convert texts, buttons, icons
 * and filters on the way in. On the way back a clicked button becomes its vb answer, a chosen
 * filter an index counted from 1, and a cancelled input box an empty optional. Nothing is kept
 * between calls, as each dialog lives on the stack of the method that shows it. Being Qt widgets,
 * the dialogs must be shown from the GUI thread.
 */
#include "platform/ui/qt/QtDialogService.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

#include <map>

namespace pel::platform {
namespace {

// Decodes UTF-8. The size is passed along, so a NUL inside the text does not cut it short.
QString toQt(const std::string& text)
{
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

// Qt's form of one description and pattern pair: "Text (*.txt *.log)". The
// description is shown alone (the dialog hides the pattern part). "*.*" means every
// file, with or without a dot, as it does in the classic dialogs.
QString nameFilter(const std::string& description, const std::string& patterns)
{
    // Splits at semicolons and drops empty or blank parts: "*.txt; *.log;" with the description
    // "Text" becomes "Text (*.txt *.log)".
    QStringList list;
    for (const QString& p : toQt(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        if (!pattern.isEmpty())
            list << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    // Without a usable pattern the filter would match no file, so it falls back to all files.
    if (list.isEmpty())
        list << QStringLiteral("*");
    return toQt(description) + QStringLiteral(" (") + list.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

int QtDialogService::showMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(toQt(request.title));
    box.setText(toQt(request.prompt));
    box.setIcon(standardIcon(request.icon()));

    // Remembers which answer each button stands for, so that the click can be translated back
    // without a reverse table of Qt's button codes.
    std::map<QAbstractButton*, int> answerOf;
    const std::vector<int> answers = request.answers();
    for (int answer : answers) {
        QPushButton* button = box.addButton(standardButton(answer));
        answerOf[button] = answer;
        if (answer == request.defaultAnswer())
            box.setDefaultButton(button);
        // The escape button is the one that the Esc key or closing the window counts as. An escape
        // answer of 0 means that the box has none.
        if (answer == request.escapeAnswer())
            box.setEscapeButton(button);
    }

    box.exec();
    // clickedButton() is null when no button was used; the lookup then misses and the fallback
    // below decides.
    const auto found = answerOf.find(box.clickedButton());
    if (found != answerOf.end())
        return found->second;
    // Closed without a button (only possible where the box allows it).
    return request.escapeAnswer() ? request.escapeAnswer() : request.defaultAnswer();
}

FileDialogResult QtDialogService::showFileDialog(const FileDialogRequest& request)
{
    const bool save = request.mode == FileDialogMode::Save;
    QFileDialog dialog(QApplication::activeWindow(), toQt(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Qt asks before overwriting unless told not to, so the option is set just when the request
    // lacks the prompt flag.
    if (save && !(request.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);

    // Parallel lists: entry i of both belongs to filter i + 1 of the request. The search after
    // exec() relies on this.
    QStringList nameFilters, descriptions;
    for (const auto& [description, patterns] : request.filters()) {
        nameFilters << nameFilter(description, patterns);
        descriptions << toQt(description).trimmed();
    }
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        // The request counts filters from 1. An index of 0 or past the end leaves the dialog's own
        // initial choice.
        if (request.filterIndex >= 1 && request.filterIndex <= nameFilters.size())
            dialog.selectNameFilter(nameFilters[request.filterIndex - 1]);
    }
    // A folder that does not exist is ignored, and the dialog opens where it would by default.
    if (!request.initialFolder.empty() && QFileInfo(toQt(request.initialFolder)).isDir())
        dialog.setDirectory(toQt(request.initialFolder));
    // Comes after setDirectory() because a file name with a full path also moves the dialog to
    // that file's folder.
    if (!request.fileName.empty())
        dialog.selectFile(toQt(request.fileName));
    // The extension is accepted with or without its dot: ".txt" and "txt" both give "txt".
    QString suffix = toQt(request.defaultExt);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);

    FileDialogResult result;
    // Filled in before the dialog runs, so a cancelled dialog still hands back the caller's filter
    // index and flags.
    result.filterIndex = request.filterIndex;
    result.flags = request.flags;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    result.path = dialog.selectedFiles().constFirst().toStdString();
    // With the details hidden the dialog may name the filter by its description alone.
    const QString selected = dialog.selectedNameFilter();
    // If neither form of a name matches, the index from the request stays. A match at i = 0 is
    // reported as 1.
    for (qsizetype i = 0; i < nameFilters.size(); ++i) {
        if (selected == nameFilters[i] || selected == descriptions[i]) {
            result.filterIndex = static_cast<int>(i) + 1;
            break;
        }
    }
    return result;
}

std::optional<std::string> QtDialogService::showInputBox(const InputBoxRequest& request)
{
    // Owns the widgets created below as its children, so they need no delete and stay readable
    // until this method returns.
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(toQt(request.title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(toQt(request.prompt), &dialog);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(toQt(request.defaultText), &dialog);
    // A fixed name by which the edit field can be found from outside, as the tests do with
    // findChild().
    edit->setObjectName(QStringLiteral("inputText"));
    if (request.password)
        edit->setEchoMode(QLineEdit::Password);
    // With the default text selected, the first key typed replaces it.
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An empty field confirmed with OK gives an empty string, which is distinct from the nullopt
    // of a cancelled box.
    return edit->text().toStdString();
}

} // namespace pel::platform
