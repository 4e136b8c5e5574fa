#include "engine/ActivityLog.h"

#include "engine/MainWindowPort.h"

#include <QCoreApplication>

namespace pel::engine {

void logEvent(MainWindowPort* window, std::string_view msg, const std::optional<std::string>& value, bool force)
{
    QCoreApplication::processEvents();
    if (!window)
        return;
    if (!force && window->heightTwips() < kDiagnosticHeightTwips)
        return;
    if (window->queueCount() > kMaxLogLines)
        window->queueClear();
    if (value)
        window->queueAdd(std::string(msg) + ", " + *value);
    else if (!msg.empty())
        window->queueAdd(std::string(msg));
    window->queueSelectLast();
}

} // namespace pel::engine
