#pragma once
// Hands contact reports to the handlers installed on objects and on the whole world.
// Private to the physics binding.

#include "engine/display/display_object.h"
#include "engine/physics/contact.h"
#include "engine/physics/contact_recorder.h"
#include "engine/subscription.h"

#include <memory>
#include <unordered_map>

namespace skidline::engine::physics {

class ContactDispatch {
  public:
    Subscription onContact(const ObjectPtr& object, ContactHandler handler);
    Subscription onAnyContact(ContactHandler handler);

    // Calls the handlers of both objects (each as `self`), then the world-wide ones. A report
    // about an object that no longer exists is dropped.
    void deliver(const PendingContact& report);

    // Forgets objects that are gone or have no handlers left. Not during a delivery.
    void prune();

  private:
    struct Listeners {
        std::weak_ptr<DisplayObject> owner;
        HandlerList<ContactHandler> handlers;
    };
    void dispatchTo(HandlerList<ContactHandler>& handlers, const Contact& contact);
    std::shared_ptr<Listeners> listenersOf(const DisplayObject* object) const;

    std::unordered_map<const DisplayObject*, std::shared_ptr<Listeners>> byObject_;
    HandlerList<ContactHandler> anyHandlers_;
};

}  // namespace skidline::engine::physics
