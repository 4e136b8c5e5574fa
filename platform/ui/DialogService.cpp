/*
 * Reaches and replaces the dialog service in use, and works out the program's title. Both service
 * functions must name the same pair of types to reach the same slot.
 */
#include "platform/ui/DialogService.h"

#include "platform/core/ServiceSlot.h"
#include "platform/ui/SystemDialogService.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>

namespace pel::platform {

DialogService& dialogService()
{
    return serviceSlot<DialogService, SystemDialogService>().get();
}

std::unique_ptr<DialogService> installDialogService(std::unique_ptr<DialogService> implementation)
{
    return serviceSlot<DialogService, SystemDialogService>().install(std::move(implementation));
}

std::string programTitle()
{
    // Without an application object, or when both Qt names are empty, the title is the C library's
    // short name of the running program.
    if (QCoreApplication::instance()) {
        QString name = QGuiApplication::applicationDisplayName();
        if (name.isEmpty())
            name = QCoreApplication::applicationName();
        if (!name.isEmpty())
            return name.toStdString();
    }
    return program_invocation_short_name;
}

} // namespace pel::platform
