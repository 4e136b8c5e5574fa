#pragma once

#include <QObject>
#include <QTcpServer>

#include <map>
#include <string>
#include <vector>

namespace pel::test {

// A small web server on 127.0.0.1 (a free port) for pages that a test loads in
// the real browser. It answers GET requests for the pages it was given (type
// text/html), redirects (302) those it was told to, and 404 for anything else,
// and records the paths asked for.
class LoopbackWebServer : public QObject {
    Q_OBJECT
public:
    LoopbackWebServer();
    // Serves `html` at `path` ("/page.html").
    void page(const std::string& path, const std::string& html) { pages_[path] = html; }
    // Answers `path` with a redirect to `to` (a path of this server).
    void redirect(const std::string& path, const std::string& to) { redirects_[path] = to; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;
    const std::vector<std::string>& requested() const { return requested_; }

private:
    void answer(QTcpSocket* socket);

    QTcpServer server_;
    std::map<std::string, std::string> pages_;
    std::map<std::string, std::string> redirects_;
    std::vector<std::string> requested_;
};

} // namespace pel::test
