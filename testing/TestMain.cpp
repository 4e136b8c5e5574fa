// main() of every test executable: runs offscreen, with a QApplication, on a fresh
// temporary platform root, so that no test touches the user's files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    setenv("PEL_PLATFORM_ROOT", root.path().toLocal8Bit().constData(), 1);
    // The user's configuration (autostart entries) lies in the root too.
    setenv("XDG_CONFIG_HOME", (root.path() + "/config").toLocal8Bit().constData(), 1);

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
