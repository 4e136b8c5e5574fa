#pragma once

#include <QValidator>

class QLineEdit;

namespace pel::siteman {

// The maximum length of a one-line box of the design: it limits what the user
// types or pastes, never the text that the window sets from code. A box that
// holds a stored text longer than the limit shows and keeps it whole, and takes
// no more typing until the user has shortened it below the limit.
class TypingLimit : public QValidator {
public:
    // Limits `box` to `limit` characters typed; the box owns the validator.
    static void install(QLineEdit* box, int limit);

    State validate(QString& input, int& pos) const override;

private:
    TypingLimit(QLineEdit* box, int limit);

    QLineEdit* box_;
    int limit_;
    // The length of the box's text before the edit being validated (the box
    // already shows the edit while it is validated).
    qsizetype lengthBefore_ = 0;
};

} // namespace pel::siteman
