#pragma once

#include "platform/com/Dispatch.h"

#include <filesystem>
#include <string_view>

namespace pel::com {

// Creates an object of the class registered under `progId` ("Library.Class",
// any letter case). The registered library is loaded on first use and stays
// loaded for the rest of the process, so its objects and windows never outlive
// their code. Only a registered library is ever loaded, and only when its
// registered path is absolute and names an existing regular file.
//
// Every failure raises ComError 429 (ActiveX component can't create object)
// whose detail says what went wrong (not registered, library missing, entry
// point missing, class not served), except that a class whose constructor
// raises a ComError passes that error on.
Ref<Dispatch> createObject(std::string_view progId);

// Registration of a plug-in library by its self-registration entry points
// (the job of the registration tool). `library` is made absolute; it must be an
// existing regular file. Raises ComError 53 (file missing), 48 (cannot load),
// 453 (no entry point) or the error of the library's own registration.
void registerServer(const std::filesystem::path& library);
// Unregisters the library's classes. A library that can no longer be loaded
// (removed, broken) is unregistered from the store alone: every identifier
// registered to its path is removed.
void unregisterServer(const std::filesystem::path& library);

// Whether a library loaded by createObject() has no object alive (its
// pelComCanUnloadNow); true for a library that is not loaded.
bool canUnloadLibrary(const std::filesystem::path& library);

} // namespace pel::com
