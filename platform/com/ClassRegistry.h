#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel::com {

// The map from class identifiers ("Library.Class") to the shared library that
// serves each class, kept in the registry store under
// HKEY_CLASSES_ROOT\<identifier>\InprocServer32 (default value: the library's
// absolute path). Identifiers are compared without regard to case.
//
// Plug-ins write it from their registration entry points (see ComServer.h);
// createObject() reads it.
class ClassRegistry {
public:
    // A class identifier: 1 to 255 bytes of printable ASCII without blanks or
    // "\", with a "." that neither starts nor ends it.
    static bool isValidIdentifier(std::string_view progId);

    // Registers (or re-registers) `progId` as served by `library`, which must be
    // an absolute path. Raises ComError on an invalid identifier or path or when
    // the store cannot be written.
    static void add(std::string_view progId, const std::filesystem::path& library);
    // Removes `progId` when it is registered to `library` (another library's
    // registration of the same identifier stays). Returns whether it was removed.
    static bool remove(std::string_view progId, const std::filesystem::path& library);
    // The library registered for `progId`, as stored.
    static std::optional<std::filesystem::path> library(std::string_view progId);
    // The identifiers registered to `library`.
    static std::vector<std::string> classesOf(const std::filesystem::path& library);
};

} // namespace pel::com
