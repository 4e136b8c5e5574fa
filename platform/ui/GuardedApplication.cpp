#include "platform/ui/GuardedApplication.h"

#include "platform/com/ComError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

#include <iostream>
#include <new>

namespace pel::platform {

namespace {

// The window (or object) whose handler failed, as the user knows it: the title of
// the window it belongs to, else the names of the object and its class.
std::string nameOf(const QObject* receiver)
{
    if (!receiver)
        return "the program";
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
        const QWidget* window = widget->window();
        const QString title = window->windowTitle();
        if (!title.isEmpty())
            return "the window \"" + title.toStdString() + "\"";
        if (!window->objectName().isEmpty())
            return "the window " + window->objectName().toStdString();
    }
    const std::string name = receiver->objectName().toStdString();
    const std::string kind = receiver->metaObject()->className();
    return name.empty() ? kind : name + " (" + kind + ")";
}

// A box while a box of the barrier is open would stack up for a handler that
// fails again and again (a paint handler): later failures only go to the log.
bool g_boxOpen = false;

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const com::ComError& e) {
        // A late-bound call that failed: its number and description say what.
        std::string what = "error " + std::to_string(e.number()) + ", " + e.description();
        if (!e.detail().empty())
            what += " (" + e.detail() + ")";
        reportFailedCommand(receiver, what, std::cerr);
    } catch (const std::bad_alloc&) {
        reportFailedCommand(receiver, "there was not enough memory", std::cerr);
    } catch (const std::exception& e) {
        reportFailedCommand(receiver, e.what(), std::cerr);
    }
    return false;
}

void reportFailedCommand(const QObject* receiver, const std::string& what, std::ostream& err)
{
    const std::string where = nameOf(receiver);
    err << programTitle() << ": a command of " << where << " failed and was stopped: " << what << std::endl;
    if (g_boxOpen)
        return;
    g_boxOpen = true;
    MsgBox("A command of " + where + " failed and was stopped: " + what
               + ".\n\nThe program goes on; what the command did before it failed stays done.",
           vbOKOnly + vbCritical);
    g_boxOpen = false;
}

} // namespace pel::platform
