#include "platform/browser/chromium/PageWatch.h"

#include <QJsonDocument>

namespace pel::platform::chromium::page_watch {

const QString& worldName()
{
    static const QString name = QStringLiteral("pel-watch");
    return name;
}

const QString& bindingName()
{
    static const QString name = QStringLiteral("__pelWatch");
    return name;
}

const QString& script()
{
    // Only trusted events count: a page cannot make one up with dispatchEvent().
    static const QString text = QStringLiteral(R"JS((() => {
  if (window.__pelWatched) return;
  window.__pelWatched = true;
  const send = report => { if (typeof __pelWatch === 'function') __pelWatch(JSON.stringify(report)); };
  const linkOf = t => {
    const link = t instanceof Element ? t.closest('a[href],area[href]') : null;
    return link ? link.href : '';
  };
  const press = (kind, e) => {
    if (!e.isTrusted || e.button !== 0) return;
    let x = e.clientX, y = e.clientY, w = window;
    try {
      while (w !== w.top && w.frameElement) {
        const r = w.frameElement.getBoundingClientRect();
        x += r.left + w.frameElement.clientLeft;
        y += r.top + w.frameElement.clientTop;
        w = w.parent;
      }
    } catch (err) {}
    const t = e.target instanceof Element ? e.target : null;
    send({kind, x: Math.round(x), y: Math.round(y), tag: t ? t.tagName : '',
          className: t ? String(t.className) : '', link: linkOf(t), ctrl: e.ctrlKey, shift: e.shiftKey});
  };
  window.addEventListener('mousedown', e => press('down', e), true);
  window.addEventListener('mouseup', e => press('up', e), true);
  const key = e => {
    if (e.isTrusted && (e.key === 'Control' || e.key === 'Shift'))
      send({kind: 'keys', ctrl: e.ctrlKey, shift: e.shiftKey});
  };
  window.addEventListener('keydown', key, true);
  window.addEventListener('keyup', key, true);
  window.addEventListener('blur', e => {
    if (e.target === window) send({kind: 'keys', ctrl: false, shift: false});
  }, true);
  let status = '';
  window.addEventListener('mouseover', e => {
    if (!e.isTrusted) return;
    const link = linkOf(e.target);
    if (link !== status) {
      status = link;
      send({kind: 'status', text: link});
    }
  }, true);
  if (window === window.top) {
    let title = '';
    const sendTitle = () => {
      const t = document.title;
      if (t && t !== title) {
        title = t;
        send({kind: 'title', text: t});
      }
    };
    const watchTitle = () => {
      sendTitle();
      if (document.head)
        new MutationObserver(sendTitle).observe(document.head, {subtree: true, childList: true, characterData: true});
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watchTitle);
    else watchTitle();
  }
  window.addEventListener('beforeunload', e => { if (e.isTrusted) send({kind: 'beforeunload'}); }, true);
})();)JS");
    return text;
}

QJsonObject parse(const QString& payload)
{
    return QJsonDocument::fromJson(payload.toUtf8()).object();
}

} // namespace pel::platform::chromium::page_watch
