#include "engine/PluginCalls.h"

#include "common/settings/InstallSettings.h"
#include "engine/BrowserErrors.h"
#include "platform/com/ComClasses.h"
#include "platform/com/Dispatch.h"

namespace pel::engine {

std::vector<std::string> languageTextArray(const std::function<std::string(int)>& texts)
{
    constexpr int kLastText = 1000;
    std::vector<std::string> all;
    all.reserve(kLastText + 1);
    for (int i = 0; i <= kLastText; ++i)
        all.push_back(texts ? texts(i) : std::string());
    return all;
}

void openFavoritesPlugin(const std::vector<std::string>& texts)
{
    // The object goes when this ends; its window stays open.
    ignoreBrowserErrors([&] {
        const com::Ref<com::Dispatch> search = com::createObject(kFavSearchClass);
        com::callMember(search, "Show", com::Variant(texts), com::Variant(common::PluginAccessCode()));
    });
}

} // namespace pel::engine
