#include "common/settings/clsIni.h"

#include "common/settings/AppPath.h"
#include "common/settings/ProfileFile.h"

#include <algorithm>

namespace pel::common {

clsIni::clsIni()
    : fileName_((AppPath() / (AppTitle() + ".ini")).string())
{
}

std::string clsIni::FileRead(const std::string& sSection, const std::string& sEntry, const std::string& sDefault,
                             const std::string& sFile) const
{
    const std::string& file = sFile.empty() ? fileName_ : sFile;
    std::string value = readProfileString(sSection, sEntry, sDefault, file, kReadBufferSize - 1);
    value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
    return strings_.LeftOf(value, std::string_view("\0", 1));
}

bool clsIni::FileWrite(const std::string& sSection, const std::string& sEntry, const std::string& sData,
                       const std::string& sFile)
{
    return writeProfileString(sSection, sEntry, sData, sFile.empty() ? fileName_ : sFile, kNewFileMode,
                              platform::ExistingMode::Replace);
}

} // namespace pel::common
