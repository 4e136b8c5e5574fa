#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pel::engine {

// The options of section "General" of "pel.ini", one field per key, named like
// the key, with the key's default.
struct EngineSettings {
    std::string Language = "[US] English";
    bool LoadAtStartup = false;
    bool ShowFlash = true;
    bool SpeakerSound = true;
    bool SoundType = true;
    std::string SoundFile;
    bool LogPopups = true;
    bool EngineState = true;
    bool IgnoreWebConnection = true;
    int32_t ReleaseInterval = 1500;
    std::string BrowserClass = "Internet Explorer_Server,#32768";
    std::string EnabledCls;
    std::string DisabledCls;
    bool StartMode = true;
    bool Silent = false;
    bool NavigateAssistant = false;
    bool Lock = false;
    std::string HomePage;
    bool Tray = true;
    int32_t PopupsKilled = 0;
    int32_t WatchDogInterval = 300;
    int32_t WatchDogIntervalRepeater = 20;
    bool MessengerStop = false;
    bool FloatingAds = true;
    int32_t FloatingAds_MinTop = 5;
    int32_t FloatingAds_MinLeft = 5;
    int32_t FloatingAds_MaxTop = 800;
    int32_t FloatingAds_MaxLeft = 800;
    int32_t FloatingAds_MaxHeightLow = 100;
    int32_t FloatingAds_MaxHeightHigh = 600;
    int32_t FloatingAds_MaxWidthLow = 100;
    int32_t FloatingAds_MaxWidthHigh = 600;
};

// Reads one key of section "General": (key, default text) -> stored text.
using GeneralKeyReader = std::function<std::string(const std::string& key, const std::string& def)>;

// The timer intervals ReleaseInterval and WatchDogInterval, in ms, lie in this range.
constexpr int32_t kMinInterval = 1;
constexpr int32_t kMaxInterval = 65535;

// Fills the settings from `read`, key by key in the file's order. A value that
// cannot be converted, or an interval out of its range, keeps that key's
// default; the keys after it are read as usual.
EngineSettings readEngineSettings(const GeneralKeyReader& read);

// "pel.ini" in `folder`.
std::filesystem::path settingsFilePath(const std::filesystem::path& folder);

// Conversions of stored texts. A Boolean is "True" or "False" in any case of
// letters, or a number (0 is False). A number is a decimal 32-bit integer,
// blanks around it allowed. Anything else gives no value.
std::optional<bool> parseIniBool(std::string_view text);
std::optional<int32_t> parseIniLong(std::string_view text);

} // namespace pel::engine
