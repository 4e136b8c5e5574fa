#include "platform/com/ClassRegistry.h"

#include "platform/com/ComError.h"
#include "platform/registry/Registry.h"

namespace pel::com {

namespace reg = pel::platform;

namespace {

constexpr std::string_view kServerKey = "InprocServer32";

std::string serverKey(std::string_view progId)
{
    return std::string(progId) + "\\" + std::string(kServerKey);
}

[[noreturn]] void storeError(reg::RegResult r, std::string_view what)
{
    throw ComError(errc::AutomationError, {},
                   std::string(what) + ": registry error " + std::to_string(static_cast<long>(r)));
}

} // namespace

bool ClassRegistry::isValidIdentifier(std::string_view progId)
{
    if (progId.empty() || progId.size() > 255 || progId.front() == '.' || progId.back() == '.')
        return false;
    if (progId.find('.') == std::string_view::npos)
        return false;
    for (char c : progId)
        if (c <= ' ' || c > '~' || c == '\\')
            return false;
    return true;
}

void ClassRegistry::add(std::string_view progId, const std::filesystem::path& library)
{
    if (!isValidIdentifier(progId))
        throw ComError(errc::InvalidProcedureCall, {}, "not a class identifier: " + std::string(progId));
    if (!library.is_absolute())
        throw ComError(errc::InvalidProcedureCall, {}, "library path is not absolute: " + library.string());
    auto& store = reg::registry();
    const std::string key = serverKey(progId);
    const reg::RegResult r = store.transact([&] {
        reg::RegResult res = store.createKey(reg::HKEY_CLASSES_ROOT, key);
        if (res != reg::RegResult::Ok)
            return res;
        return store.setValue(reg::HKEY_CLASSES_ROOT, key, "", reg::RegValue::string(library.string()));
    });
    if (r != reg::RegResult::Ok)
        storeError(r, "registering " + std::string(progId));
}

bool ClassRegistry::remove(std::string_view progId, const std::filesystem::path& library)
{
    if (!isValidIdentifier(progId))
        return false;
    const auto current = ClassRegistry::library(progId);
    if (!current || *current != library)
        return false;
    const reg::RegResult r = reg::registry().deleteTree(reg::HKEY_CLASSES_ROOT, progId);
    if (r == reg::RegResult::NotFound)
        return false;
    if (r != reg::RegResult::Ok)
        storeError(r, "unregistering " + std::string(progId));
    return true;
}

std::optional<std::filesystem::path> ClassRegistry::library(std::string_view progId)
{
    if (!isValidIdentifier(progId))
        return std::nullopt;
    reg::RegValue value;
    if (reg::registry().queryValue(reg::HKEY_CLASSES_ROOT, serverKey(progId), "", value) != reg::RegResult::Ok)
        return std::nullopt;
    const std::string path = value.text();
    if (path.empty())
        return std::nullopt;
    return std::filesystem::path(path);
}

std::vector<std::string> ClassRegistry::classesOf(const std::filesystem::path& library)
{
    std::vector<std::string> names, found;
    if (reg::registry().subkeys(reg::HKEY_CLASSES_ROOT, "", names) != reg::RegResult::Ok)
        return found;
    for (const auto& name : names) {
        const auto lib = ClassRegistry::library(name);
        if (lib && *lib == library)
            found.push_back(name);
    }
    return found;
}

} // namespace pel::com
