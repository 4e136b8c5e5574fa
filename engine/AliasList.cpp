#include "engine/AliasList.h"

#include "engine/BrowserErrors.h"
#include "engine/TextUtil.h"
#include "platform/com/Dispatch.h"
#include "platform/core/AsciiText.h"
#include "platform/ui/MessageBox.h"

namespace pel::engine {

namespace {

// Field numbers of a stored site (SiteInfo, then the dump's path).
constexpr std::size_t kAddressField = 1;
constexpr std::size_t kAliasField = 9;

std::vector<std::string> splitAtNul(const std::string& entry)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = entry.find('\0', start);
        fields.push_back(entry.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

} // namespace

AliasList::AliasList()
    : aliases_(1)
{
}

void AliasList::GetAliases(const com::Ref<com::Dispatch>& siteManager)
{
    aliases_.assign(1, std::string());
    handleBrowserErrors([&] { gather(siteManager); },
                        [](const std::string&) { platform::MsgBox(kNotRegisteredMessage); });
}

void AliasList::gather(const com::Ref<com::Dispatch>& siteManager)
{
    if (!com::callMember(siteManager, "getalldumpsinfo").toBool())
        return;
    const com::Variant sites = com::callMember(siteManager, "alldumps");
    const com::VariantArray& entries = sites.toArray();
    std::size_t k = 0;
    for (int32_t i = 1; i <= entries.upperBound(); ++i) {
        const std::vector<std::string> fields = splitAtNul(entries.at(i).toString());
        if (fields.size() <= kAliasField)
            throw com::ComError(com::errc::SubscriptOutOfRange);
        const std::string& alias = fields[kAliasField];
        if (platform::trimmed(alias, platform::kSpace).empty())
            continue;
        aliases_.resize(k + 2);
        aliases_[k] = alias;
        aliases_[k + 1] = fields[kAddressField];
        k += 2;
    }
}

std::string AliasList::GetAliasName(std::string& address) const
{
    address = asciiLower(address);
    for (std::size_t i = 0; i + 1 < aliases_.size(); i += 2) {
        if ("http://" + aliases_[i] + "/" == address)
            return aliases_[i + 1];
    }
    return {};
}

} // namespace pel::engine
