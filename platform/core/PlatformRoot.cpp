#include "platform/core/PlatformRoot.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::platform {

fs::path platformRoot()
{
    fs::path root;
    if (const char* env = std::getenv("PEL_PLATFORM_ROOT"); env && *env) {
        root = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        root = fs::path(xdg) / "pel-platform";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        root = fs::path(home) / ".local" / "share" / "pel-platform";
    } else {
        root = fs::temp_directory_path() / ("pel-platform-" + std::to_string(getuid()));
    }
    std::error_code ec;
    fs::create_directories(root, ec);
    return root;
}

fs::path platformPath(const std::string& relative)
{
    fs::path p = platformRoot() / relative;
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

fs::path moduleFolder(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || !*info.dli_fname)
        return {};
    std::error_code ec;
    fs::path file = fs::canonical(info.dli_fname, ec);
    if (ec)
        file = fs::absolute(info.dli_fname, ec);
    return file.parent_path();
}

fs::path programFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fs::current_path(ec);
    return exe.parent_path();
}

} // namespace pel::platform
