#include "platform/browser/pageview/TypingLimit.h"

#include <QLineEdit>

#include <charconv>
#include <limits>

namespace pel::platform {

std::optional<int> typingLimitOf(std::string_view maxlength)
{
    const std::size_t begin = maxlength.find_first_not_of(" \t\n\f\r");
    if (begin == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = maxlength.substr(begin);
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range && end != digits.data())
        return std::numeric_limits<int>::max(); // a limit beyond any text
    if (error != std::errc() || value < 0)
        return std::nullopt;
    return value;
}

TypingLimit::TypingLimit(QLineEdit* box, int limit)
    : QValidator(box)
    , box_(box)
    , limit_(limit)
{
    box->setMaxLength(std::numeric_limits<int>::max());
    box->setValidator(this);
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text.size(); });
}

void TypingLimit::show(QLineEdit* box, const QString& text)
{
    if (auto* limit = box->findChild<TypingLimit*>(QString(), Qt::FindDirectChildrenOnly))
        limit->before_ = text.size();
    box->setText(text);
}

QValidator::State TypingLimit::validate(QString& input, int& /*cursor*/) const
{
    return input.size() <= limit_ || input.size() <= before_ ? Acceptable : Invalid;
}

} // namespace pel::platform
