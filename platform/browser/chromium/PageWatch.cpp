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
    // The script may run again in the same window: a document rewritten by
    // document.open() loses every listener, its own included, and is given
    // the watch anew; listeners of an earlier run then do nothing.
    static const QString text = QStringLiteral(R"JS((() => {
  const run = (window.__pelWatchRun || 0) + 1;
  window.__pelWatchRun = run;
  const current = () => window.__pelWatchRun === run;
  const on = (type, handler) => window.addEventListener(type, e => { if (current()) handler(e); }, true);
  const send = report => { if (typeof __pelWatch === 'function') __pelWatch(JSON.stringify(report)); };
  // What the page is told of the keys: every trusted input event carries
  // them, so a report that no longer holds is mended by the next event.
  let keys = '';
  const keysOf = e => {
    const now = (e.ctrlKey ? 'c' : '') + (e.shiftKey ? 's' : '');
    if (now !== keys) {
      keys = now;
      send({kind: 'keys', ctrl: e.ctrlKey, shift: e.shiftKey});
    }
  };
  const linkOf = t => {
    const link = t instanceof Element ? t.closest('a[href],area[href]') : null;
    return link ? link.href : '';
  };
  const press = (kind, e) => {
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
    keys = (e.ctrlKey ? 'c' : '') + (e.shiftKey ? 's' : '');
    send({kind, x: Math.round(x), y: Math.round(y), tag: t ? t.tagName : '',
          className: t ? String(t.className).slice(0, 256) : '', link: linkOf(t).slice(0, 2048),
          ctrl: e.ctrlKey, shift: e.shiftKey});
  };
  // One press, one report: from the first of pointerdown and mousedown (a
  // page that cancels pointerdown gets no mousedown), and likewise for the
  // release.
  let pointerDown = false, pointerUp = false;
  const button = (kind, e) => {
    if (!e.isTrusted || e.button !== 0) return;
    switch (e.type) {
    case 'pointerdown':
      if (!e.isPrimary) return;
      pointerDown = true;
      pointerUp = false;
      break;
    case 'mousedown':
      if (pointerDown) { pointerDown = false; return; }
      break;
    case 'pointerup':
      if (!e.isPrimary) return;
      pointerDown = false;
      pointerUp = true;
      break;
    case 'mouseup':
      if (pointerUp) { pointerUp = false; return; }
      break;
    }
    press(kind, e);
  };
  for (const type of ['pointerdown', 'mousedown']) on(type, e => button('down', e));
  for (const type of ['pointerup', 'mouseup']) on(type, e => button('up', e));
  const key = e => {
    if (!e.isTrusted) return;
    if (e.key === 'Control' || e.key === 'Shift') {
      keys = (e.ctrlKey ? 'c' : '') + (e.shiftKey ? 's' : '');
      send({kind: 'keys', ctrl: e.ctrlKey, shift: e.shiftKey});
    } else {
      keysOf(e);
    }
  };
  on('keydown', key);
  on('keyup', key);
  on('blur', e => {
    if (e.target === window) { keys = ''; send({kind: 'keys', ctrl: false, shift: false}); }
  });
  let status = '';
  on('mouseover', e => {
    if (!e.isTrusted) return;
    keysOf(e);
    const link = linkOf(e.target).slice(0, 2048);
    if (link !== status) {
      status = link;
      send({kind: 'status', text: link});
    }
  });
  on('mousemove', e => { if (e.isTrusted) keysOf(e); });
  on('wheel', e => { if (e.isTrusted) keysOf(e); });
  if (window === window.top) {
    // The title as a window keeps it: no more than its first 511 characters.
    let title = '';
    const sendTitle = () => {
      if (!current()) return;
      const t = String(document.title).slice(0, 511);
      if (t && t !== title) {
        title = t;
        send({kind: 'title', text: t});
      }
    };
    // A window opened straight at an address keeps the window of its first,
    // empty document (and this watch) for the page that replaces it: the
    // title is watched anew in each document that the window shows.
    let watched = null;
    const watchTitle = () => {
      sendTitle();
      if (watched === document || !document.head) return;
      watched = document;
      new MutationObserver(sendTitle).observe(document.head, {subtree: true, childList: true, characterData: true});
    };
    for (const type of ['DOMContentLoaded', 'load']) on(type, watchTitle);
    if (document.readyState !== 'loading') watchTitle();
  }
  on('beforeunload', e => { if (e.isTrusted) send({kind: 'beforeunload'}); });
})();)JS");
    return text;
}

QJsonObject parse(const QString& payload)
{
    return QJsonDocument::fromJson(payload.toUtf8()).object();
}

} // namespace pel::platform::chromium::page_watch
