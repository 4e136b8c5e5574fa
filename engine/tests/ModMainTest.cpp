#include "engine/ModMain.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TEST(CenterForm, PlacesTheWindowInTheMiddleOfTheScreen)
{
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        GTEST_SKIP() << "the expected places are those of the offscreen screen";
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 800));
    struct Row {
        QSize size;
        QPoint expected;
    };
    for (const Row& row : {
             Row{{200, 100}, {300, 350}}, Row{{201, 101}, {299, 349}}, // half pixels are dropped
             Row{{800, 800}, {0, 0}},                                  // the whole screen
             Row{{1200, 1000}, {-200, -100}}                           // larger than the screen: over both edges
         }) {
        QWidget window;
        window.resize(row.size);
        pel::engine::CenterForm(window);
        EXPECT_EQ(window.pos(), row.expected) << row.size.width() << " x " << row.size.height();
    }
}
