#include "engine/ModMain.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TEST(CenterForm, PlacesTheWindowInTheMiddleOfTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget small;
    small.resize(200, 100);
    pel::engine::CenterForm(small);
    EXPECT_EQ(small.x(), screen.x() + screen.width() / 2 - small.frameGeometry().width() / 2);
    EXPECT_EQ(small.y(), screen.y() + screen.height() / 2 - small.frameGeometry().height() / 2);

    QWidget large;
    large.resize(screen.width() + 400, screen.height() + 200);
    pel::engine::CenterForm(large);
    EXPECT_LT(large.x(), screen.x());
    EXPECT_LT(large.y(), screen.y());
}
