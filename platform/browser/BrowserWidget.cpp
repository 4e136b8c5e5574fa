#include "platform/browser/BrowserWidget.h"

#include "platform/browser/sim/SimBrowser.h"
#include "platform/desktop/Desktop.h"

#include <QMouseEvent>
#include <QPainter>

namespace pel::platform {

BrowserWidget::BrowserWidget(QWidget* parent)
    : QWidget(parent)
{
    browser_ = browserEngine().createControl(this);
}

BrowserWidget::~BrowserWidget()
{
    if (auto* sim = dynamic_cast<sim::SimBrowser*>(browser_.get()))
        sim->controlDestroyed();
}

WindowHandle BrowserWidget::handle() const
{
    return desktop().registerChildWidget(const_cast<BrowserWidget*>(this), "Internet Explorer_Server");
}

void BrowserWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!browser_->isAlive())
        return;
    if (auto doc = browser_->document())
        painter.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(doc->title()));
}

void BrowserWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (auto* sim = dynamic_cast<sim::SimBrowser*>(browser_.get()))
        sim->clickPage(Point{p.x(), p.y()});
}

} // namespace pel::platform
