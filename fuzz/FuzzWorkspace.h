#pragma once

#include <filesystem>
#include <string_view>

namespace pel::fuzz {

// The harness's private folder, made once per process under $TMPDIR and removed
// at exit. Everything a harness writes (settings files, language packs, the
// platform root) lives there, so a run never touches the user's files.
class FuzzWorkspace {
public:
    // The workspace of this process; the first call creates it, points
    // PEL_PLATFORM_ROOT into it and selects the offscreen Qt platform.
    static FuzzWorkspace& instance();

    const std::filesystem::path& path() const { return path_; }
    // Writes `content` as the whole of `name` (created or truncated) and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view content) const;

    FuzzWorkspace(const FuzzWorkspace&) = delete;
    FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

private:
    FuzzWorkspace();
    ~FuzzWorkspace();

    std::filesystem::path path_;
};

} // namespace pel::fuzz
