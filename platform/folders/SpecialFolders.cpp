#include "platform/folders/SpecialFolders.h"

#include "platform/core/ServiceSlot.h"
#include "platform/folders/xdg/XdgSpecialFolders.h"

namespace pel::platform {

std::filesystem::path SpecialFolders::path(int number) const
{
    const std::optional<FolderLocation> where = location(number);
    return where && where->isFileSystemPath ? where->folder : std::filesystem::path();
}

SpecialFolders& specialFolders()
{
    return serviceSlot<SpecialFolders, XdgSpecialFolders>().get();
}

std::unique_ptr<SpecialFolders> installSpecialFolders(std::unique_ptr<SpecialFolders> implementation)
{
    return serviceSlot<SpecialFolders, XdgSpecialFolders>().install(std::move(implementation));
}

} // namespace pel::platform
