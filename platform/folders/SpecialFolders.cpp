#include "platform/folders/SpecialFolders.h"

#include "platform/core/ServiceSlot.h"
#include "platform/folders/xdg/XdgSpecialFolders.h"

namespace pel::platform {

namespace {

ServiceSlot<SpecialFolders, XdgSpecialFolders>& foldersSlot()
{
    static ServiceSlot<SpecialFolders, XdgSpecialFolders> slot;
    return slot;
}

} // namespace

std::filesystem::path SpecialFolders::path(int number) const
{
    const std::optional<FolderLocation> where = location(number);
    return where && where->isFileSystemPath ? where->folder : std::filesystem::path();
}

SpecialFolders& specialFolders()
{
    return foldersSlot().get();
}

void installSpecialFolders(std::unique_ptr<SpecialFolders> implementation)
{
    foldersSlot().install(std::move(implementation));
}

} // namespace pel::platform
