#include "platform/browser/sim/SimPageWindow.h"

#include "platform/browser/sim/SimDocument.h"

namespace pel::platform::sim {

DocumentPtr SimPageWindow::document() const
{
    return document_.lock();
}

Subscription SimPageWindow::advise(PageWindowEventSink& sink)
{
    return sinks_.connect(&sink);
}

void SimPageWindow::raiseLoad()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* s) { s->onLoad(); });
}

void SimPageWindow::raiseUnload()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* s) { s->onUnload(); });
}

void SimPageWindow::raiseBeforeUnload()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* s) { s->onBeforeUnload(); });
}

} // namespace pel::platform::sim
