#pragma once

// What the tests of the main program's dialogs share: a fresh platform root, a
// program folder with its settings file, the simulated desktop, the engine and
// the main window (language text N reads "TN").

#include "app/frmMain.h"
#include "engine/clsMain.h"
#include "engine/tests/SettingsFile.h"
#include "engine/tests/WasherDouble.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <string>

namespace pel::app::test {

inline std::string text(int n)
{
    return "T" + std::to_string(n);
}

inline void pressKey(QWidget* target, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { registerWasherDouble(); }
    // Loads the main window: settings read, engine started.
    void start()
    {
        frm.Form_Load();
        driver.pump();
    }
    std::string stored(const std::string& key) const { return settings.read(key); }

    pel::test::ScopedPlatformRoot machine;
    pel::test::TempDir folder;
    engine::test::SettingsFile settings{folder.path()};
    platform::sim::Driver driver;
    engine::clsMain engine{folder.path(), text};
    frmMain frm{engine};
};

} // namespace pel::app::test
