#include "platform/browser/chromium/ChromiumPlacementScan.h"

#include "platform/browser/chromium/ChromiumElement.h"

#include <QJsonArray>

#include <utility>

namespace pel::platform::chromium {

namespace {

// Kept per scan (by its key) in a map of the watch's world. The elements are
// read as far as a pass looks (see ElementPlacement): [connected], [.., id],
// [.., id, left, top, height, width], [.., position]; an id is cut short, as
// only whether there is one matters.
const QString ReadFunction = QStringLiteral(R"JS(
  const read = (list, first) => {
    const out = [];
    for (let i = first; i < list.length; ++i) {
      const e = list[i];
      const r = [e.isConnected];
      if (e.isConnected) {
        const id = String(e.id || '').slice(0, 64);
        r.push(id);
        if (id) {
          const o = [e.offsetLeft || 0, e.offsetTop || 0, e.offsetHeight || 0, e.offsetWidth || 0];
          r.push(...o);
          if (o.some(v => v !== 0)) r.push(e.style ? e.style.getPropertyValue('position') : '');
        }
      }
      out.push(r);
    }
    return out;
  };)JS");

int nextKey()
{
    static int key = 0;
    return ++key;
}

std::vector<ElementPlacement> placementsOf(const QJsonValue& value)
{
    std::vector<ElementPlacement> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonArray r = v.toArray();
        ElementPlacement p;
        p.connected = r.at(0).toBool();
        p.id = r.at(1).toString().toStdString();
        p.left = r.at(2).toInt();
        p.top = r.at(3).toInt();
        p.height = r.at(4).toInt();
        p.width = r.at(5).toInt();
        p.position = r.at(6).toString().toStdString();
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace

ChromiumPlacementScan::ChromiumPlacementScan(RemoteObjects remote, int watchContext, const QStringList& tags,
                                             int limitPerTag)
    : remote_(std::move(remote))
    , context_(watchContext)
    , key_(nextKey())
{
    // Taking the elements reads them too: a pass that removes nothing asks
    // the page once.
    const QJsonValue taken =
        remote_.valueIn(context_, QStringLiteral("function(key, tags, n) {") + ReadFunction + QStringLiteral(R"JS(
  const list = [];
  for (const t of tags) {
    const c = document.getElementsByTagName(t);
    for (let i = 0; i < c.length && i < n; ++i) list.push(c[i]);
  }
  (this.__pelScans || (this.__pelScans = new Map())).set(key, list);
  return read(list, 0);
})JS"),
                        {key_, QJsonArray::fromStringList(tags), limitPerTag});
    taken_ = placementsOf(taken);
    count_ = taken_.size();
}

ChromiumPlacementScan::~ChromiumPlacementScan()
{
    remote_.postIn(context_, QStringLiteral("function(key) { if (this.__pelScans) this.__pelScans.delete(key); }"),
                   {key_});
}

std::vector<ElementPlacement> ChromiumPlacementScan::read(std::size_t first)
{
    if (first == 0 && !std::exchange(takenRead_, true))
        return taken_;
    if (first >= count_)
        return {};
    return placementsOf(remote_.valueIn(context_,
                                        QStringLiteral("function(key, first) {") + ReadFunction + QStringLiteral(R"JS(
  const list = this.__pelScans && this.__pelScans.get(key);
  return list ? read(list, first) : [];
})JS"),
                                        {key_, static_cast<qint64>(first)}));
}

ElementPtr ChromiumPlacementScan::element(std::size_t index)
{
    return ChromiumElement::make(
        remote_, remote_.objectIn(context_,
                                  QStringLiteral("function(key, i) {"
                                                 " const list = this.__pelScans && this.__pelScans.get(key);"
                                                 " return list && list[i] || null; }"),
                                  {key_, static_cast<qint64>(index)}));
}

} // namespace pel::platform::chromium
