#include "app/UnguardedStart.h"

#include "platform/ui/MessageBox.h"

namespace pel::app {

namespace {

std::string unguardedStartText(const std::string& reason)
{
    return "pelmain cannot make sure that only one copy of it runs:\n" + reason
           + "\n\nIt starts anyway. If another copy of pelmain is running, close one of them.";
}

} // namespace

void warnUnguardedStart(const std::string& reason, std::ostream& log)
{
    log << "pelmain: " << reason << " (starting without the single-instance guard)" << std::endl;
    platform::MsgBox(unguardedStartText(reason), platform::vbExclamation, "pelmain");
}

} // namespace pel::app
