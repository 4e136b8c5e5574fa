#include "platform/shell/SystemFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <mutex>

namespace fs = std::filesystem;

namespace pel::platform {

namespace {

std::mutex g_lock;
fs::path g_hostsOverride;
TextEditorLauncher g_launcher;

Result<void> startDesktopEditor(const fs::path& file)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return Error{"no desktop opener (xdg-open) is installed"};
    const QStringList args{QString::fromStdString(file.string())};
    if (!QProcess::startDetached(opener, args))
        return Error{"cannot start " + opener.toStdString()};
    return {};
}

} // namespace

fs::path hostsFilePath()
{
    {
        std::lock_guard guard(g_lock);
        if (!g_hostsOverride.empty())
            return g_hostsOverride;
    }
    if (const char* env = std::getenv("PEL_HOSTS_FILE"); env && *env)
        return env;
    return "/etc/hosts";
}

void setHostsFilePath(const fs::path& path)
{
    std::lock_guard guard(g_lock);
    g_hostsOverride = path;
}

Result<void> openInTextEditor(const fs::path& file)
{
    TextEditorLauncher launcher;
    {
        std::lock_guard guard(g_lock);
        launcher = g_launcher;
    }
    if (launcher)
        return launcher(file);
    return startDesktopEditor(file);
}

void setTextEditorLauncher(TextEditorLauncher launcher)
{
    std::lock_guard guard(g_lock);
    g_launcher = std::move(launcher);
}

} // namespace pel::platform
