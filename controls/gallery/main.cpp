// Renders every control in its main states offscreen into one PNG, so that the
// drawing can be looked at: pelcontrols_gallery [output.png [scale]]
// (a scale of 2 or more enlarges the pixels, to check edges and frames).

#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/Ledlight.h"
#include "controls/ListBoxEx.h"
#include "controls/OleColor.h"
#include "controls/Seg.h"
#include "controls/tests/ControlTesting.h"
#include "controls/vbalGrid.h"
#include "controls/vbalImageList.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

using namespace pel::controls;

namespace {

// Makes an 81 by 25 button face: a rounded shape with a vertical gradient on a pure blue ground.
// The blue left in the corners is what a ButtonEx leaves out, its transparent colour being
// 0x00FF0000 with blue in the high byte. The painter does not antialias, so the outline has no
// pixels blended with blue that would miss the key and show as a fringe.
QImage skin(QColor top, QColor bottom)
{
    QImage img(81, 25, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255)); // the transparent colour
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 25);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QColor(40, 40, 80));
    p.setBrush(g);
    // The rectangle ends at 0.5 + 79.5 = 80 across and 0.5 + 23.5 = 24 down, so the outline stays
    // within the last column and row of the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 79.5, 23.5), 10, 10);
    return img;
}

// Makes a 16 by 16 icon with a filled circle that starts at (2, 2). The margin keeps the corner
// pixels blue, which matters because the silhouette drawing takes the icon's top-left pixel as its
// ground.
QImage icon(QColor c)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QPainter p(&img);
    p.setPen(Qt::black);
    p.setBrush(c);
    p.drawEllipse(2, 2, 11, 11);
    return img;
}

// Lays controls out from left to right in titled rows. x and y are the place for the next caption,
// and rowHeight is the tallest slot of the current row so far. Call row() before the first
// place(), since it sets the start of the line.
struct Gallery {
    QWidget window;
    int x = 10;
    int y = 10;
    int rowHeight = 0;

    // Starts a row below the current one. The first call finds rowHeight 0 and adds no gap, so its
    // title stands at y = 10 and its controls' captions at 28. With buttons 24 high the slot is
    // 40, so the next title stands at 28 + 40 + 14 = 82.
    void row(const QString& title)
    {
        y += rowHeight + (rowHeight ? 14 : 0);
        x = 10;
        rowHeight = 0;
        auto* l = new QLabel(title, &window);
        l->setGeometry(10, y, 900, 16);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->show();
        y += 18;
    }
    // Puts a caption at the current place with the control under it, and returns the same pointer
    // so that the caller can go on setting properties. The control must already be a child of the
    // window: place() does not give it a parent, and without one show() would open a window of its
    // own.
    template <class W>
    W* place(W* w, const QString& caption, QSize size = QSize())
    {
        // A default QSize is invalid (-1 by -1), so a control placed without a size keeps the one
        // it was built with.
        if (size.isValid())
            w->resize(size);
        w->move(x, y + 14);
        w->show();
        auto* l = new QLabel(caption, &window);
        l->setGeometry(x, y, std::max(w->width(), 90), 14);
        l->show();
        // A slot is at least 90 wide to leave room for the caption: a button of 80 moves x on by
        // 102, the grid of 520 by 532. The width is read here, so a control that changes size
        // later does not shift its neighbours.
        x += std::max(w->width(), 90) + 12;
        // The 16 covers the caption's 14 pixels and 2 spare ones.
        rowHeight = std::max(rowHeight, w->height() + 16);
        return w;
    }
};

} // namespace

