#pragma once

#include "FakeMainWindow.h"
#include "SettingsFile.h"
#include "WasherDouble.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pel::engine::test {

// An engine in a program folder of its own, on a fresh simulated desktop, with
// a main window that records what it is told.
class EngineFixture : public ::testing::Test {
protected:
    void writeSetting(const std::string& key, const std::string& value) { ASSERT_TRUE(settings.write(key, value)); }
    // The stored value, or "<missing>".
    std::string readSetting(const std::string& key) const { return settings.read(key); }
    // The main window's load: settings, then the engine's start.
    void start(const std::string& commandLine = {})
    {
        engine.ReadINI(frm);
        engine.Init(frm, commandLine);
    }
    clsWndUtils& utils() { return *engine.moWndUtils(); }
    bool logged(const std::string& line) const
    {
        return std::find(frm.queue.begin(), frm.queue.end(), line) != frm.queue.end();
    }

    pel::test::ScopedPlatformRoot machine; // a registry of its own for each test
    pel::test::TempDir folder;
    SettingsFile settings{folder.path()};
    platform::sim::Driver driver;
    FakeMainWindow frm;
    clsMain engine{folder.path(), testText};
};

} // namespace pel::engine::test
