#include "engine/EngineSettings.h"

#include "engine/TextUtil.h"
#include "platform/core/AsciiText.h"

#include <charconv>

namespace pel::engine {

std::optional<int32_t> parseIniLong(std::string_view text)
{
    text = platform::trimmed(text, platform::kSpace);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<bool> parseIniBool(std::string_view text)
{
    const std::string lower = asciiLower(std::string(platform::trimmed(text, platform::kSpace)));
    if (lower == "true")
        return true;
    if (lower == "false")
        return false;
    if (const auto n = parseIniLong(lower))
        return *n != 0;
    return std::nullopt;
}

namespace {

struct Reader {
    const GeneralKeyReader& read;

    void text(const char* key, std::string& field) const { field = read(key, field); }

    void flag(const char* key, bool& field) const
    {
        if (const auto v = parseIniBool(read(key, boolText(field))))
            field = *v;
    }

    void number(const char* key, int32_t& field) const
    {
        if (const auto v = parseIniLong(read(key, std::to_string(field))))
            field = *v;
    }

    // A timer interval: a value outside 1 to 65535 keeps the default (a timer
    // of interval 0 never fires, and a negative one never ends).
    void interval(const char* key, int32_t& field) const
    {
        const auto v = parseIniLong(read(key, std::to_string(field)));
        if (v && *v >= kMinInterval && *v <= kMaxInterval)
            field = *v;
    }

    // Two numbers joined by "-": the low bound before the first "-", the high
    // bound after it (up to a further "-").
    void range(const char* key, int32_t& low, int32_t& high) const
    {
        const std::string def = std::to_string(low) + "-" + std::to_string(high);
        const std::string value = read(key, def);
        const std::size_t dash = value.find('-');
        if (dash == std::string::npos)
            return;
        const std::string_view rest = std::string_view(value).substr(dash + 1);
        const auto lo = parseIniLong(std::string_view(value).substr(0, dash));
        const auto hi = parseIniLong(rest.substr(0, rest.find('-')));
        if (lo && hi) {
            low = *lo;
            high = *hi;
        }
    }
};

} // namespace

EngineSettings readEngineSettings(const GeneralKeyReader& read)
{
    EngineSettings s;
    const Reader r{read};
    r.text("Language", s.Language);
    r.flag("LoadAtStartup", s.LoadAtStartup);
    r.flag("ShowFlash", s.ShowFlash);
    r.flag("SpeakerSound", s.SpeakerSound);
    r.flag("SoundType", s.SoundType);
    r.text("SoundFile", s.SoundFile);
    r.flag("LogPopups", s.LogPopups);
    r.flag("EngineState", s.EngineState);
    r.flag("IgnoreWebConnection", s.IgnoreWebConnection);
    r.interval("ReleaseInterval", s.ReleaseInterval);
    r.text("BrowserClass", s.BrowserClass);
    r.text("EnabledCls", s.EnabledCls);
    r.text("DisabledCls", s.DisabledCls);
    r.flag("StartMode", s.StartMode);
    r.flag("Silent", s.Silent);
    r.flag("NavigateAssistant", s.NavigateAssistant);
    r.flag("Lock", s.Lock);
    r.text("HomePage", s.HomePage);
    r.flag("Tray", s.Tray);
    r.number("PopupsKilled", s.PopupsKilled);
    r.interval("WatchDogInterval", s.WatchDogInterval);
    r.number("WatchDogIntervalRepeater", s.WatchDogIntervalRepeater);
    r.flag("MessengerStop", s.MessengerStop);
    r.flag("FloatingAds", s.FloatingAds);
    r.number("FloatingAds_MinTop", s.FloatingAds_MinTop);
    r.number("FloatingAds_MinLeft", s.FloatingAds_MinLeft);
    r.number("FloatingAds_MaxTop", s.FloatingAds_MaxTop);
    r.number("FloatingAds_MaxLeft", s.FloatingAds_MaxLeft);
    r.range("FloatingAds_MaxHeight", s.FloatingAds_MaxHeightLow, s.FloatingAds_MaxHeightHigh);
    r.range("FloatingAds_MaxWidth", s.FloatingAds_MaxWidthLow, s.FloatingAds_MaxWidthHigh);
    return s;
}

std::filesystem::path settingsFilePath(const std::filesystem::path& folder)
{
    return folder / "pel.ini";
}

} // namespace pel::engine
