#pragma once

#include "common/settings/clsIni.h"
#include "engine/EngineSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pel::engine::test {

// The engine's settings file of a program folder, as tests prepare and inspect
// it: the [General] section of the file the engine reads.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path folder)
        : path_(settingsFilePath(folder))
    {
    }

    ::testing::AssertionResult write(const std::string& key, const std::string& value) const
    {
        if (ini().FileWrite("General", key, value))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot write " << key << " into " << path_;
    }
    // The stored value of `key`, or `missing` where there is none.
    std::string read(const std::string& key, const std::string& missing = "<missing>") const
    {
        return ini().FileRead("General", key, missing);
    }
    // Another section of the same file.
    ::testing::AssertionResult writeSection(const std::string& section, const std::string& key,
                                            const std::string& value) const
    {
        if (ini().FileWrite(section, key, value))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot write [" << section << "] " << key << " into " << path_;
    }
    std::string readSection(const std::string& section, const std::string& key, const std::string& missing = {}) const
    {
        return ini().FileRead(section, key, missing);
    }
    // No settings file: every key has its default.
    void remove() const { std::filesystem::remove(path_); }

private:
    common::clsIni ini() const
    {
        common::clsIni file;
        file.FileName(path_.string());
        return file;
    }

    std::filesystem::path path_;
};

} // namespace pel::engine::test
