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

bool startDesktopEditor(const fs::path& file, std::string* error)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (error)
            *error = "no desktop opener (xdg-open) is installed";
        return false;
    }
    const QStringList args{QString::fromStdString(file.string())};
    if (!QProcess::startDetached(opener, args)) {
        if (error)
            *error = "cannot start " + opener.toStdString();
        return false;
    }
    return true;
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

bool openInTextEditor(const fs::path& file, std::string* error)
{
    TextEditorLauncher launcher;
    {
        std::lock_guard guard(g_lock);
        launcher = g_launcher;
    }
    if (launcher)
        return launcher(file, error);
    return startDesktopEditor(file, error);
}

void setTextEditorLauncher(TextEditorLauncher launcher)
{
    std::lock_guard guard(g_lock);
    g_launcher = std::move(launcher);
}

} // namespace pel::platform
