/*
 * Chooses the platform folder from the environment, creates and checks it, and separately locates
 * the folders of loaded binaries. wantedRoot() only names a candidate; checkedPlatformRoot() makes
 * and verifies it, and platformRoot() and platformPath() build on that. Nothing is cached, so each
 * call reads the environment and checks the folder again.
 */
#include "platform/core/PlatformRoot.h"

#include "platform/core/PrivateFolder.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace pel::platform {

namespace {

fs::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return {};
}

fs::path wantedRoot()
{
    // An empty variable counts as unset, here and below: with PEL_PLATFORM_ROOT="" the choice
    // falls to XDG_DATA_HOME.
    if (const char* env = std::getenv("PEL_PLATFORM_ROOT"); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return fs::path(xdg) / "pel-platform";
    const fs::path home = homeFolder();
    return home.empty() ? fs::path() : home / ".local" / "share" / "pel-platform";
}

} // namespace

Result<fs::path> checkedPlatformRoot()
{
    const fs::path root = wantedRoot();
    if (root.empty())
        return Error{"The platform folder cannot be found: set HOME or PEL_PLATFORM_ROOT."};
    // This error is dropped because a parent that is still missing makes the mkdir() below fail,
    // which is reported.
    std::error_code ec;
    if (root.has_parent_path())
        fs::create_directories(root.parent_path(), ec);
    // mkdir() sets the mode at creation, so the new folder is at no moment open to others. EEXIST
    // passes because checkOwnFolder() then judges whatever is there, even a file or a link.
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        return Error{"The platform folder " + root.string() + " cannot be created: " + std::strerror(errno)};
    if (Result<void> own = checkOwnFolder(root, true); !own)
        return Error{"The platform folder is not safe to use: " + own.message()
                     + ". It must be a folder of this user with mode 0700 (chmod 700 " + root.string()
                     + "), or PEL_PLATFORM_ROOT must name another one."};
    return root;
}

fs::path platformRoot()
{
    Result<fs::path> root = checkedPlatformRoot();
    if (!root) {
        std::fprintf(stderr, "%s\n", root.message().c_str());
        std::exit(EXIT_FAILURE);
    }
    return std::move(root).value();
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
    // Resolves links, so a module loaded through a link gives the folder of its real file.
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
