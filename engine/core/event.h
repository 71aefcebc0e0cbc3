#pragma once
// A multicast event: handlers run in subscription order; a handler added twice runs twice;
// removing takes away one subscription. Adding or removing during a call is safe: the call
// runs the handlers that were subscribed when it started and still are.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using SubscriptionId = std::uint64_t;

template <class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    // `key` identifies the subscriber for remove(key), like removing a method from a delegate.
    SubscriptionId add(Handler handler, const void* key = nullptr) {
        SubscriptionId id = ++lastId_;
        entries_.push_back({id, key, std::move(handler), true});
        return id;
    }
    SubscriptionId operator+=(Handler handler) { return add(std::move(handler)); }

    bool remove(SubscriptionId id) {
        for (auto& e : entries_)
            if (e.live && e.id == id) return kill(e);
        return false;
    }
    // Removes the most recent live subscription made with `key`.
    bool remove(const void* key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->live && it->key == key && key != nullptr) return kill(*it);
        return false;
    }
    void clear() {
        for (auto& e : entries_) e.live = false;
        compact();
    }
    int count() const {
        int n = 0;
        for (const auto& e : entries_) n += e.live ? 1 : 0;
        return n;
    }
    bool empty() const { return count() == 0; }

    void invoke(Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].live) continue;
            Handler h = entries_[i].handler;  // copy: the handler may remove itself
            h(args...);
        }
        --depth_;
        compact();
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Entry {
        SubscriptionId id;
        const void* key;
        Handler handler;
        bool live;
    };
    bool kill(Entry& e) {
        e.live = false;
        compact();
        return true;
    }
    void compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }
    std::vector<Entry> entries_;
    SubscriptionId lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
