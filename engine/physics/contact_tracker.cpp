/*
 * Turns the contact points Bullet holds after each substep into trigger enter, trigger exit and
 * collision enter calls on components. A step runs beginStep, then gather once per substep, then
 * endStep. gather fills the current pair maps and the list of new contacts; endStep compares them
 * with the previous step's maps, rolls them over and only then calls handlers. Pairs are keyed by
 * collider address, lower first, so both orders of a pair land on one entry.
 */
#include "engine/physics/detail/contact_tracker.h"

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/body_link.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// A new solid contact needs the shapes this close; an existing one lasts while Bullet keeps
// any point of the pair (within its breaking distance), so resting contacts do not flicker.
constexpr float kTouchDistance = 0.005f;

// The components a physics message reaches: on the collider's object and on its body's object.
std::vector<Ref<Component>> recipients(Collider& self) {
    // Collected into Refs before any call is made, so a handler that adds or removes components
    // does not disturb the loop in deliver.
    std::vector<Ref<Component>> out;
    auto addFrom = [&](SceneObject& o) {
        for (const auto& c : o.components()) out.emplace_back(c.get());
    };
    addFrom(self.object());
    // With the body on the collider's own object, adding it again would deliver each message
    // twice.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->object() != &self.object()) addFrom(rb->object());
    return out;
}

// Tests each component just before its call, because an earlier handler in the same round may have
// destroyed or disabled it.
void deliver(Collider& self, const std::function<void(Component&)>& send) {
    for (const Ref<Component>& c : recipients(self))
        if (Component* comp = c.get(); comp && comp->isActiveAndEnabled()) send(*comp);
}

struct PointSide {
    Collider* collider;
    const BodyLink* link;
};

}  // namespace

// The previous maps stay untouched: gather needs them to tell a continuing pair from a new one.
void ContactTracker::beginStep() {
    currentTriggers_.clear();
    currentContacts_.clear();
    newContacts_.clear();
}

void ContactTracker::gather(btDispatcher& dispatcher) {
    const int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap; without points the shapes are
        // near but not in contact.
        if (points == 0) continue;
        auto* link0 = static_cast<const BodyLink*>(manifold->getBody0()->getUserPointer());
        auto* link1 = static_cast<const BodyLink*>(manifold->getBody1()->getUserPointer());
        if (!link0 || !link1) continue;
        // One trigger side makes the whole pair a trigger pair, which carries no contact data.
        const bool trigger = link0->trigger || link1->trigger;
        auto scan = [&](auto& current, const auto& previous) {
            // The points of a manifold mostly belong to one pair: look it up once.
            Key knownCurrent{nullptr, nullptr};
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = manifold->getContactPoint(p);
                // The index is the compound child, so one manifold between two bodies can hold
                // points of several collider pairs. With a single collider, colliderAt returns it
                // whatever the index.
                Collider* c0 = link0->colliderAt(pt.m_index0);
                Collider* c1 = link1->colliderAt(pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                // std::less orders unrelated pointers reliably, which the built-in < does not
                // promise.
                const bool swap = std::less<const Collider*>()(c1, c0);
                Key key = swap ? Key{c1, c0} : Key{c0, c1};
                if (key == knownCurrent || current.count(key)) {
                    knownCurrent = key;
                    // A continuing pair has no entry in newContacts_, so nothing is added for it.
                    // Past 8 points, neither the point nor its impulse is added.
                    if (!trigger) {
                        // Add further points of a contact found earlier in this step's substep.
                        for (NewContact& nc : newContacts_)
                            if (nc.a.get() == key.first && nc.b.get() == key.second && nc.seenByA.contacts.size() < 8) {
                                // Bullet's normal points from object 1 towards object 0, so it is
                                // negated when key.first is object 1. The position is taken on the
                                // other collider's surface.
                                const bool aIs0 = key.first == c0;
                                btVector3 normal = aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                                nc.seenByA.contacts.push_back({fromBt(aIs0 ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA()),
                                                               fromBt(normal), pt.getDistance()});
                                nc.seenByA.impulse += fromBt(normal * pt.getAppliedImpulse());
                            }
                    }
                    continue;
                }
                // A pair known from the last step skips the distance test: at a separation of 0.01
                // it stays listed, while a new solid pair must come within 0.005 and a new trigger
                // pair within 0.
                const bool continuing = previous.count(key) > 0;
                const float enterDistance = trigger ? 0.0f : kTouchDistance;
                if (!continuing && pt.getDistance() > enterDistance) continue;
                current[key] = Pair{Ref<Collider>(const_cast<Collider*>(key.first)), Ref<Collider>(const_cast<Collider*>(key.second))};
                knownCurrent = key;
                if (trigger || continuing) continue;
                // A new solid contact, seen from key.first.
                const bool aIs0 = key.first == c0;
                const BodyLink* linkA = aIs0 ? link0 : link1;
                const BodyLink* linkB = aIs0 ? link1 : link0;
                NewContact nc;
                nc.a = current[key].a;
                nc.b = current[key].b;
                nc.bodyA = linkA->rigidbody;
                nc.bodyB = linkB->rigidbody;
                btVector3 normal = aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                nc.seenByA.contacts.push_back(
                    {fromBt(aIs0 ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA()), fromBt(normal), pt.getDistance()});
                nc.seenByA.impulse = fromBt(normal * pt.getAppliedImpulse());
                // Uses the velocities saved before the substep, as the solver has changed the
                // bodies' own by now. If key.first falls at -3 onto a static collider, the result
                // is 0 - (-3) = 3.
                nc.seenByA.relativeVelocity = linkB->velocityBeforeSubstep - linkA->velocityBeforeSubstep;
                newContacts_.push_back(std::move(nc));
            }
        };
        if (trigger) scan(currentTriggers_, previousTriggers_);
        else scan(currentContacts_, previousContacts_);
    }
}

