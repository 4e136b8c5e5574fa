#pragma once

#include <QValidator>

#include <optional>
#include <string_view>

class QLineEdit;

namespace pel::platform {

// The limit that an input element's "maxlength" attribute puts on typing: a
// non-negative whole number in decimal, after white space; nothing when the
// attribute is missing, negative or not a number (no limit, as browsers read it).
std::optional<int> typingLimitOf(std::string_view maxlength);

// Holds a one-line box to a limit for typing only: an edit that makes the text
// longer than `limit` characters (UTF-16 units, as browsers count them) is
// refused, unless the text stays no longer than it was before the edit. A value
// that the page gave longer than the limit is shown whole, and can be cut down
// but not lengthened.
//
// The box's own maxLength would cut the value the page gave, so it is lifted;
// the program sets the text through show(), which takes it as allowed.
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    // Installs the limit on `box`, which owns it.
    TypingLimit(QLineEdit* box, int limit);

    // Shows `text` in `box`, whole, whatever its length; `box` has a TypingLimit.
    static void show(QLineEdit* box, const QString& text);

    State validate(QString& input, int& cursor) const override;

private:
    QLineEdit* box_;
    int limit_;
    qsizetype before_ = 0; // the length of the text before the edit under way
};

} // namespace pel::platform
