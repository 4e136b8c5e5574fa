#include "platform/com/ComServer.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchObject.h"

#include <dlfcn.h>

#include <filesystem>

namespace pel::com::detail {

namespace {

std::filesystem::path libraryFile(const void* self)
{
    Dl_info info{};
    if (dladdr(self, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        throw ComError(errc::LoadingLibraryFailed, {}, "cannot find the file of the library");
    std::error_code ec;
    std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, ec);
    if (ec)
        file = std::filesystem::absolute(info.dli_fname);
    return file;
}

} // namespace

void registerServedClasses(const ServedClass* classes, size_t count, const void* self)
{
    const std::filesystem::path file = libraryFile(self);
    for (size_t i = 0; i < count; ++i)
        ClassRegistry::add(classes[i].progId, file);
}

void unregisterServedClasses(const ServedClass* classes, size_t count, const void* self)
{
    const std::filesystem::path file = libraryFile(self);
    for (size_t i = 0; i < count; ++i)
        ClassRegistry::remove(classes[i].progId, file);
}

Dispatch* createServedClass(const ServedClass* classes, size_t count, const char* progId)
{
    if (!progId)
        return nullptr;
    const std::string wanted = foldMemberName(progId);
    for (size_t i = 0; i < count; ++i)
        if (foldMemberName(classes[i].progId) == wanted)
            return classes[i].create();
    return nullptr;
}

} // namespace pel::com::detail
