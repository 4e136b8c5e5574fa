#include "platform/ui/DialogService.h"

#include "platform/core/Display.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/QtDialogService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace pel::platform {
namespace {

struct ServiceState {
    std::mutex mutex;
    std::vector<DialogService*> scripts; // innermost last
    DialogService* installed = nullptr;
};

ServiceState& state()
{
    static ServiceState s;
    return s;
}

} // namespace

DialogService& currentDialogService()
{
    {
        ServiceState& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.scripts.empty())
            return *s.scripts.back();
        if (s.installed)
            return *s.installed;
    }
    if (!hasRealDisplay())
        return unscriptedDialogs();
    static QtDialogService qt;
    return qt;
}

void installDialogService(DialogService* service)
{
    ServiceState& s = state();
    std::lock_guard lock(s.mutex);
    s.installed = service;
}

std::string programTitle()
{
    if (QCoreApplication::instance()) {
        QString name = QGuiApplication::applicationDisplayName();
        if (name.isEmpty())
            name = QCoreApplication::applicationName();
        if (!name.isEmpty())
            return name.toStdString();
    }
    return program_invocation_short_name;
}

// DialogScript registration lives here, next to the state it changes.
DialogScript::DialogScript()
{
    ServiceState& s = state();
    std::lock_guard lock(s.mutex);
    s.scripts.push_back(this);
}

DialogScript::~DialogScript()
{
    ServiceState& s = state();
    std::lock_guard lock(s.mutex);
    s.scripts.erase(std::remove(s.scripts.begin(), s.scripts.end(), this), s.scripts.end());
}

ScriptedDialogService& unscriptedDialogs()
{
    static ScriptedDialogService recorder;
    return recorder;
}

} // namespace pel::platform
