#include "platform/open/xdg/XdgWebOpener.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace pel::platform {

bool XdgWebOpener::open(const std::string& address, std::string* error)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (error)
            *error = "no program to open web addresses (xdg-open) was found";
        return false;
    }
    if (!QProcess::startDetached(opener, {QString::fromStdString(address)})) {
        if (error)
            *error = "cannot start " + opener.toStdString();
        return false;
    }
    return true;
}

} // namespace pel::platform
