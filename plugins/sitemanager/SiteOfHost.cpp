#include "plugins/sitemanager/SiteOfHost.h"

#include "platform/core/AsciiText.h"

#include <libpsl.h>

namespace pel::siteman {

std::string SiteOfHost::of(const std::string& host)
{
    const std::string lower = platform::asciiLower(host);
    // An address in numbers ("192.168.1.10", "[::1]", "::1"; a name never ends
    // in a label of digits) has no site beyond itself.
    if (lower.empty() || lower.find(':') != std::string::npos || lower.front() == '['
        || lower.find_first_not_of("0123456789", lower.rfind('.') + 1) == std::string::npos)
        return {};
    // The newest list on the machine (the system's file, else the one built in).
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    const char* domain = list ? psl_registrable_domain(list, lower.c_str()) : nullptr;
    return domain ? std::string(domain) : std::string();
}

bool SiteOfHost::sameSite(const std::string& host1, const std::string& host2)
{
    if (platform::asciiLower(host1) == platform::asciiLower(host2))
        return !host1.empty();
    const std::string site = of(host1);
    return !site.empty() && site == of(host2);
}

} // namespace pel::siteman
