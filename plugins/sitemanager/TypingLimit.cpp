#include "plugins/sitemanager/TypingLimit.h"

#include <QLineEdit>

#include <algorithm>

namespace pel::siteman {

TypingLimit::TypingLimit(QLineEdit* box, int limit)
    : QValidator(box)
    , box_(box)
    , limit_(limit)
    , lengthBefore_(box->text().size())
{
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { lengthBefore_ = text.size(); });
}

void TypingLimit::install(QLineEdit* box, int limit)
{
    box->setValidator(new TypingLimit(box, limit));
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const
{
    // The box validates text set from code too (setText), after clearing its
    // undo history: an edit of the user is the one that can be undone.
    if (!box_->isUndoAvailable())
        return Acceptable;
    const qsizetype allowed = std::max<qsizetype>(limit_, lengthBefore_);
    const qsizetype excess = input.size() - allowed;
    if (excess <= 0)
        return Acceptable;
    // Typed or pasted text ends at the cursor: what does not fit is left out.
    if (pos < excess)
        return Invalid;
    input.remove(pos - excess, excess);
    pos -= static_cast<int>(excess);
    return Acceptable;
}

} // namespace pel::siteman
