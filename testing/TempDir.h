#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pel::test {

// A fresh temporary folder, removed with its content when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes `content` as bytes into `name` and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view content) const;
    // The bytes of `name` (empty when missing).
    std::string read(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// Points the platform layer at a fresh root for the life of the object and puts
// the previous root back afterwards.
class ScopedPlatformRoot {
public:
    ScopedPlatformRoot();
    ~ScopedPlatformRoot();
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::string previous_;
    bool hadPrevious_ = false;
};

} // namespace pel::test
