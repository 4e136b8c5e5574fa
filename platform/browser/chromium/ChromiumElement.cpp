#include "platform/browser/chromium/ChromiumElement.h"

#include <limits>

namespace pel::platform::chromium {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

ElementPtr ChromiumElement::make(const RemoteObjects& remote, const QString& objectId)
{
    return objectId.isEmpty() ? nullptr : std::make_shared<ChromiumElement>(remote, objectId);
}

std::vector<ElementPtr> ChromiumElement::makeAll(const RemoteObjects& remote, const std::vector<QString>& objectIds)
{
    std::vector<ElementPtr> out;
    for (const QString& id : objectIds)
        out.push_back(std::make_shared<ChromiumElement>(remote, id));
    return out;
}

std::string ChromiumElement::string(const char* function, const QJsonArray& args) const
{
    return remote_.value(objectId_, QString::fromLatin1(function), args).toString().toStdString();
}

int ChromiumElement::number(const char* function) const
{
    return remote_.value(objectId_, QString::fromLatin1(function)).toInt();
}

bool ChromiumElement::boolean(const char* function, const QJsonArray& args) const
{
    return remote_.value(objectId_, QString::fromLatin1(function), args).toBool();
}

void ChromiumElement::run(const char* function, const QJsonArray& args) const
{
    remote_.value(objectId_, QString::fromLatin1(function), args);
}

std::string ChromiumElement::tagName() const
{
    return string("function() { return this.tagName.toUpperCase(); }");
}

std::string ChromiumElement::id() const
{
    return string("function() { return this.id || ''; }");
}

std::string ChromiumElement::name() const
{
    return string("function() { return this.getAttribute('name') || ''; }");
}

std::string ChromiumElement::type() const
{
    return string("function() { const t = this.tagName;"
                  " if (t === 'INPUT') return (this.getAttribute('type') || 'text').toLowerCase();"
                  " if (t === 'SELECT' || t === 'TEXTAREA') return this.type; return ''; }");
}

std::string ChromiumElement::attribute(const std::string& name) const
{
    return string("function(n) { return this.getAttribute(n) || ''; }", {q(name)});
}

bool ChromiumElement::hasAttribute(const std::string& name) const
{
    return boolean("function(n) { return this.hasAttribute(n); }", {q(name)});
}

void ChromiumElement::setAttribute(const std::string& name, const std::string& value)
{
    run("function(n, v) { this.setAttribute(n, v); }", {q(name), q(value)});
}

void ChromiumElement::removeAttribute(const std::string& name)
{
    run("function(n) { this.removeAttribute(n); }", {q(name)});
}

std::string ChromiumElement::styleProperty(const std::string& name) const
{
    return string("function(n) { return this.style ? this.style.getPropertyValue(n) : ''; }", {q(name)});
}

std::string ChromiumElement::value() const
{
    return string("function() { const t = this.tagName;"
                  " if (t === 'SELECT') { const o = this.selectedOptions[0]; return o ? o.value : ''; }"
                  " if (t === 'OPTION') return this.value;"
                  " if (t === 'INPUT' || t === 'TEXTAREA') return this.value; return ''; }");
}

void ChromiumElement::setValue(const std::string& value)
{
    run("function(v) { if ('value' in this) { this.value = v;"
        " this.dispatchEvent(new Event('input', {bubbles: true}));"
        " this.dispatchEvent(new Event('change', {bubbles: true})); } }",
        {q(value)});
}

bool ChromiumElement::checked() const
{
    return boolean("function() { return !!this.checked; }");
}

void ChromiumElement::setChecked(bool checked)
{
    run("function(c) { if ('checked' in this) this.checked = c; }", {checked});
}

bool ChromiumElement::selected() const
{
    return boolean("function() { return !!this.selected; }");
}

void ChromiumElement::setSelected(bool selected)
{
    run("function(s) { if ('selected' in this) this.selected = s; }", {selected});
}

int ChromiumElement::maxLength() const
{
    const int length = number("function() { return this.maxLength === undefined || this.maxLength < 0"
                              " ? -1 : this.maxLength; }");
    return length < 0 ? std::numeric_limits<int>::max() : length;
}

void ChromiumElement::setMaxLength(int length)
{
    run("function(n) { this.maxLength = n; }", {length});
}

int ChromiumElement::size() const
{
    return number("function() { return this.size || 20; }");
}

void ChromiumElement::setSize(int size)
{
    run("function(n) { this.size = n; }", {size});
}

std::vector<ElementPtr> ChromiumElement::options() const
{
    return makeAll(
        remote_, remote_.objects(objectId_, QStringLiteral("function() {"
                                                           " return this.options ? Array.from(this.options) : []; }")));
}

std::string ChromiumElement::text() const
{
    return string("function() { return this.textContent || ''; }");
}

int ChromiumElement::offsetLeft() const
{
    return number("function() { return this.offsetLeft || 0; }");
}

int ChromiumElement::offsetTop() const
{
    return number("function() { return this.offsetTop || 0; }");
}

int ChromiumElement::offsetWidth() const
{
    return number("function() { return this.offsetWidth || 0; }");
}

int ChromiumElement::offsetHeight() const
{
    return number("function() { return this.offsetHeight || 0; }");
}

int ChromiumElement::zIndex() const
{
    return number("function() { const z = parseInt(this.style ? this.style.zIndex : '', 10);"
                  " return isNaN(z) ? 0 : z; }");
}

ElementPtr ChromiumElement::offsetParent() const
{
    return make(remote_, remote_.object(objectId_, QStringLiteral("function() { return this.offsetParent; }")));
}

ElementStyle ChromiumElement::currentStyle() const
{
    // The page's own answers: the computed position and visibility, the inline
    // display, and the inline lengths in whole pixels ("" when not in pixels).
    const QJsonArray values =
        remote_
            .value(objectId_,
                   QStringLiteral(
                       "function() { const c = getComputedStyle(this); const s = this.style;"
                       " const px = v => { const m = /^\\s*([-+]?[0-9.]+(e[-+]?[0-9]+)?)(px)?\\s*$/i.exec(v || '');"
                       " return m ? String(Math.max(-2147483648, Math.min(2147483647, Math.round(Number(m[1])))))"
                       " : ''; };"
                       " return [c.position, (s.display || '').toLowerCase(), c.visibility, px(s.left),"
                       " px(s.top), px(s.width), px(s.height)]; }"))
            .toArray();
    ElementStyle style;
    const auto text = [&](int i) { return values.at(i).toString().toStdString(); };
    const auto length = [&](int i) -> std::optional<int> {
        const QString v = values.at(i).toString();
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    if (values.size() < 7)
        return style;
    style.position = text(0).empty() ? "static" : text(0);
    style.display = text(1);
    style.visibility = text(2).empty() ? "visible" : text(2);
    style.left = length(3);
    style.top = length(4);
    style.width = length(5);
    style.height = length(6);
    if (style.width && *style.width < 0)
        style.width.reset();
    if (style.height && *style.height < 0)
        style.height.reset();
    style.zIndex = zIndex();
    return style;
}

std::string ChromiumElement::outerHTML() const
{
    // Form fields show what they hold now, as attributes: what the user typed,
    // checked or chose is part of the markup.
    return string("function() {"
                  " const show = (from, to) => {"
                  "  if (from instanceof HTMLInputElement) {"
                  "   if (from.type === 'checkbox' || from.type === 'radio') {"
                  "    if (from.checked) to.setAttribute('checked', ''); else to.removeAttribute('checked');"
                  "   } else if (from.type !== 'file') to.setAttribute('value', from.value);"
                  "  } else if (from instanceof HTMLTextAreaElement) to.textContent = from.value;"
                  "  else if (from instanceof HTMLOptionElement) {"
                  "   if (from.selected) to.setAttribute('selected', ''); else to.removeAttribute('selected');"
                  "  }"
                  " };"
                  " const copy = this.cloneNode(true);"
                  " show(this, copy);"
                  " const a = this.querySelectorAll('input, textarea, option');"
                  " const b = copy.querySelectorAll('input, textarea, option');"
                  " for (let i = 0; i < a.length; ++i) show(a[i], b[i]);"
                  " return copy.outerHTML; }");
}

void ChromiumElement::setOuterHTML(const std::string& html)
{
    run("function(h) { if (this.parentNode) this.outerHTML = h; }", {q(html)});
}

std::string ChromiumElement::innerHTML() const
{
    return string("function() { return this.innerHTML; }");
}

void ChromiumElement::setInnerHTML(const std::string& html)
{
    run("function(h) { this.innerHTML = h; }", {q(html)});
}

ElementPtr ChromiumElement::parentElement() const
{
    return make(remote_, remote_.object(objectId_, QStringLiteral("function() { return this.parentElement; }")));
}

std::vector<ElementPtr> ChromiumElement::children() const
{
    return makeAll(remote_,
                   remote_.objects(objectId_, QStringLiteral("function() { return Array.from(this.children); }")));
}

bool ChromiumElement::isConnected() const
{
    return boolean("function() { return this.isConnected; }");
}

} // namespace pel::platform::chromium
