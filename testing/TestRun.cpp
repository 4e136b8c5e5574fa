/*
 * Sets the environment before the application is built, and declares the folder before the
 * application so that it is removed only after the application is gone.
 */
#include "testing/TestRun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

namespace pel::test {

int runTestsOnFreshRoot(int argc, char** argv, const MakeApplication& makeApplication)
{
    QTemporaryDir root;
    // 2 differs from the 1 that RUN_ALL_TESTS returns for failed tests.
    if (!root.isValid())
        return 2;
    setenv("PEL_PLATFORM_ROOT", root.path().toLocal8Bit().constData(), 1);
    // The user's configuration (autostart entries) lies in the root too.
    setenv("XDG_CONFIG_HOME", (root.path() + "/config").toLocal8Bit().constData(), 1);

    const std::unique_ptr<QApplication> app =
        makeApplication ? makeApplication(argc, argv) : std::make_unique<QApplication>(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace pel::test
