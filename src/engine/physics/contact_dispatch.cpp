#include "engine/physics/contact_dispatch.h"

namespace skidline::engine::physics {

Subscription ContactDispatch::onContact(const ObjectPtr& object, ContactHandler handler) {
    if (!object) return {};
    auto listeners = listenersOf(object.get());
    if (!listeners) {
        // A fresh list, also replacing one left by a dead object at the same address.
        listeners = std::make_shared<Listeners>();
        listeners->owner = object;
        byObject_[object.get()] = listeners;
    }
    return listeners->handlers.add(std::move(handler));
}

Subscription ContactDispatch::onAnyContact(ContactHandler handler) {
    return anyHandlers_.add(std::move(handler));
}

std::shared_ptr<ContactDispatch::Listeners> ContactDispatch::listenersOf(
    const DisplayObject* object) const {
    auto found = byObject_.find(object);
    if (found == byObject_.end()) return nullptr;
    auto owner = found->second->owner.lock();
    return owner.get() == object ? found->second : nullptr;
}

void ContactDispatch::dispatchTo(HandlerList<ContactHandler>& handlers, const Contact& contact) {
    handlers.dispatch([&](ContactHandler& handler) {
        handler(contact);
        return false;
    });
}

void ContactDispatch::deliver(const PendingContact& report) {
    // Held for the whole delivery, so a handler that drops the last other reference to either
    // object cannot leave the later handlers a dangling pointer.
    ObjectPtr a = report.a.lock(), b = report.b.lock();
    if (!a || !b) return;
    if (auto listeners = listenersOf(a.get()))
        dispatchTo(listeners->handlers,
                   {report.phase, a.get(), b.get(), report.fixtureA, report.fixtureB});
    if (auto listeners = listenersOf(b.get()))
        dispatchTo(listeners->handlers,
                   {report.phase, b.get(), a.get(), report.fixtureB, report.fixtureA});
    dispatchTo(anyHandlers_, {report.phase, a.get(), b.get(), report.fixtureA, report.fixtureB});
}

void ContactDispatch::prune() {
    std::erase_if(byObject_, [](const auto& entry) {
        return entry.second->owner.expired() || entry.second->handlers.empty();
    });
}

}  // namespace skidline::engine::physics
