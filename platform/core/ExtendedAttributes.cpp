#include "platform/core/AtomicWriteCalls.h"
#include "platform/core/FileWriting.h"

#include <sys/xattr.h>

#include <cerrno>
#include <vector>

namespace fs = std::filesystem;

namespace pel::platform::detail {

namespace {

// Reads what `call(buffer, size)` returns into a buffer that grows until it
// fits: a list or a value that changes between the probe and the read is asked
// for again. False with errno set on failure.
template <class Call>
bool readGrowing(std::vector<char>& into, Call call)
{
    for (;;) {
        const ssize_t needed = call(nullptr, 0);
        if (needed < 0)
            return false;
        into.resize(static_cast<std::size_t>(needed));
        const ssize_t got = call(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool noAttributes(int err)
{
    return err == ENOTSUP || err == ENODATA;
}

} // namespace

Result<void> copyExtendedAttributes(const fs::path& from, int toFd)
{
    const std::string how = "cannot keep the extended attributes of " + from.string();
    std::vector<char> names;
    if (!readGrowing(names, [&](char* buffer, std::size_t size) { return ::listxattr(from.c_str(), buffer, size); }))
        return noAttributes(errno) ? Result<void>{} : systemError(how, errno);
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.empty())
            continue;
        if (!readGrowing(value, [&](char* buffer, std::size_t size) {
                return ::getxattr(from.c_str(), name.c_str(), buffer, size);
            })) {
            if (errno == ENODATA) // removed meanwhile
                continue;
            return systemError(how + " (" + name + ")", errno);
        }
        if (atomicWriteCalls().setAttribute(toFd, name.c_str(), value.data(), value.size(), 0) != 0)
            return systemError(how + " (" + name + ")", errno);
    }
    return {};
}

} // namespace pel::platform::detail
