#include "plugins/sitemanager/SiteMatcher.h"

#include "platform/core/AsciiText.h"

#include <QUrl>

#include <string_view>

namespace pel::siteman {

bool SiteMatcher::UrlMatchesMasks(const std::string& masks, const std::string& lowerUrl)
{
    if (masks.empty())
        return false;
    for (const std::string& mask : splitAt(masks, ',')) {
        if (!mask.empty() && lowerUrl.find(platform::asciiLower(mask)) != std::string::npos)
            return true;
    }
    return false;
}

bool SiteMatcher::siteMatches(const SiteInfo& site, const std::string& lowerUrl)
{
    return platform::asciiLower(site[InfoField::PageURL]) == lowerUrl
           || UrlMatchesMasks(site[InfoField::Style], lowerUrl);
}

std::string SiteMatcher::originOf(const std::string& url)
{
    const QUrl parsed(QString::fromStdString(url));
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty())
        return platform::asciiLower(url);
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return (scheme + QLatin1String("://") + parsed.host().toLower() + QLatin1Char(':')
            + QString::number(parsed.port(defaultPort)))
        .toStdString();
}

bool SiteMatcher::mayFill(const std::string& matchedOrigin, const std::string& shownUrl)
{
    static constexpr std::string_view kHttp = "http://", kHttpPort = ":80";
    const std::string shown = originOf(shownUrl);
    if (shown == matchedOrigin)
        return true;
    if (!matchedOrigin.starts_with(kHttp) || !matchedOrigin.ends_with(kHttpPort))
        return false;
    const std::string_view host(matchedOrigin.data() + kHttp.size(),
                                matchedOrigin.size() - kHttp.size() - kHttpPort.size());
    return shown == "https://" + std::string(host) + ":443";
}

std::vector<SiteMatcher::Candidate> SiteMatcher::matches(const std::vector<std::string>& allDumps,
                                                         const std::string& lowerUrl)
{
    std::vector<Candidate> found;
    for (std::size_t i = 1; i < allDumps.size(); ++i) {
        const std::vector<std::string> parts = splitAt(allDumps[i], '\0');
        if (parts.size() < 7)
            continue;
        SiteInfo site = SiteInfo::fromText(allDumps[i]);
        if (siteMatches(site, lowerUrl))
            found.push_back({i, std::move(site), parts.back()});
    }
    return found;
}

std::string SiteMatcher::candidatesText(const std::vector<Candidate>& candidates)
{
    std::string text;
    for (const Candidate& c : candidates)
        text += c.site[InfoField::PageTitle] + '\0' + c.site[InfoField::PageURL] + '\0' + c.path + '\x01';
    return text;
}

} // namespace pel::siteman
