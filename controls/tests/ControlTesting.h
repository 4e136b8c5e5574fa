#pragma once

// Small helpers for driving the controls in tests: mouse and key events sent as
// the window system would send them, and colours read back from images.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace pel::controls::testing {

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &ev);
}

inline void press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, b, b, m);
}

inline void release(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton, m);
}

inline void doubleClick(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonDblClick, pos, b, b);
}

inline void move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::NoButton)
{
    sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void click(QWidget* w, QPoint pos)
{
    press(w, pos);
    release(w, pos);
}

inline std::string rgb(const QColor& c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.red(), c.green(), c.blue());
    return buf;
}

inline std::string rgbAt(const QImage& image, int x, int y)
{
    return rgb(image.pixelColor(x, y));
}

// Records the names of the events a control raised, in order.
struct EventLog {
    std::vector<std::string> names;
    auto recorder(const char* name)
    {
        return [this, name](auto&&...) { names.emplace_back(name); };
    }
    std::string joined() const
    {
        std::string out;
        for (const auto& n : names)
            out += (out.empty() ? "" : " ") + n;
        return out;
    }
};

} // namespace pel::controls::testing
