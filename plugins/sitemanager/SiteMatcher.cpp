#include "plugins/sitemanager/SiteMatcher.h"

#include "plugins/sitemanager/SiteOfHost.h"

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

std::string SiteMatcher::withScheme(const std::string& url)
{
    // A scheme is letters, digits, "+", "-" and "." after a first letter, then
    // ":"; "host:8080" is a host and its port, not a scheme.
    const std::size_t colon = url.find(':');
    const std::size_t end = url.find_first_of("/?#");
    if (colon != std::string::npos && colon > 0 && (end == std::string::npos || colon < end)) {
        const std::string_view scheme(url.data(), colon);
        static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        const bool schemeChars = kLetters.find(scheme[0]) != std::string_view::npos
                                 && scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                             "0123456789+-.")
                                        == std::string_view::npos;
        const std::string_view rest =
            std::string_view(url).substr(colon + 1, (end == std::string::npos ? url.size() : end) - colon - 1);
        const bool port = !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
        if (schemeChars && !port)
            return url;
    }
    if (url.empty() || url.starts_with("//"))
        return url.empty() ? url : "http:" + url;
    return "http://" + url;
}

std::string SiteMatcher::originOf(const std::string& address)
{
    const std::string url = withScheme(address);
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

bool SiteMatcher::mayFillFrame(const std::string& topUrl, const std::string& frameUrl)
{
    const QUrl top(QString::fromStdString(withScheme(topUrl)));
    const QUrl frame(QString::fromStdString(frameUrl));
    if (!top.isValid() || !frame.isValid() || top.host().isEmpty() || frame.host().isEmpty())
        return false;
    if (originOf(topUrl) == originOf(frameUrl))
        return true;
    const QString topScheme = top.scheme().toLower(), frameScheme = frame.scheme().toLower();
    const bool web = topScheme == QLatin1String("http") || topScheme == QLatin1String("https");
    if (!web || (frameScheme != topScheme && frameScheme != QLatin1String("https")))
        return false;
    return SiteOfHost::sameSite(top.host().toLower().toStdString(), frame.host().toLower().toStdString());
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
