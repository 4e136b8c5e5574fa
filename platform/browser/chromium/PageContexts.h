#pragma once

#include <QJsonObject>
#include <QString>

#include <map>
#include <utility>

namespace pel::platform::chromium {

// Where the documents of one page run: the page's own session, the sessions
// of its frames that run in processes of their own (frames of other sites),
// and in each session the execution contexts of the frames' documents: the
// document's own (default) one and the page watch's isolated world.
//
// Context ids are only unique within their session; frame ids are unique in
// the browser.
class PageContexts {
public:
    struct Context {
        QString session;
        int id = 0; // 0: none known
    };

    void setPageSession(const QString& session) { pageSession_ = session; }
    const QString& pageSession() const { return pageSession_; }

    // A frame attached as a target of its own in `session`, and its end.
    void addFrameSession(const QString& session, const QString& frameId);
    void removeFrameSession(const QString& session);
    // Whether `session` is the page's or one of its frames'.
    bool hosts(const QString& session) const;
    bool isFrameSession(const QString& session) const { return frameSessions_.contains(session); }
    // The session of a frame that runs in a process of its own; empty for
    // other frames.
    QString frameSession(const QString& frameId) const;
    // The frame that a frame session holds; empty for other sessions.
    QString sessionFrame(const QString& session) const;

    // Runtime.executionContextCreated (its "context"), executionContextDestroyed
    // and executionContextsCleared of `session`. Only the default contexts and
    // those of the world named `watchWorld` are kept.
    void created(const QString& session, const QJsonObject& context, const QString& watchWorld);
    void destroyed(const QString& session, int id);
    void cleared(const QString& session);

    // The default context of a frame's document; the page watch's one.
    Context documentContext(const QString& frameId) const;
    Context watchContext(const QString& frameId) const;
    // The frame whose page watch runs in context `id` of `session`; empty when
    // unknown.
    QString watchFrame(const QString& session, int id) const;

private:
    using Key = std::pair<QString, int>; // session, context id
    QString pageSession_;
    std::map<QString, QString> frameSessions_; // session -> its frame
    std::map<Key, QString> documents_;         // default contexts -> frame
    std::map<Key, QString> watches_;           // page watch contexts -> frame
};

} // namespace pel::platform::chromium