// Builds the window row by row, grabs it and saves the picture. Returns 1 if the picture cannot be
// saved, otherwise prints its path and returns 0.
int main(int argc, char** argv)
{
    // This has to come before QApplication, which chooses the platform plugin as it is
    // constructed. A value already in the environment is kept, so the gallery can also run on a
    // real display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("controls-gallery.png");

    // The gallery holds a QWidget, so it must be made after the application object and go before
    // it; as a later local it does. The controls and labels are children of the window and are
    // deleted with it.
    Gallery g;
    QWidget& w = g.window;
    w.resize(1100, 1000);
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, OleColor::toColor(OleColor::ButtonFace));
    w.setPalette(pal);
    w.show(); // controls are shown as they are placed, so their first resize is behind them

    g.row(QStringLiteral("Picture button: raised, flat, with icon, skinned"));
    {
        auto* b = g.place(new ButtonEx(&w), QStringLiteral("raised up"));
        b->setCaption(QStringLiteral("&Start"));
        b = g.place(new ButtonEx(&w), QStringLiteral("raised hot"));
        b->setCaption(QStringLiteral("&Start"));
        // Colours given to the controls as numbers have red in the low byte, so 0x0000C0 is a dark
        // red.
        b->setHighlightColor(0x0000C0);
        // Redraw paints the given look at once, so no pointer event is needed to show the hot
        // button.
        b->Redraw(ButtonEx::StateOver);
        b = g.place(new ButtonEx(&w), QStringLiteral("raised down"));
        b->setCaption(QStringLiteral("&Start"));
        b->Redraw(ButtonEx::StateDown);
        b = g.place(new ButtonEx(&w), QStringLiteral("focused"));
        b->setCaption(QStringLiteral("&Start"));
        // Asks for the focus look directly; the real keyboard focus is taken away before the
        // picture is made.
        b->setDisplayAsDefault(true);
        b = g.place(new ButtonEx(&w), QStringLiteral("disabled"));
        b->setCaption(QStringLiteral("&Start"));
        b->setEnabled(false);
        b = g.place(new ButtonEx(&w), QStringLiteral("flat up"));
        b->setAppearance(ButtonEx::Flat);
        b->setCaption(QStringLiteral("Flat"));
        b = g.place(new ButtonEx(&w), QStringLiteral("flat hot"));
        b->setAppearance(ButtonEx::Flat);
        b->setCaption(QStringLiteral("Flat"));
        b->Redraw(ButtonEx::StateOver);
    }
    g.row(QStringLiteral("Picture button: icons, silhouette, toggle, skins"));
    {
        auto* b = g.place(new ButtonEx(&w), QStringLiteral("icon up"), QSize(90, 24));
        b->setPictureDown(Picture());
        b->setPicture(Picture(icon(Qt::green)));
        b->setCaption(QStringLiteral("Natural"));
        b = g.place(new ButtonEx(&w), QStringLiteral("icon down"), QSize(90, 24));
        // Picture() means no object at all, which lets the up icon serve while the button is
        // pressed. A new button holds a picture object without an image, which is a different
        // case.
        b->setPictureDown(Picture());
        b->setPicture(Picture(icon(Qt::green)));
        b->setCaption(QStringLiteral("Natural"));
        b->Redraw(ButtonEx::StateDown);
        b = g.place(new ButtonEx(&w), QStringLiteral("silhouette hot"), QSize(90, 24));
        b->setPictureOver(Picture());
        b->setPicture(Picture(icon(Qt::green)));
        b->setCaption(QStringLiteral("Strict"));
        b->setHighlightColor(0x0000FF);
        b->setHighlightPicture(true);
        // Redraw stays last: setHighlightPicture paints the disabled look when written, and that
        // would otherwise be what the picture shows.
        b->Redraw(ButtonEx::StateOver);
        b = g.place(new ButtonEx(&w), QStringLiteral("toggle latched"), QSize(90, 24));
        b->setStyle(ButtonEx::ToggleButton);
        b->setCaption(QStringLiteral("Toggle"));
        // Value 0 is the pressed value and 1 the released one, so this latches the toggle in its
        // down look.
        b->setValue(0);
        for (int state : {ButtonEx::StateUp, ButtonEx::StateDown, ButtonEx::StateDisabled}) {
            // In the caption, 1 is StateUp and 0 is StateDown; the remaining case is
            // StateDisabled.
            b = g.place(new ButtonEx(&w), QStringLiteral("skinned %1")
                                              .arg(state == 1   ? "up"
                                                   : state == 0 ? "down"
                                                                : "disabled"));
            b->setSkinUp(Picture(skin(QColor(150, 190, 255), QColor(40, 90, 200))));
            b->setSkinDown(Picture(skin(QColor(40, 90, 200), QColor(150, 190, 255))));
            b->setSkinDisabled(Picture(skin(QColor(220, 220, 220), QColor(150, 150, 150))));
            // An empty skin object would paint a transparent face, so the over and focus skins are
            // removed altogether.
            b->setSkinOver(Picture());
            b->setSkinFocus(Picture());
            b->setForeColor(0xFFFFFF);
            b->setHighlightColor(0x00FFFF);
            b->setCaption(QStringLiteral("Panic"));
            // Once skinned, the button takes the size of its skin, 81 by 25 in place of the 90 by
            // 24 it was placed with. The slot was reserved earlier and does not change.
            b->setAppearance(ButtonEx::Skinned);
            // The disabled look follows from the enabled flag, which overrides the state passed to
            // Redraw.
            if (state == ButtonEx::StateDisabled)
                b->setEnabled(false);
            else
                b->Redraw(state);
        }
    }
    g.row(QStringLiteral("Hover button: normal, hovered, pressed, disabled, image, two lines"));
    {
        auto* h = g.place(new HoverControl(&w), QStringLiteral("normal"));
        h->setCaption(QStringLiteral("Search"));
        h = g.place(new HoverControl(&w), QStringLiteral("hovered"));
        h->setCaption(QStringLiteral("Search"));
        // Hover buttons are brought into their looks by pointer events. The press below gets no
        // release, so that button is still held down when the window is grabbed.
        testing::move(h, QPoint(5, 5));
        h = g.place(new HoverControl(&w), QStringLiteral("pressed"));
        h->setCaption(QStringLiteral("Search"));
        testing::press(h, QPoint(5, 5));
        h = g.place(new HoverControl(&w), QStringLiteral("disabled"));
        h->setCaption(QStringLiteral("Remove"));
        h->setEnabled(false);
        h = g.place(new HoverControl(&w), QStringLiteral("image"), QSize(80, 44));
        h->setCaption(QStringLiteral("Cache"));
        // This image carries its own transparency in the alpha channel, so it needs no key colour.
        QImage round(16, 16, QImage::Format_ARGB32);
        round.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is handed to the control.
            QPainter p(&round);
            p.setPen(Qt::black);
            p.setBrush(Qt::yellow);
            p.drawEllipse(2, 2, 11, 11);
        }
        h->setImage(Picture(round));
        h = g.place(new HoverControl(&w), QStringLiteral("ellipsis"), QSize(80, 25));
        h->setCaption(QStringLiteral("A caption much too long"));
        h = g.place(new HoverControl(&w), QStringLiteral("wrapped"), QSize(80, 36));
        // Same text and width as the button before, but with wrapping allowed and more height for
        // the second line.
        h->setSingleLine(false);
        h->setCaption(QStringLiteral("A caption much too long"));
    }
    g.row(QStringLiteral("Caption panel: plain with border, gradient, bottom-up gradient, disabled, centred"));
    {
        auto* p = g.place(new FXPanel(&w), QStringLiteral("plain"), QSize(150, 30));
        p->setCaption(QStringLiteral("List of saved sites"));
        p = g.place(new FXPanel(&w), QStringLiteral("gradient"), QSize(150, 30));
        p->setFastDraw(true);
        p->setGradient(true);
        p->setTopToBottom(true);
        p->setRedAmount(40);
        p->setGreenAmount(80);
        p->setBlueAmount(160);
        p->setColorStep(-3);
        p->setResolution(30);
        p->setForeColor(0xFFFFFF);
        p->setCaption(QStringLiteral("Title bar"));
        p->setFastDraw(false);
        // Leaves the direction unset, unlike the panel before, so the control's default one shows.
        p = g.place(new FXPanel(&w), QStringLiteral("bottom-up"), QSize(150, 30));
        p->setFastDraw(true);
        p->setGradient(true);
        p->setRedAmount(200);
        p->setGreenAmount(200);
        p->setBlueAmount(256);
        p->setCaption(QStringLiteral("Status"));
        p->setFastDraw(false);
        p = g.place(new FXPanel(&w), QStringLiteral("disabled"), QSize(150, 30));
        p->setCaption(QStringLiteral("Disabled caption"));
        p->setEnabled(false);
        p = g.place(new FXPanel(&w), QStringLiteral("centred, no border"), QSize(150, 30));
        p->setBackColor(0xE0E0E0);
        p->setBorderStyle(0);
        p->setAlignment(FXPanel::AlignCenter);
        p->setCaption(QStringLiteral("Centred"));
    }
    g.row(QStringLiteral("Seven-segment counter and LED lights"));
    {
        auto* s = g.place(new Seg(&w), QStringLiteral("new"));
        // The first counter is left untouched to show its initial look; the pointer moves on to
        // the next.
        s = g.place(new Seg(&w), QStringLiteral("305 cyan"));
        s->setValue(QStringLiteral("305"));
        s = g.place(new Seg(&w), QStringLiteral("-1234567 red"));
        s->setValue(QStringLiteral("-1234567"));
        s->setColor(Seg::Red);
        for (int c = 0; c < 4; ++c) {
            auto* led = g.place(new Ledlight(&w), QStringLiteral("LED %1").arg(c));
            led->setColor(c);
        }
    }
    g.row(QStringLiteral("Borderless list box and grid"));
    {
        auto* l = g.place(new ListBoxEx(&w), QStringLiteral("list box"), QSize(160, 90));
        l->mcListBox->addItems(
            {QStringLiteral("www.example.com"), QStringLiteral("news.example.org"), QStringLiteral("ads.example.net")});
        // List rows count from 0, so this selects the second address, whereas the grid's rows
        // below count from 1.
        l->mcListBox->setCurrentRow(1);
        auto* images = new vbalImageList(&w);
        for (QColor c : {Qt::gray, Qt::darkYellow, Qt::red, Qt::green, Qt::darkBlue, Qt::lightGray})
            images->addImage(icon(c).convertToFormat(QImage::Format_ARGB32));
        auto* grid = g.place(new vbalGrid(&w), QStringLiteral("grid"), QSize(520, 110));
        grid->setBackColor(0xDEDEBD);
        grid->setImageList(images);
        grid->addColumn(QStringLiteral("guid"), QString(), 0, -1, false);
        grid->addColumn(QStringLiteral("memo"), QString(), 2, 26);
        grid->addColumn(QStringLiteral("title"), QStringLiteral("Title"), 4, 200);
        // Columns are numbered from 1 in the order they are added: guid 1, memo 2, title 3, url 4.
        // The title column therefore has to exist before this call, and inserting a column earlier
        // would shift the numbers used below.
        grid->setColumnImageOnRight(3, true);
        grid->addColumn(QStringLiteral("url"), QStringLiteral("Address"), 0, 256);
        const char* rows[][2] = {{"Mail", "https://mail.example.com"}, {"Bank", "https://bank.example.com"}};
        for (int r = 1; r <= 2; ++r) {
            grid->setCellText(r, 1, QStringLiteral("dump%1").arg(r));
            if (r == 1)
                grid->setCellIcon(r, 2, 2);
            grid->setCellText(r, 3, QString::fromUtf8(rows[r - 1][0]));
            grid->setCellText(r, 4, QString::fromUtf8(rows[r - 1][1]));
        }
        grid->setSelectedRow(2);
    }

    // Fits the height to the last row and its tallest slot plus a margin of 20, so a new row needs
    // no change here.
    w.resize(1100, g.y + g.rowHeight + 20);
    // The window gives the first button the keyboard focus when it is shown; the
    // pictures show each look at rest, the focus look only where it is named.
    QApplication::processEvents();
    // Runs after the first round of events, in which the focus is given; there may be no focus
    // widget at all.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // Lets the button repaint without its focus look before the grab.
    QApplication::processEvents();
    QImage shot = w.grab().toImage();
    // atoi gives 0 for text that is not a number, and the lower bound turns 0 and negative values
    // into 1.
    const int scale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    // The fast transformation repeats pixels without smoothing: at scale 3 each becomes a sharp 3
    // by 3 block.
    if (scale > 1)
        shot = shot.scaled(shot.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Qt chooses the format from the file suffix, so an unknown suffix fails here just as an
    // unwritable path does.
    if (!shot.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
