#include "platform/shell/Autostart.h"

#include "platform/core/AtomicFile.h"

#include <cstdlib>
#include <system_error>

namespace pel::platform {

namespace fs = std::filesystem;

namespace {

fs::path entryPath(const std::string& name)
{
    return autostartFolder() / (name + ".desktop");
}

} // namespace

fs::path autostartFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return fs::path(config) / "autostart";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".config" / "autostart";
}

std::string desktopEntryExec(const fs::path& program)
{
    // Inside the quotes '"', '`', '$' and '\' are escaped by a backslash; the
    // value itself then doubles every backslash, and '%' is written "%%".
    std::string quoted = "\"";
    for (const char c : program.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (const char c : quoted) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else if (c == '\n')
            value += "\\n";
        else
            value += c;
    }
    return value;
}

Result<void> setAutostartEntry(const std::string& name, const fs::path& program)
{
    std::error_code ec;
    fs::create_directories(autostartFolder(), ec);
    if (ec)
        return Error("cannot create " + autostartFolder().string() + ": " + ec.message());
    const std::string entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name="
                              + name
                              + "\n"
                                "Exec="
                              + desktopEntryExec(program)
                              + "\n"
                                "X-GNOME-Autostart-enabled=true\n";
    return writeFileAtomically(entryPath(name), entry);
}

Result<void> removeAutostartEntry(const std::string& name)
{
    std::error_code ec;
    fs::remove(entryPath(name), ec);
    if (ec)
        return Error("cannot remove " + entryPath(name).string() + ": " + ec.message());
    return {};
}

bool hasAutostartEntry(const std::string& name)
{
    std::error_code ec;
    return fs::is_regular_file(entryPath(name), ec);
}

} // namespace pel::platform
