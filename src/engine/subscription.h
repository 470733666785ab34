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
//
// A dispatch walks the entries themselves, not a copy: a handler removed meanwhile is only
// marked, and swept once the outermost dispatch ends; one added meanwhile is appended with a
// newer id than any the dispatch calls. A list emptied by assignment or destroyed meanwhile
// ends the dispatch. The block is made with the first handler: most display objects never
// get one.
template <typename Handler>
class HandlerList {
  public:
    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    HandlerList(HandlerList&& other) noexcept : block_(std::move(other.block_)) {}
    HandlerList& operator=(HandlerList&& other) noexcept {
        if (this != &other) {
            retire();
            block_ = std::move(other.block_);
        }
        return *this;
    }
    ~HandlerList() { retire(); }

    Subscription add(Handler handler) {
        if (!block_) block_ = std::make_shared<Block>();
        auto id = ++block_->nextId;
        block_->entries.push_back({id, std::make_unique<Handler>(std::move(handler))});
        std::weak_ptr<Block> weak = block_;
        return Subscription([weak, id] {
            if (auto block = weak.lock()) block->remove(id);
        });
    }

    // Calls each handler present when the dispatch began and still installed when its turn
    // comes. `call` gets the handler and returns true to stop the dispatch.
    template <typename Call>
    bool dispatch(Call&& call) {
        if (!block_) return false;
        // Kept while the handlers run, whatever they do to this list or its owner.
        const std::shared_ptr<Block> block = block_;
        const unsigned long newest = block->nextId;
        ++block->dispatching;
        bool stopped = false;
        for (size_t i = 0; i < block->entries.size() && !block->retired; ++i) {
            const Entry& entry = block->entries[i];
            if (entry.id > newest) break;
            if (!entry.live) continue;
            // Each handler lives in its own allocation: entries added by this call may move
            // the list, never the handler running.
            if (call(*entry.handler)) {
                stopped = true;
                break;
            }
        }
        if (--block->dispatching == 0) block->sweep();
        return stopped;
    }

    bool empty() const { return size() == 0; }
    size_t size() const { return block_ ? block_->entries.size() - block_->marked : 0; }

  private:
    struct Entry {
        unsigned long id;
        std::unique_ptr<Handler> handler;
        bool live = true;
    };
    struct Block {
        std::vector<Entry> entries;  // in install order, so by rising id
        unsigned long nextId = 0;
        int dispatching = 0;   // dispatches under way
        size_t marked = 0;     // entries removed during a dispatch, not yet swept
        bool retired = false;  // the list let go of it

        void remove(unsigned long id) {
            for (auto e = entries.begin(); e != entries.end(); ++e) {
                if (e->id != id || !e->live) continue;
                if (dispatching == 0) {
                    entries.erase(e);
                } else {
                    e->live = false;
                    ++marked;
                }
                return;
            }
        }
        void sweep() {
            if (marked == 0) return;
            std::erase_if(entries, [](const Entry& e) { return !e.live; });
            marked = 0;
        }
    };
    void retire() {
        if (block_) block_->retired = true;
    }
    std::shared_ptr<Block> block_;
};

}  // namespace skidline::engine
