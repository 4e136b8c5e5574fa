#include "platform/com/ComClasses.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/LibraryFile.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace pel::com {

namespace {

using GetClassObjectFn = Dispatch* (*)(const char*);
using ServerFn = void (*)();
using CanUnloadFn = int (*)();

// Libraries loaded by this process, by path. They are never closed.
struct LoadedLibraries {
    std::mutex mutex;
    std::map<std::string, void*> handles;
};

LoadedLibraries& loaded()
{
    static LoadedLibraries libs;
    return libs;
}

// Loads `library` (or finds it loaded) once it passed checkLibraryFile(). Empty
// `error` on success.
void* loadLibrary(const fs::path& library, std::string& error)
{
    const Result<LibraryFile> file = checkLibraryFile(library);
    if (!file) {
        error = file.message();
        return nullptr;
    }
    auto& libs = loaded();
    std::lock_guard lock(libs.mutex);
    if (auto it = libs.handles.find(file->path.string()); it != libs.handles.end())
        return it->second;
    dlerror();
    void* handle = dlopen(file->path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + file->path.string();
        return nullptr;
    }
    if (!isSameFile(*file)) {
        error = "the library " + library.string() + " changed while it was loaded";
        return nullptr; // it stays mapped but nothing of it is called
    }
    libs.handles.emplace(file->path.string(), handle);
    return handle;
}

void* findLoaded(const fs::path& file)
{
    auto& libs = loaded();
    std::lock_guard lock(libs.mutex);
    auto it = libs.handles.find(file.string());
    return it == libs.handles.end() ? nullptr : it->second;
}

[[noreturn]] void cannotCreate(std::string_view progId, const std::string& why)
{
    throw ComError(errc::CannotCreateObject, {}, std::string(progId) + ": " + why);
}

bool isRegularFile(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

fs::path absoluteLibraryPath(const fs::path& library)
{
    std::error_code ec;
    fs::path file = fs::weakly_canonical(fs::absolute(library, ec), ec);
    return ec ? fs::absolute(library) : file;
}

} // namespace

Ref<Dispatch> createObject(std::string_view progId)
{
    if (!ClassRegistry::isValidIdentifier(progId))
        cannotCreate(progId, "not a class identifier");
    const auto library = ClassRegistry::library(progId);
    if (!library)
        cannotCreate(progId, "class not registered");
    if (!library->is_absolute())
        cannotCreate(progId, "registered library path is not absolute: " + library->string());
    if (!isRegularFile(*library))
        cannotCreate(progId, "registered library is missing: " + library->string());

    std::string error;
    void* handle = loadLibrary(*library, error);
    if (!handle)
        cannotCreate(progId, error);
    auto getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "pelComGetClassObject"));
    if (!getClassObject)
        cannotCreate(progId, library->string() + " serves no classes");

    Ref<Dispatch> object;
    try {
        object = Ref<Dispatch>(getClassObject(std::string(progId).c_str()));
    } catch (const ComError&) {
        throw;
    } catch (const std::exception& e) {
        cannotCreate(progId, e.what());
    }
    if (!object)
        cannotCreate(progId, library->string() + " does not serve this class");
    return object;
}

namespace {

void runServerEntry(const fs::path& library, const char* entry)
{
    const fs::path file = absoluteLibraryPath(library);
    if (!isRegularFile(file))
        throw ComError(errc::FileNotFound, {}, file.string());
    std::string error;
    void* handle = loadLibrary(file, error);
    if (!handle)
        throw ComError(errc::LoadingLibraryFailed, {}, error);
    auto fn = reinterpret_cast<ServerFn>(dlsym(handle, entry));
    if (!fn)
        throw ComError(errc::EntryPointNotFound, {}, std::string(entry) + " in " + file.string());
    fn();
}

} // namespace

void registerServer(const fs::path& library)
{
    runServerEntry(library, "pelComRegisterServer");
}

void unregisterServer(const fs::path& library)
{
    try {
        runServerEntry(library, "pelComUnregisterServer");
        return;
    } catch (const ComError& e) {
        if (e.number() != errc::FileNotFound && e.number() != errc::LoadingLibraryFailed)
            throw;
    }
    const fs::path file = absoluteLibraryPath(library);
    for (const auto& progId : ClassRegistry::classesOf(file))
        ClassRegistry::remove(progId, file);
}

bool canUnloadLibrary(const fs::path& library)
{
    void* handle = findLoaded(absoluteLibraryPath(library));
    if (!handle)
        return true;
    auto fn = reinterpret_cast<CanUnloadFn>(dlsym(handle, "pelComCanUnloadNow"));
    return !fn || fn() != 0;
}

} // namespace pel::com
