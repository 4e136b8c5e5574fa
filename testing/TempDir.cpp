/*
 * Gives tests a private folder and, on top of it, a temporary value of PEL_PLATFORM_ROOT. The
 * environment belongs to the whole process, so nested roots must end in reverse order of their
 * creation.
 */
#include "testing/TempDir.h"

#include "platform/core/AtomicFile.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::test {

TempDir::TempDir()
{
    // mkdtemp replaces the X's in place, hence a writable string.
    std::string tmpl = (fs::temp_directory_path() / "peltest-XXXXXX").string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    // The error code keeps remove_all from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(std::string_view name, std::string_view content) const
{
    fs::path p = path_ / name;
    std::error_code ec;
    // Lets a name such as "a/b.txt" create its folder "a" first.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return p;
}

std::string TempDir::read(std::string_view name) const
{
    pel::Result<std::string> content = pel::platform::readWholeFile(path_ / name);
    return content ? std::move(content).value() : std::string();
}

ScopedPlatformRoot::ScopedPlatformRoot()
{
    // The value is copied because setenv may invalidate the pointer; the flag tells an empty value
    // from an unset one.
    if (const char* prev = std::getenv("PEL_PLATFORM_ROOT")) {
        previous_ = prev;
        hadPrevious_ = true;
    }
    setenv("PEL_PLATFORM_ROOT", dir_.path().c_str(), 1);
}

ScopedPlatformRoot::~ScopedPlatformRoot()
{
    if (hadPrevious_)
        setenv("PEL_PLATFORM_ROOT", previous_.c_str(), 1);
    else
        unsetenv("PEL_PLATFORM_ROOT");
}

} // namespace pel::test
