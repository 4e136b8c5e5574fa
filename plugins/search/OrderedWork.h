#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pel::search {

// Items worked on by a few threads while more are still being added, and given
// back in the order they were added.
//
// `work` runs once on each item, on one of the helper threads or, during
// finish(), on the thread that calls it; it may run on several items at once,
// so it must change nothing but the item it is given. An item is not touched by
// the caller between add() and finish(). add() and finish() belong to the one
// thread that owns the object, and so does workOne().
template <class Item>
class OrderedWork {
public:
    // Starts `helpers` threads (none: every item is worked during finish()).
    OrderedWork(std::size_t helpers, std::function<void(Item&)> work)
        : work_(std::move(work))
    {
        helpers_.reserve(helpers);
        for (std::size_t i = 0; i < helpers; ++i)
            helpers_.emplace_back([this] { workUntilClosed(); });
    }
    ~OrderedWork() { finish(); }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    void add(Item item)
    {
        {
            const std::lock_guard lock(mutex_);
            items_.push_back(std::move(item)); // earlier items keep their place in memory
        }
        added_.notify_one();
    }

    // Works the next item that no thread has taken yet, on the calling thread;
    // false when there is none.
    bool workOne()
    {
        Item* item = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (next_ < items_.size())
                item = &items_[next_++];
        }
        if (item)
            work_(*item);
        return item != nullptr;
    }

    // Works what is left together with the helpers, waits for them and gives
    // every item back, worked, in the order of add().
    std::deque<Item>& finish()
    {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        added_.notify_all();
        workUntilClosed();
        helpers_.clear(); // joins
        return items_;
    }

private:
    // The next item not yet taken; nullptr once the work is closed and none is left.
    Item* take()
    {
        std::unique_lock lock(mutex_);
        added_.wait(lock, [this] { return next_ < items_.size() || closed_; });
        return next_ < items_.size() ? &items_[next_++] : nullptr;
    }

    void workUntilClosed()
    {
        while (Item* item = take())
            work_(*item);
    }

    std::function<void(Item&)> work_;
    std::mutex mutex_;
    std::condition_variable added_;
    std::deque<Item> items_;
    std::size_t next_ = 0;
    bool closed_ = false;
    std::vector<std::jthread> helpers_; // last: joined before the rest goes
};

} // namespace pel::search
