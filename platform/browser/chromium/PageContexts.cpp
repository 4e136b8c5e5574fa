#include "platform/browser/chromium/PageContexts.h"

#include <iterator>

namespace pel::platform::chromium {

namespace {

using Key = std::pair<QString, int>;

PageContexts::Context contextOf(const std::map<Key, QString>& contexts, const QString& frameId)
{
    // When a frame has two (a document that replaced another may be told
    // before the old one's end), the last one in order is taken.
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it)
        if (it->second == frameId)
            return PageContexts::Context{it->first.first, it->first.second};
    return {};
}

void eraseSession(std::map<Key, QString>& contexts, const QString& session)
{
    std::erase_if(contexts, [&](const auto& entry) { return entry.first.first == session; });
}

} // namespace

void PageContexts::addFrameSession(const QString& session, const QString& frameId)
{
    frameSessions_[session] = frameId;
}

void PageContexts::removeFrameSession(const QString& session)
{
    frameSessions_.erase(session);
    cleared(session);
}

bool PageContexts::hosts(const QString& session) const
{
    return (!pageSession_.isEmpty() && session == pageSession_) || frameSessions_.contains(session);
}

QString PageContexts::frameSession(const QString& frameId) const
{
    for (const auto& [session, frame] : frameSessions_)
        if (frame == frameId)
            return session;
    return {};
}

QString PageContexts::sessionFrame(const QString& session) const
{
    auto found = frameSessions_.find(session);
    return found == frameSessions_.end() ? QString() : found->second;
}

void PageContexts::created(const QString& session, const QJsonObject& context, const QString& watchWorld)
{
    const QJsonObject aux = context.value(QStringLiteral("auxData")).toObject();
    const QString frameId = aux.value(QStringLiteral("frameId")).toString();
    const Key key{session, context.value(QStringLiteral("id")).toInt()};
    if (aux.value(QStringLiteral("isDefault")).toBool())
        documents_[key] = frameId;
    else if (context.value(QStringLiteral("name")).toString() == watchWorld)
        watches_[key] = frameId;
}

void PageContexts::destroyed(const QString& session, int id)
{
    documents_.erase(Key{session, id});
    watches_.erase(Key{session, id});
}

void PageContexts::cleared(const QString& session)
{
    eraseSession(documents_, session);
    eraseSession(watches_, session);
}

PageContexts::Context PageContexts::documentContext(const QString& frameId) const
{
    return contextOf(documents_, frameId);
}

PageContexts::Context PageContexts::watchContext(const QString& frameId) const
{
    return contextOf(watches_, frameId);
}

QString PageContexts::watchFrame(const QString& session, int id) const
{
    auto found = watches_.find(Key{session, id});
    return found == watches_.end() ? QString() : found->second;
}

} // namespace pel::platform::chromium
