#pragma once

#include "platform/browser/Document.h"
#include "platform/browser/chromium/RemoteObjects.h"

namespace pel::platform::chromium {

// An element of a real page, reached as a remote object. Reads of an element
// whose page has gone on give empty values; writes do nothing.
//
// Form fields: value() is what the field holds now (typed by the user or set
// by setValue()), and outerHTML() shows the fields' present values, checked
// boxes and chosen options as attributes, as the page's markup would if it
// had been written with them.
class ChromiumElement final : public Element {
public:
    ChromiumElement(RemoteObjects remote, QString objectId)
        : remote_(std::move(remote))
        , objectId_(std::move(objectId))
    {
    }
    static ElementPtr make(const RemoteObjects& remote, const QString& objectId);
    static std::vector<ElementPtr> makeAll(const RemoteObjects& remote, const std::vector<QString>& objectIds);

    std::string tagName() const override;
    std::string id() const override;
    std::string name() const override;
    std::string type() const override;
    std::string attribute(const std::string& name) const override;
    bool hasAttribute(const std::string& name) const override;
    void setAttribute(const std::string& name, const std::string& value) override;
    void removeAttribute(const std::string& name) override;
    std::string styleProperty(const std::string& name) const override;
    std::string value() const override;
    void setValue(const std::string& value) override;
    bool checked() const override;
    void setChecked(bool checked) override;
    bool selected() const override;
    void setSelected(bool selected) override;
    int maxLength() const override;
    void setMaxLength(int length) override;
    int size() const override;
    void setSize(int size) override;
    std::vector<ElementPtr> options() const override;
    std::string text() const override;
    int offsetLeft() const override;
    int offsetTop() const override;
    int offsetWidth() const override;
    int offsetHeight() const override;
    int zIndex() const override;
    ElementPtr offsetParent() const override;
    ElementStyle currentStyle() const override;
    std::string outerHTML() const override;
    void setOuterHTML(const std::string& html) override;
    std::string innerHTML() const override;
    void setInnerHTML(const std::string& html) override;
    ElementPtr parentElement() const override;
    std::vector<ElementPtr> children() const override;
    bool isConnected() const override;

    const QString& objectId() const { return objectId_; }

private:
    std::string string(const char* function, const QJsonArray& args = {}) const;
    int number(const char* function) const;
    bool boolean(const char* function, const QJsonArray& args = {}) const;
    void run(const char* function, const QJsonArray& args) const;

    RemoteObjects remote_;
    QString objectId_;
};

} // namespace pel::platform::chromium
