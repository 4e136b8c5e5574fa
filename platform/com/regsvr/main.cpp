// pelregsvr: registers or unregisters the classes of a plug-in library.
//
//   pelregsvr [-s] [-u] <library>
//     -u  unregister instead of register
//     -s  silent: print nothing on success (errors still go to stderr)
//
// Exit status: 0 done, 1 the library could not be (un)registered, 2 bad usage.
#include "platform/com/ComClasses.h"
#include "platform/core/ProgramStart.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: pelregsvr [-s] [-u] <library>\n"
                 "  -u  unregister the library's classes\n"
                 "  -s  print nothing on success\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (const pel::Result<void> started = pel::platform::startProgram(); !started) {
        std::cerr << "pelregsvr: " << started.message() << '\n';
        return 1;
    }
    bool silent = false, unregister = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-s" || arg == "/s")
            silent = true;
        else if (arg == "-u" || arg == "/u")
            unregister = true;
        else if (arg == "-h" || arg == "--help")
            return usage();
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else if (library.empty())
            library = arg;
        else
            return usage();
    }
    if (library.empty())
        return usage();

    const std::filesystem::path file = std::filesystem::absolute(library);
    try {
        if (unregister)
            pel::com::unregisterServer(file);
        else
            pel::com::registerServer(file);
    } catch (const pel::com::ComError& e) {
        std::cerr << "pelregsvr: " << (unregister ? "unregistering " : "registering ") << file.string()
                  << " failed: " << e.description();
        if (!e.detail().empty())
            std::cerr << " (" << e.detail() << ")";
        std::cerr << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "pelregsvr: " << file.string() << ": " << e.what() << "\n";
        return 1;
    }
    if (!silent)
        std::cout << (unregister ? "Unregistered " : "Registered ") << file.string() << "\n";
    return 0;
}
