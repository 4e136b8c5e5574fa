#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pel::platform {

// Keeps a listener connected for as long as it lives; destroying or reset()ing it
// disconnects. A listener disconnected while an event is being delivered is not
// called again, not even by that same delivery.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disconnect)
        : disconnect_(std::move(disconnect))
    {
    }
    Subscription(Subscription&& other) noexcept
        : disconnect_(std::exchange(other.disconnect_, {}))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (auto d = std::exchange(disconnect_, {}))
            d();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

// A list of listeners of one kind of event, safe against re-entry: a listener may
// connect or disconnect listeners (itself included), or raise the same event
// again, while it is being called. Listeners are called in the order they were
// connected; one connected during a delivery first hears the next event.
//
// `Listener` is a callable (std::function<...>) or an interface pointer; `call`
// in deliver() decides how each is invoked.
template <class Listener>
class Listeners {
public:
    Listeners()
        : state_(std::make_shared<State>())
    {
    }
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    [[nodiscard]] Subscription connect(Listener listener)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto s = weakState.lock();
            auto e = weakEntry.lock();
            if (!s || !e)
                return;
            e->connected = false;
            std::erase(s->entries, e);
        });
    }

    bool empty() const { return state_->entries.empty(); }
    std::size_t size() const { return state_->entries.size(); }

    // Calls `call(listener)` for every connected listener.
    template <class Call>
    void deliver(Call&& call) const
    {
        auto keep = state_; // the owner may be destroyed by a listener
        auto snapshot = keep->entries;
        for (const auto& entry : snapshot) {
            if (entry->connected)
                call(entry->listener);
        }
    }

    // For std::function listeners: calls each with `args`. Arguments taken by
    // reference reach every listener as the same objects, so what one listener
    // writes there the next one sees, and the raiser reads it afterwards.
    template <class... Args>
    void operator()(Args&&... args) const
    {
        deliver([&](const Listener& l) { l(args...); });
    }

private:
    struct Entry {
        Listener listener;
        bool connected;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> state_;
};

} // namespace pel::platform
