#include "plugins/sitemanager/MemoBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>
#include <limits>

namespace pel::siteman {

MemoBox::MemoBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

qsizetype MemoBox::room() const
{
    if (limit_ <= 0)
        return std::numeric_limits<qsizetype>::max();
    const QTextCursor cursor = textCursor();
    const qsizetype kept = toPlainText().size() - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max<qsizetype>(0, limit_ - kept);
}

void MemoBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? QStringLiteral("\n") : event->text();
    const bool inserts = !typed.isEmpty() && (typed == QStringLiteral("\n") || typed.at(0).isPrint());
    if (inserts && !(event->modifiers() & Qt::ControlModifier) && room() < typed.size()) {
        event->accept(); // the memo is full
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText() || limit_ <= 0) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text().left(room());
    if (!text.isEmpty())
        insertPlainText(text);
}

void MemoBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (limit_ > 0 && event->commitString().size() > room()) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(event->commitString().left(room()), event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

} // namespace pel::siteman
