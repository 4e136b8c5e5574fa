#include "controls/ListBoxEx.h"

#include "controls/FontMap.h"
#include "controls/InputCodes.h"
#include "controls/OleColor.h"

#include <QListWidget>
#include <QMouseEvent>

namespace pel::controls {

ListBoxEx::ListBoxEx(QWidget* parent, Design design)
    : ControlBase(parent)
{
    auto* lstList = new QListWidget(this);
    lstList->setObjectName(QStringLiteral("lstList"));
    lstList->setFrameShape(QFrame::Box);
    lstList->setLineWidth(1);
    lstList->setFont(FontMap::toScreen(FontMap::designFont(QStringLiteral("Verdana"), 8.25)));
    lstList->setUniformItemSizes(true);
    // A row longer than the list is elided; no horizontal scroll bar eats the list.
    lstList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstList->setTextElideMode(Qt::ElideRight);
    QPalette pal = lstList->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Text, OleColor::toColor(0x404040));
    lstList->setPalette(pal);
    mcListBox = lstList;
    if (design == Design::HostsEditor) {
        lstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
        setBackColor(0xDEDEBD);
    } else {
        lstList->setSelectionMode(QAbstractItemView::SingleSelection);
        setBackColor(0xFFCC99);
    }
    lstList->viewport()->installEventFilter(this);
    connect(lstList, &QListWidget::currentRowChanged, this, [this] {
        if (!mouseDown_)
            raiseClick();
    });
    resize(toPixels(2400), toPixels(1800));
}

void ListBoxEx::setBackColor(std::uint32_t color)
{
    backColor_ = color;
    QPalette pal = mcListBox->palette();
    pal.setColor(QPalette::Base, OleColor::toColor(color)); // in every colour group
    mcListBox->setPalette(pal);
}

void ListBoxEx::resizeEvent(QResizeEvent*)
{
    // The inner list's whole frame lies just outside the control and is clipped.
    const int frame = mcListBox->frameWidth();
    mcListBox->setGeometry(-frame, -frame, width() + 2 * frame, height() + 2 * frame);
}

void ListBoxEx::raiseClick()
{
    // The list's current text: the text of its current row, empty when none.
    const QListWidgetItem* item = mcListBox->currentItem();
    mcListBox->setToolTip(item ? item->text() : QString());
    emit Click();
}

bool ListBoxEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mcListBox->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* me = static_cast<QMouseEvent*>(event);
            mouseDown_ = true;
            // The list's own coordinates include its border.
            const QPoint p = mcListBox->viewport()->mapTo(mcListBox, me->position().toPoint());
            emit MouseDown(InputCodes::button(me->button()), InputCodes::shift(me->modifiers()), float(toTwips(p.x())),
                           float(toTwips(p.y())));
            trackPress(me);
            if (me->button() != Qt::LeftButton) {
                mouseDown_ = false;
                return true; // only the left button selects rows
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton)
                return true;
            const bool click = trackRelease(me, mcListBox->viewport());
            if (me->buttons() == Qt::NoButton)
                mouseDown_ = false;
            if (click)
                raiseClick();
            break;
        }
        case QEvent::MouseButtonDblClick:
            trackDoubleClick(static_cast<QMouseEvent*>(event));
            mouseDown_ = true;
            emit DblClick();
            break;
        default: break;
        }
    }
    return ControlBase::eventFilter(watched, event);
}

} // namespace pel::controls
