/*
 * Supplies Qt's accessibility framework with names, descriptions and values for the self-drawn
 * controls. installControlAccessibility registers controlAccessible as a factory; Qt then calls it
 * with a class name and an object, and gets back an interface for a button or for the counter. The
 * two button classes share one interface, which reads the caption through a function pointer
 * because their caption() methods have no common base declaration here. Texts that a window sets
 * itself through accessibleName or accessibleDescription take precedence over the derived ones.
 */
#include "controls/ControlAccessibility.h"

#include "controls/ButtonEx.h"
#include "controls/HoverControl.h"
#include "controls/Seg.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace pel::controls {

// A marker skips itself and keeps the character after it, so "&Open" gives "Open" and "A && B"
// gives "A & B". A lone "&" at the end has nothing to mark and is dropped.
QString readableCaption(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption[i] == QLatin1Char('&'))
            continue;
        text += caption[i];
    }
    return text;
}

namespace {

// A button of ours: its caption names it, its tooltip describes it.
class ButtonAccessible : public QAccessibleWidget {
public:
    ButtonAccessible(QWidget* w, QString (*caption)(const QWidget*))
        : QAccessibleWidget(w, QAccessible::Button)
        , caption_(caption)
    {
        addControllingSignal(QStringLiteral("Click()"));
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            // An empty caption, as on a picture-only button, falls back to the tooltip so that the
            // button still has a name.
            const QString name = readableCaption(caption_(widget()));
            return name.isEmpty() ? widget()->toolTip() : name;
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return widget()->toolTip();
        return QAccessibleWidget::text(t);
    }

private:
    QString (*caption_)(const QWidget*);
};

// The counter: a text whose value is the digits it shows.
class CounterAccessible : public QAccessibleWidget {
public:
    explicit CounterAccessible(QWidget* w)
        : QAccessibleWidget(w, QAccessible::StaticText)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        const QString value = static_cast<const Seg*>(widget())->value();
        if (t == QAccessible::Value)
            return value;
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            // The tooltip is taken from ground(), not from the counter itself: tooltip "Mines" and
            // value "042" read as "Mines: 042".
            const QString tip = static_cast<const Seg*>(widget())->ground()->toolTip();
            return tip.isEmpty() ? value : tip + QStringLiteral(": ") + value;
        }
        return QAccessibleWidget::text(t);
    }
};

// The class name decides the static_cast used later, so each string must match its class exactly,
// namespace included. A null result tells Qt that this factory has no interface for the object.
QAccessibleInterface* controlAccessible(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("pel::controls::ButtonEx"))
        return new ButtonAccessible(widget,
                                    [](const QWidget* w) { return static_cast<const ButtonEx*>(w)->caption(); });
    if (className == QLatin1String("pel::controls::HoverControl"))
        return new ButtonAccessible(widget,
                                    [](const QWidget* w) { return static_cast<const HoverControl*>(w)->caption(); });
    if (className == QLatin1String("pel::controls::Seg"))
        return new CounterAccessible(widget);
    return nullptr;
}

} // namespace

void installControlAccessibility()
{
    // The initializer of a local static runs once, so later calls do not register the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(&controlAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace pel::controls
