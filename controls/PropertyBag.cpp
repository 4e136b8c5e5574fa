#include "controls/PropertyBag.h"

#include "controls/Picture.h"

#include <QFont>

namespace pel::controls {

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    if (a.metaType() == QMetaType::fromType<Picture>() || b.metaType() == QMetaType::fromType<Picture>())
        return a.metaType() == b.metaType() && a.value<Picture>() == b.value<Picture>();
    return a == b;
}

} // namespace

int PropertyBag::indexOf(const QString& key) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QVariant PropertyBag::read(const QString& key, const QVariant& defaultValue) const
{
    const int i = indexOf(key);
    return i < 0 ? defaultValue : entries_[static_cast<std::size_t>(i)].second;
}

void PropertyBag::write(const QString& key, const QVariant& value, const QVariant& defaultValue)
{
    if (sameValue(value, defaultValue))
        remove(key);
    else
        set(key, value);
}

void PropertyBag::set(const QString& key, const QVariant& value)
{
    const int i = indexOf(key);
    if (i < 0)
        entries_.emplace_back(key, value);
    else
        entries_[static_cast<std::size_t>(i)].second = value;
}

bool PropertyBag::contains(const QString& key) const
{
    return indexOf(key) >= 0;
}

void PropertyBag::remove(const QString& key)
{
    const int i = indexOf(key);
    if (i >= 0)
        entries_.erase(entries_.begin() + i);
}

QStringList PropertyBag::keys() const
{
    QStringList out;
    for (const auto& e : entries_)
        out << e.first;
    return out;
}

} // namespace pel::controls
