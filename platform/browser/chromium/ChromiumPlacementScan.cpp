/*
 * Runs script functions in a page's context and turns what they return into C++ values.
 * findFrames() chains its questions: first the array of frame elements, then that array's items,
 * then a frame id for each item, a few at a time. The objects it is given sit in one named group,
 * released just before the caller gets the frames. sweep() needs a single question, since its
 * result comes back by value. The callbacks own copies of the remote handle and of the shared
 * state, and none refers back to the scan object.
 */
#include "platform/browser/chromium/ChromiumPlacementScan.h"

#include <QJsonArray>

#include <algorithm>
#include <memory>
#include <utility>

namespace pel::platform::chromium {

namespace {

// The frame elements among the first `n` embedded objects, in document order;
// null when there is none.
const QString FramesFunction = QStringLiteral(R"JS(function(n) {
  const all = document.querySelectorAll('iframe, frame, object, embed');
  const frames = [];
  for (let i = 0; i < all.length && i < n; ++i) {
    const t = all[i].tagName.toUpperCase();
    if (t === 'IFRAME' || t === 'FRAME') frames.push(all[i]);
  }
  return frames.length ? frames : null;
})JS");

// The sweep (see Document::sweepPlacements()); `b` holds the bounds in the
// order of PlacementBounds. Each measured element is [left, top, height,
// width, removed].
const QString SweepFunction = QStringLiteral(R"JS(function(tags, n, b) {
  const out = [];
  for (const t of tags) {
    const c = document.getElementsByTagName(t);
    const list = [];
    for (let i = 0; i < c.length && i < n; ++i) list.push(c[i]);
    for (const e of list) {
      if (!e.isConnected || !e.id) continue;
      const l = e.offsetLeft | 0, top = e.offsetTop | 0, h = e.offsetHeight | 0, w = e.offsetWidth | 0;
      if (!l && !top && !h && !w) continue;
      if (!e.style || !e.style.getPropertyValue('position')) continue;
      const broken = top < b[0] || top > b[1] || l < b[2] || l > b[3] || (b[4] < h && h < b[5]) || (b[6] < w && w < b[7]);
      let removed = false;
      if (broken) {
        try { e.outerHTML = ''; removed = true; } catch (x) { /* the element cannot leave its parent */ }
      }
      out.push([l, top, h, w, removed]);
    }
  }
  return out;
})JS");

// Reads each row by position: [10, 20, 30, 40, true] is left 10, top 20, height 30, width 40,
// removed. A value that is not an array gives an empty list, and a missing entry reads as 0 or
// false.
std::vector<MeasuredPlacement> measuredOf(const QJsonValue& value)
{
    std::vector<MeasuredPlacement> out;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonArray r = v.toArray();
        out.push_back(
            MeasuredPlacement{r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt(), r.at(4).toBool()});
    }
    return out;
}

// A group name of its own for each lookup (pel-frames-1, pel-frames-2, ...), so that releasing one
// lookup's objects leaves those of another still under way.
QString nextGroup()
{
    static int n = 0;
    return QStringLiteral("pel-frames-%1").arg(++n);
}

// The frame ids of the frame elements, in their order once the last has come.
// A few questions are out at a time: however many frames a page has, the
// pipe to the browser never holds more than a few of them, so that writing
// to it never waits for a browser slow to read.
constexpr std::size_t FrameQuestionsAtOnce = 8;

// The state of one lookup, kept alive by the callbacks that share it. ids has its full size from
// the start, and asked - answered is the number of questions out.
struct FrameIdQuestions {
    RemoteObjects remote;
    std::vector<QString> elements;
    std::vector<QString> ids;
    std::size_t asked = 0;
    std::size_t answered = 0;
    std::function<void(std::vector<QString>)> answer;
};

