#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace pel::controls {

// The persisted properties of one control: what a window's design holds for it.
// Keys are compared without regard to case and kept in the order they were first
// written. A value equal to its default is not stored.
class PropertyBag {
public:
    // The stored value of `key`, or `defaultValue` when none is stored.
    QVariant read(const QString& key, const QVariant& defaultValue = {}) const;
    // Stores `value` under `key`, or drops the key when `value` equals `defaultValue`.
    void write(const QString& key, const QVariant& value, const QVariant& defaultValue);
    // Stores `value` under `key` unconditionally (a design filling the bag).
    void set(const QString& key, const QVariant& value);

    bool contains(const QString& key) const;
    void remove(const QString& key);
    QStringList keys() const;
    int count() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }

private:
    int indexOf(const QString& key) const;
    std::vector<std::pair<QString, QVariant>> entries_;
};

} // namespace pel::controls
