#include "controls/ListBoxEx.h"
#include "controls/tests/ControlTesting.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace pel::controls;
using namespace pel::controls::testing;

namespace {

struct ListFixture : ::testing::Test {
    QWidget window;
    ListBoxEx* list = new ListBoxEx(&window);
    EventLog log;
    ListFixture()
    {
        window.resize(300, 300);
        list->setGeometry(10, 10, 150, 120);
        list->mcListBox->addItems({QStringLiteral("alpha"), QStringLiteral("beta")});
        window.show();
        QObject::connect(list, &ListBoxEx::Click, log.recorder("Click"));
        QObject::connect(list, &ListBoxEx::DblClick, log.recorder("DblClick"));
        QObject::connect(list, &ListBoxEx::MouseDown, log.recorder("MouseDown"));
    }
    QWidget* viewport() const { return list->mcListBox->viewport(); }
    QPoint rowCentre(int row) const { return list->mcListBox->visualItemRect(list->mcListBox->item(row)).center(); }
};

} // namespace

TEST_F(ListFixture, InnerBorderLiesOutsideTheControl)
{
    list->resize(20, 13); // 300 x 200 twips, rounded to pixels
    const int frame = list->mcListBox->frameWidth();
    ASSERT_GT(frame, 0);
    EXPECT_EQ(list->mcListBox->geometry(), QRect(-frame, -frame, 20 + 2 * frame, 13 + 2 * frame));
    // No line of the frame shows: the rows start at the control's own corner.
    EXPECT_EQ(viewport()->mapTo(list, QPoint(0, 0)), QPoint(0, 0));
}

TEST_F(ListFixture, DesignColoursAndSelection)
{
    EXPECT_EQ(list->backColor(), 0xFFCC99u);
    EXPECT_EQ(rgb(list->mcListBox->palette().color(QPalette::Base)), "99CCFF");
    EXPECT_EQ(list->mcListBox->selectionMode(), QAbstractItemView::SingleSelection);
    ListBoxEx hosts(&window, ListBoxEx::Design::HostsEditor);
    EXPECT_EQ(hosts.backColor(), 0xDEDEBDu);
    EXPECT_EQ(hosts.mcListBox->selectionMode(), QAbstractItemView::ExtendedSelection);
    list->setBackColor(0x00FF00);
    EXPECT_EQ(rgb(list->mcListBox->palette().color(QPalette::Base)), "00FF00");
}

TEST_F(ListFixture, ClickSetsTooltipToCurrentText)
{
    // An empty area with no row selected: empty tooltip, Click all the same.
    list->mcListBox->setToolTip(QStringLiteral("stale"));
    const QPoint empty(20, 100);
    click(viewport(), empty);
    EXPECT_EQ(list->mcListBox->toolTip(), QString());
    EXPECT_EQ(log.joined(), "MouseDown Click");

    log.names.clear();
    const QPoint beta = rowCentre(1);
    click(viewport(), beta);
    EXPECT_EQ(list->mcListBox->currentRow(), 1);
    EXPECT_EQ(list->mcListBox->toolTip(), QStringLiteral("beta"));
    EXPECT_EQ(log.joined(), "MouseDown Click");
}

TEST_F(ListFixture, EventSequences)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* events;
    };
    const Case cases[] = {
        {"double click",
         [&] {
             click(viewport(), rowCentre(0));
             doubleClick(viewport(), rowCentre(0));
             release(viewport(), rowCentre(0));
         },
         "MouseDown Click DblClick"},
        {"right button",
         [&] {
             press(viewport(), rowCentre(1), Qt::RightButton);
             release(viewport(), rowCentre(1), Qt::RightButton);
         },
         "MouseDown"},
        {"keyboard", [&] { list->mcListBox->setCurrentRow(1); }, "Click"},
    };
    for (const auto& c : cases) {
        list->mcListBox->setCurrentRow(-1);
        log.names.clear();
        c.act();
        EXPECT_EQ(log.joined(), c.events) << c.name;
    }
}

TEST_F(ListFixture, MouseDownReportsTwips)
{
    int button = 0, shift = 0;
    float x = 0, y = 0;
    QObject::connect(list, &ListBoxEx::MouseDown, [&](int b, int s, float px, float py) {
        button = b;
        shift = s;
        x = px;
        y = py;
    });
    press(viewport(), QPoint(4, 6), Qt::RightButton, Qt::ShiftModifier);
    const QPoint inList = viewport()->mapTo(list->mcListBox, QPoint(4, 6));
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(x, inList.x() * 15.0f);
    EXPECT_EQ(y, inList.y() * 15.0f);
}