// Collects the trigger events, rolls the maps over and then dispatches, so a handler that leads to
// forget changes the stored maps but not the lists walked here.
void ContactTracker::endStep() {
    struct TriggerEvent {
        Pair pair;
        bool enter;
    };
    std::vector<TriggerEvent> triggerEvents;
    for (const auto& [key, pair] : currentTriggers_)
        if (!previousTriggers_.count(key)) triggerEvents.push_back({pair, true});
    for (const auto& [key, pair] : previousTriggers_)
        if (!currentTriggers_.count(key)) triggerEvents.push_back({pair, false});
    previousTriggers_ = std::move(currentTriggers_);
    previousContacts_.swap(currentContacts_);
    currentTriggers_.clear();
    currentContacts_.clear();
    std::vector<NewContact> contacts = std::move(newContacts_);
    newContacts_.clear();

    // Handlers may create or disable colliders: everything below goes through Refs.
    for (const TriggerEvent& e : triggerEvents) {
        auto send = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
            // Tested for each direction: a handler on the first side may destroy the other
            // collider, and then the second call sends nothing.
            if (!self || !other) return;
            deliver(*self, [&](Component& comp) {
                if (Collider* o = other.get()) e.enter ? comp.onTriggerEnter(*o) : comp.onTriggerExit(*o);
            });
        };
        send(e.pair.a, e.pair.b);
        send(e.pair.b, e.pair.a);
    }
    for (NewContact& nc : contacts) {
        if (!nc.a || !nc.b) continue;
        Collision forA = nc.seenByA;
        forA.thisCollider = nc.a.get();
        forA.collider = nc.b.get();
        forA.rigidbody = nc.bodyB.get();
        Collision forB;
        forB.thisCollider = nc.b.get();
        forB.collider = nc.a.get();
        forB.rigidbody = nc.bodyA.get();
        forB.relativeVelocity = -forA.relativeVelocity;
        forB.impulse = -forA.impulse;
        // Moving the point along the normal by the separation takes it from B's surface to A's. A
        // point at y 0 with an upward normal and separation -0.01 becomes y -0.01 with a downward
        // normal.
        for (const ContactPoint& cp : forA.contacts)
            forB.contacts.push_back({cp.point + cp.normal * cp.separation, -cp.normal, cp.separation});
        deliver(*nc.a, [&](Component& comp) {
            if (nc.a && nc.b) comp.onCollisionEnter(forA);
        });
        // The handlers of the first side may have destroyed either collider.
        if (!nc.a || !nc.b) continue;
        deliver(*nc.b, [&](Component& comp) {
            if (nc.a && nc.b) comp.onCollisionEnter(forB);
        });
    }
}

// Erasing the previous pairs too is what suppresses the exit event, and a collider that comes back
// starts as a new pair.
void ContactTracker::forget(const Collider* collider) {
    auto drop = [&](auto& pairs) {
        for (auto it = pairs.begin(); it != pairs.end();)
            it = (it->first.first == collider || it->first.second == collider) ? pairs.erase(it) : std::next(it);
    };
    drop(previousTriggers_);
    drop(currentTriggers_);
    drop(previousContacts_);
    drop(currentContacts_);
    std::erase_if(newContacts_, [&](const NewContact& nc) { return nc.a.get() == collider || nc.b.get() == collider || !nc.a || !nc.b; });
}

}  // namespace engine::detail
