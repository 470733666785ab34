#pragma once
// Subscriptions: what installing a handler hands back. Dropping (or resetting) one removes the
// handler. Removing a handler while its list is being dispatched is safe: it is skipped from
// then on. A handler added during a dispatch is first called on the next dispatch.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace skidline::engine {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) {
        other.cancel_ = nullptr;
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (cancel_) {
            auto cancel = std::move(cancel_);
            cancel_ = nullptr;
            cancel();
        }
    }
    bool active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

// A bag a scene fills while shown and empties on hide.
class Subscriptions {
  public:
    void add(Subscription s) { items_.push_back(std::move(s)); }
    Subscriptions& operator+=(Subscription s) {
        add(std::move(s));
        return *this;
    }
    void clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

  private:
    std::vector<Subscription> items_;
};

// An ordered list of handlers of one signature, safe against changes during dispatch.
// Handlers run in the order they were installed. The list must outlive no subscription's
// cancel call: it keeps its entries in a shared block so a late cancel is harmless.
template <typename Handler>
class HandlerList {
  public:
    Subscription add(Handler handler) {
        auto id = ++block_->nextId;
        block_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<Block> weak = block_;
        return Subscription([weak, id] {
            if (auto block = weak.lock()) {
                auto& e = block->entries;
                e.erase(std::remove_if(e.begin(), e.end(), [id](auto& x) { return x.id == id; }),
                        e.end());
            }
        });
    }

    // Calls each handler present when the dispatch began and still installed when its turn
    // comes. `call` gets the handler and returns true to stop the dispatch.
    template <typename Call>
    bool dispatch(Call&& call) {
        auto snapshot = block_->entries;
        for (auto& entry : snapshot) {
            if (!contains(entry.id)) continue;
            if (call(*entry.handler)) return true;
        }
        return false;
    }

    bool empty() const { return block_->entries.empty(); }
    size_t size() const { return block_->entries.size(); }

  private:
    struct Entry {
        unsigned long id;
        std::shared_ptr<Handler> handler;
    };
    struct Block {
        std::vector<Entry> entries;
        unsigned long nextId = 0;
    };
    bool contains(unsigned long id) const {
        for (auto& e : block_->entries)
            if (e.id == id) return true;
        return false;
    }
    std::shared_ptr<Block> block_ = std::make_shared<Block>();
};

}  // namespace skidline::engine
