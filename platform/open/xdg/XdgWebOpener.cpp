#include "platform/open/xdg/XdgWebOpener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace pel::platform {

Result<void> XdgWebOpener::open(const std::string& address)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return Error("No program to open web addresses (xdg-open) was found.");
    if (!QProcess::startDetached(opener, {QString::fromStdString(address)}))
        return Error("Cannot start " + opener.toStdString());
    return {};
}

} // namespace pel::platform
