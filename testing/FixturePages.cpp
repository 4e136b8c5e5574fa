/*
 * Reads page files from the folder compiled in as PEL_TESTING_PAGES, singly or as a whole set
 * registered with the simulated driver.
 */
#include "testing/FixturePages.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pel::test {
namespace {

std::filesystem::path folderOf(const std::string& set)
{
    return std::filesystem::path(PEL_TESTING_PAGES) / set;
}

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("no fixture page " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string fixturePage(const std::string& set, const std::string& name)
{
    return readAll(folderOf(set) / name);
}

void addFixturePages(platform::sim::Driver& driver, const std::string& set, const std::string& base)
{
    // Subfolders are not entered. Base and file name are joined as they stand, so `base` must
    // bring its own final slash.
    for (const auto& entry : std::filesystem::directory_iterator(folderOf(set))) {
        if (entry.is_regular_file())
            driver.addPage(base + entry.path().filename().string(), readAll(entry.path()));
    }
}

} // namespace pel::test
