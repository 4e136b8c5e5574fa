#pragma once

#include <cstdint>

namespace pel::platform {

// A window of the desktop, as the 32-bit handle the code passes around. 0 is
// "no window".
using WindowHandle = std::int32_t;
using ProcessId = std::uint32_t;
using ThreadId = std::uint32_t;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Screen pixels; right and bottom lie just outside the window.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// How a top-level window is shown.
enum class ShowCommand : std::int32_t {
    Hide = 0,
    Normal = 1,
    Minimized = 2,
    Maximized = 3,
};

// The placement record of a top-level window: its restored ("normal") rectangle,
// how it is shown now, and the positions it takes when minimized or maximized.
struct WindowPlacement {
    std::uint32_t flags = 0;
    ShowCommand showCommand = ShowCommand::Normal;
    Point minPosition{-1, -1};
    Point maxPosition{-1, -1};
    Rect normalPosition;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Window style bits that the code reads or sets.
namespace style {
inline constexpr std::uint32_t Child = 0x40000000;
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Caption = 0x00C00000;
inline constexpr std::uint32_t SysMenu = 0x00080000;
inline constexpr std::uint32_t ThickFrame = 0x00040000;
inline constexpr std::uint32_t MinimizeBox = 0x00020000;
inline constexpr std::uint32_t MaximizeBox = 0x00010000;
inline constexpr std::uint32_t OverlappedWindow = Caption | SysMenu | ThickFrame | MinimizeBox | MaximizeBox;
} // namespace style

} // namespace pel::platform
