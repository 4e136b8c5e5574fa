#include "plugins/sitemanager/SiteManUi.h"

#include "plugins/sitemanager/MemoBox.h"
#include "plugins/sitemanager/TypingLimit.h"

#include "plugins/sitemanager/ModuleState.h"

#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/vbalGrid.h"
#include "platform/browser/pageview/PageView.h"
#include "platform/desktop/FormFrame.h"

#include <QCheckBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>

#include <stdexcept>

namespace pel::siteman {

namespace {

constexpr std::uint32_t kGridColor = 0xDEDEBD;

// The windows' small picture: a key on a card.
QPixmap keyPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(size.width(), size.height());
    painter.setBrush(QColor(0xF0, 0xC0, 0x30));
    painter.setPen(QPen(QColor(0x80, 0x60, 0x10), s / 24));
    painter.drawEllipse(QRectF(s * 0.1, s * 0.3, s * 0.4, s * 0.4));
    painter.drawRect(QRectF(s * 0.48, s * 0.45, s * 0.45, s * 0.1));
    painter.drawRect(QRectF(s * 0.75, s * 0.55, s * 0.08, s * 0.15));
    return picture;
}

QWidget* makeControl(const SiteControlRow& row, QWidget* parent)
{
    const QString caption = QString::fromUtf8(row.caption ? row.caption : "");
    switch (row.kind) {
    case SiteKind::Panel: {
        auto* panel = new controls::FXPanel(parent);
        panel->setBorderStyle(0);
        panel->setCaption(caption);
        return panel;
    }
    case SiteKind::Label: {
        auto* label = new QLabel(caption, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        return label;
    }
    case SiteKind::TextBox:
    case SiteKind::PasswordBox: {
        auto* box = new QLineEdit(parent);
        if (row.maxLength > 0)
            TypingLimit::install(box, row.maxLength);
        if (row.kind == SiteKind::PasswordBox)
            box->setEchoMode(QLineEdit::Password);
        return box;
    }
    case SiteKind::MemoBox: {
        auto* box = new MemoBox(parent);
        box->setTypingLimit(row.maxLength);
        return box;
    }
    case SiteKind::CheckBox: return new QCheckBox(caption, parent);
    case SiteKind::HoverButton: {
        auto* button = new controls::HoverControl(parent);
        button->setCaption(caption);
        return button;
    }
    case SiteKind::SkinButton: {
        auto* button = new controls::ButtonEx(parent);
        button->setCaption(caption);
        return button;
    }
    case SiteKind::Grid: {
        auto* grid = new controls::vbalGrid(parent);
        grid->setBackColor(kGridColor);
        return grid;
    }
    case SiteKind::List: return new controls::ListBoxEx(parent);
    case SiteKind::Picture: {
        auto* picture = new QLabel(parent);
        const QSize size = row.twips.pixels().size();
        picture->setPixmap(keyPicture(size));
        return picture;
    }
    case SiteKind::PageView: return new platform::PageView(parent);
    }
    throw std::logic_error("unknown kind of control");
}

} // namespace

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString langQ(long number)
{
    return qs(LangText(number));
}

std::string nowText()
{
    return utf8(QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void buildSiteControls(QWidget* client, std::span<const SiteControlRow> rows)
{
    controls::buildControlTable(client, rows, makeControl);
}

void setClientArea(QWidget* window, int widthTwips, int heightTwips, bool fixed)
{
    const QSize size(controls::twipsToPixels(widthTwips), controls::twipsToPixels(heightTwips));
    if (fixed) {
        window->setFixedSize(size);
        platform::keepFormFrame(window, platform::kFixedDialogFrame);
    } else
        window->resize(size);
    window->setAutoFillBackground(true);
    QPalette white = window->palette();
    white.setColor(QPalette::Window, Qt::white);
    window->setPalette(white);
}

void makeTopMost(QWidget* window)
{
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

namespace {

class EnterAndEscape : public QObject {
public:
    EnterAndEscape(QObject* parent, std::function<void()> ok, std::function<void()> cancel)
        : QObject(parent)
        , ok_(std::move(ok))
        , cancel_(std::move(cancel))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: ok_(); return true;
            case Qt::Key_Escape: cancel_(); return true;
            default: break;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> ok_;
    std::function<void()> cancel_;
};

} // namespace

void routeEnterAndEscape(QWidget* window, std::function<void()> ok, std::function<void()> cancel)
{
    auto* filter = new EnterAndEscape(window, std::move(ok), std::move(cancel));
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

} // namespace pel::siteman
