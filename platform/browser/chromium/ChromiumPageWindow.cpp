/*
 * Hands a document's load, unload and before-unload events to the subscribed sinks until detach()
 * sets the flag that each raise tests first; later raises do nothing.
 */
#include "platform/browser/chromium/ChromiumPageWindow.h"

namespace pel::platform::chromium {

void ChromiumPageWindow::raiseLoad()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* sink) { sink->onLoad(); });
}

void ChromiumPageWindow::raiseUnload()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* sink) { sink->onUnload(); });
}

void ChromiumPageWindow::raiseBeforeUnload()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* sink) { sink->onBeforeUnload(); });
}

} // namespace pel::platform::chromium
