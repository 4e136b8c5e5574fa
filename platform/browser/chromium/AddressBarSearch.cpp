#include "platform/browser/chromium/AddressBarSearch.h"

#include <QStringList>
#include <QUrl>

#include <optional>

namespace pel::platform::chromium {

namespace {

const QString Terms = QStringLiteral("{searchTerms}");

struct Place {
    QString scheme;
    QString host;
    int port = -1;
    QString path;
};

// Where an address leads, with the scheme's own port made explicit.
std::optional<Place> placeOf(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    return Place{scheme, url.host(QUrl::FullyEncoded).toLower(), url.port(defaultPort), path};
}

QString decoded(QString encoded)
{
    encoded.replace(QLatin1Char('+'), QLatin1String("%20"));
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

// The query of an address as name and value pairs, still encoded.
QList<QPair<QString, QString>> queryItems(const QString& query)
{
    QList<QPair<QString, QString>> items;
    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        items.append({item.left(equals < 0 ? item.size() : equals), equals < 0 ? QString() : item.mid(equals + 1)});
    }
    return items;
}

struct SearchTemplate {
    Place place;
    QString termsName; // decoded
};

std::optional<SearchTemplate> parseTemplate(QString text)
{
    text.replace(QLatin1String("{google:baseURL}"), QLatin1String("https://www.google.com/"));
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    if (question < 0)
        return std::nullopt;
    const QString base = text.left(question);
    const QString query = text.mid(question + 1).section(QLatin1Char('#'), 0, 0);
    if (base.contains(QLatin1Char('{')))
        return std::nullopt;
    const std::optional<Place> place = placeOf(QUrl(base, QUrl::StrictMode));
    if (!place)
        return std::nullopt;
    for (const auto& [name, value] : queryItems(query))
        if (value == Terms)
            return SearchTemplate{*place, decoded(name)};
    return std::nullopt;
}

bool isOneWord(const QString& word)
{
    static const QString notInAWord = QStringLiteral("/?#:@.\\");
    if (word.isEmpty())
        return false;
    for (const QChar c : word)
        if (c.isSpace() || c.category() == QChar::Other_Control || notInAWord.contains(c))
            return false;
    return true;
}

} // namespace

std::string searchedWord(const std::string& searchTemplate, const std::string& url)
{
    const std::optional<SearchTemplate> search = parseTemplate(QString::fromStdString(searchTemplate));
    if (!search)
        return {};
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const std::optional<Place> place = placeOf(parsed);
    if (!place || place->scheme != search->place.scheme || place->host != search->place.host
        || place->port != search->place.port || place->path != search->place.path)
        return {};
    QString word;
    int found = 0;
    for (const auto& [name, value] : queryItems(parsed.query(QUrl::FullyEncoded))) {
        if (decoded(name) == search->termsName) {
            word = decoded(value).trimmed();
            ++found;
        }
    }
    return found == 1 && isOneWord(word) ? word.toStdString() : std::string();
}

} // namespace pel::platform::chromium