void askMoreFrameIds(const std::shared_ptr<FrameIdQuestions>& q)
{
    // With 20 elements the first pass sends 8 and stops; each answer then makes room for one more,
    // until asked reaches 20.
    while (q->asked < q->elements.size() && q->asked - q->answered < FrameQuestionsAtOnce) {
        // The index is fixed before the question goes out, so that an answer lands in its own
        // element's place whatever order the answers come in.
        const std::size_t i = q->asked++;
        q->remote.askFrameIdOf(q->elements[i], [q, i](QString frameId) {
            q->ids[i] = std::move(frameId);
            // Answers are counted, not questions, and an empty id counts too: the lookup ends only
            // when each question has been answered.
            if (++q->answered == q->elements.size())
                return q->answer(std::move(q->ids));
            askMoreFrameIds(q);
        });
    }
}

// `elements` must not be empty: with no question out, no answer would come to run `answer`.
// findFrames() handles that case before it calls this.
void askFrameIds(const RemoteObjects& remote, std::vector<QString> elements,
                 std::function<void(std::vector<QString>)> answer)
{
    // Taken before the move: the braces below are evaluated left to right, so `elements` is
    // already emptied when the ids are sized.
    const std::size_t n = elements.size();
    askMoreFrameIds(std::make_shared<FrameIdQuestions>(
        FrameIdQuestions{remote, std::move(elements), std::vector<QString>(n), 0, 0, std::move(answer)}));
}

} // namespace

void ChromiumPlacementScan::findFrames(std::size_t limit, FrameLookup frameOf, FramesFound found) const
{
    const QString group = nextGroup();
    const RemoteObjects remote = remote_;
    // The cap keeps a huge limit from turning negative in the cast: SIZE_MAX would become -1, and
    // the script's loop would then find nothing.
    const auto n = static_cast<qint64>(std::min<std::size_t>(limit, 1000000));
    const auto done = [remote, group, frameOf = std::move(frameOf),
                       found = std::move(found)](const std::vector<QString>& frameIds) {
        // The ids are plain strings, so the page's objects are no longer needed. The paths that
        // find no frame come through here too, and release the group as well.
        remote.release(group);
        std::vector<std::shared_ptr<Browser>> frames;
        // An empty id, or one for which frameOf() gives nothing, is left out: the result keeps the
        // order but may be shorter than the list of elements.
        for (const QString& id : frameIds)
            if (auto frame = id.isEmpty() ? nullptr : frameOf(id))
                frames.push_back(std::move(frame));
        found(std::move(frames));
    };
    remote_.askIn(context_, FramesFunction, {n}, false, group, [remote, done](const QJsonObject& result) {
        const QString array = result.value(QStringLiteral("objectId")).toString();
        // The script returns null when it finds no frame, and null has no objectId; the caller
        // still gets its answer, an empty list.
        if (array.isEmpty())
            return done({});
        remote.askItems(array, [remote, done](std::vector<QString> elements) {
            if (elements.empty())
                return done({});
            askFrameIds(remote, std::move(elements), done);
        });
    });
}

void ChromiumPlacementScan::sweep(const std::vector<std::string>& tags, std::size_t limitPerTag,
                                  const PlacementBounds& bounds, PlacementsSwept swept) const
{
    QJsonArray names;
    for (const std::string& t : tags)
        names.append(QString::fromStdString(t));
    // The script reads these by index, b[0] to b[7], so the order must match it. Outside the top
    // and left ranges is broken, but strictly inside the height or width range is: with heights 10
    // and 20, 15 is broken while 10 and 20 are not.
    const QJsonArray b{bounds.minTop,    bounds.maxTop,     bounds.minLeft,  bounds.maxLeft,
                       bounds.heightLow, bounds.heightHigh, bounds.widthLow, bounds.widthHigh};
    const auto n = static_cast<qint64>(std::min<std::size_t>(limitPerTag, 1000000));
    remote_.askIn(context_, SweepFunction, {names, n, b}, true, {},
                  [swept = std::move(swept)](const QJsonObject& result) {
                      swept(measuredOf(result.value(QStringLiteral("value"))));
                  });
}

} // namespace pel::platform::chromium
