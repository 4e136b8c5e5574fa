#include "engine/ProgramIcons.h"

#include <QIcon>

namespace pel::engine {

std::string programIconFile(int number)
{
    switch (number) {
    case kIconEngineOn: return ":/pel/icons/101.svg";
    case kIconPopupStopped: return ":/pel/icons/102.svg";
    default: return ":/pel/icons/103.svg";
    }
}

QIcon programIcon(int number)
{
    return QIcon(QString::fromStdString(programIconFile(number)));
}

} // namespace pel::engine
