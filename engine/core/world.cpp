/*
 * Drives components through creation, enabling, start, per-phase ticking and destruction, and runs
 * their routines and delayed calls. Callbacks may add, disable or destroy components at any point,
 * so lists are not compacted while being walked: entries are nulled or flagged, and removed later.
 * Creation, enabling and start are separate steps, and a component ticks only once it is
 * registered, started and enabled. Destruction is queued by requestDestroy and carried out by
 * processDestroys. Frame and step counts from Time decide when a waiting routine or call is due.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/log.h"

namespace engine::detail {

namespace {
// Delays arrive as float seconds; without a little slack 0.2f would miss a frame at t = 0.2.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World& World::get() {
    // Never destroyed: components freed during static destruction still unregister safely.
    static World* world = new World;
    return *world;
}

void World::registerComponent(Component& c) {
    // The index lets unregisterComponent find the slot without a search; the sequence fixes the
    // component's place in the phase lists.
    c.registryIndex_ = components_.size();
    c.sequence_ = nextSequence_++;
    components_.push_back(&c);
    c.registered_ = true;
}

void World::unregisterComponent(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    // With registered_ already false, this takes the component out of each phase list it ticks in.
    updateTicking(c);
    if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c) {
        // The slot is nulled, not erased, so the indices stored in other components stay right
        // until endOfFrameCleanup renumbers them.
        components_[c.registryIndex_] = nullptr;
        ++holes_;
    }
}

namespace {
constexpr unsigned phaseBit(std::size_t phase) { return 1u << phase; }
// updateTicking tests ticks_ with 1 << phase, so reordering Phase without changing the kTick masks
// would send components to the wrong callback.
static_assert(phaseBit(static_cast<std::size_t>(Phase::FixedUpdate)) == kTickFixedUpdate &&
              phaseBit(static_cast<std::size_t>(Phase::Update)) == kTickUpdate &&
              phaseBit(static_cast<std::size_t>(Phase::LateUpdate)) == kTickLateUpdate &&
              phaseBit(static_cast<std::size_t>(Phase::Gui)) == kTickGui);
}  // namespace

// Brings the phase lists in line with the component's flags, touching only the phases that differ.
// Call it after any change to registered_, started_ or enabledCalled_; repeated calls do nothing.
void World::updateTicking(Component& c) {
    const bool live = c.registered_ && c.started_ && c.enabledCalled_;
    if (!live && c.ticking_ == 0) return;
    for (std::size_t p = 0; p < phases_.size(); ++p) {
        const unsigned bit = phaseBit(p);
        const bool wanted = live && (c.ticks_ & bit) != 0;
        if (wanted == ((c.ticking_ & bit) != 0)) continue;
        if (wanted) {
            c.ticking_ |= bit;
            addTicking(phases_[p], c);
        } else {
            c.ticking_ &= ~bit;
            removeTicking(phases_[p], c);
        }
    }
}

// Binary search works because entries stay sorted by sequence; a nulled entry keeps its sequence,
// so it still holds its place.
std::vector<World::Ticking>::iterator World::findEntry(PhaseList& list, std::uint64_t sequence) {
    return std::lower_bound(list.entries.begin(), list.entries.end(), sequence,
                            [](const Ticking& t, std::uint64_t s) { return t.sequence < s; });
}

void World::addTicking(PhaseList& list, Component& c) {
    auto it = findEntry(list, c.sequence_);
    if (it != list.entries.end() && it->sequence == c.sequence_) {  // its old place, not compacted yet
        it->component = &c;
        --list.holes;
    } else if (!list.cursors.empty()) {
        // During a pass it still runs in that pass when it comes after the current one, as it
        // would have in creation order.
        const auto at = static_cast<std::size_t>(it - list.entries.begin());
        list.entries.insert(it, Ticking{&c, c.sequence_});
        for (std::size_t* cursor : list.cursors) {
            // With a cursor at 3, inserting at 2 shifts the running entry to 4 and the cursor
            // follows, so it is not run twice. Inserting at 5 leaves the cursor alone and the
            // newcomer is reached later in the pass.
            if (at <= *cursor) ++*cursor;
        }
    } else {
        // Outside a pass order can wait: prepare() sorts the newcomers in together, which saves
        // shifting the list for each one.
        list.pending.push_back(Ticking{&c, c.sequence_});
    }
}

void World::removeTicking(PhaseList& list, Component& c) {
    auto it = findEntry(list, c.sequence_);
    if (it != list.entries.end() && it->sequence == c.sequence_ && it->component) {
        // Nulling keeps the positions that running cursors rely on.
        it->component = nullptr;
        ++list.holes;
        return;
    }
    std::erase_if(list.pending, [&](const Ticking& t) { return t.component == &c; });
}

// Moves entries about, so it must run only when no pass holds a cursor into the list.
void World::prepare(PhaseList& list) {
    auto bySequence = [](const Ticking& a, const Ticking& b) { return a.sequence < b.sequence; };
    if (!list.pending.empty()) {
        std::sort(list.pending.begin(), list.pending.end(), bySequence);
        std::erase_if(list.entries, [](const Ticking& t) { return t.component == nullptr; });
        const auto kept = static_cast<std::ptrdiff_t>(list.entries.size());
        list.entries.insert(list.entries.end(), list.pending.begin(), list.pending.end());
        // Both halves must already be sorted: entries 1 4 9 and pending 6 2, sorted to 2 6, merge
        // into 1 2 4 6 9.
        std::inplace_merge(list.entries.begin(), list.entries.begin() + kept, list.entries.end(), bySequence);
        list.pending.clear();
        list.holes = 0;
    } else if (list.holes > 64 && list.holes * 4 > list.entries.size()) {
        std::erase_if(list.entries, [](const Ticking& t) { return t.component == nullptr; });
        list.holes = 0;
    }
}

void World::dispatch(Phase phase) {
    PhaseList& list = phases_[static_cast<std::size_t>(phase)];
    // A nested dispatch of the same phase skips this, as the outer pass is still walking the list.
    if (list.cursors.empty()) prepare(list);
    // Entries inserted during the pass move the cursors with them; removed ones read null.
    std::size_t cursor = 0;
    list.cursors.push_back(&cursor);
    // Popping in a destructor also covers a callback that throws; otherwise the list would keep a
    // pointer to a dead local.
    struct Pop {
        std::vector<std::size_t*>& cursors;
        ~Pop() { cursors.pop_back(); }
    } pop{list.cursors};
    for (; cursor < list.entries.size(); ++cursor) {
        Component* c = list.entries[cursor].component;
        if (!c) continue;
        switch (phase) {
            case Phase::FixedUpdate: c->fixedUpdate(); break;
            case Phase::Update: c->update(); break;
            case Phase::LateUpdate: c->lateUpdate(); break;
            case Phase::Gui: c->onGui(); break;
        }
    }
}

void World::beginBatch() { ++batchDepth_; }

// Only the outermost end releases the batch. It is swapped out first, so a batch opened by a
// callback fills a fresh list, and the state of each component is checked again because earlier
// callbacks may have changed it.
void World::endBatch() {
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> batch;
    batch.swap(batch_);
    for (auto& ref : batch) {
        if (Component* c = ref.get()) {
            if (c->object().activeInHierarchy() && !c->destroyRequested_) activate(*c);
        }
    }
}

void World::activate(Component& c) {
    // Only components not yet created wait for the batch; one created earlier is enabled at once.
    if (batchDepth_ > 0 && !c.created_) {
        batch_.emplace_back(&c);
        return;
    }
    // onCreate and onEnable may destroy the component, so this Ref is tested after each before the
    // component is touched again.
    Ref<Component> self(&c);
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
        if (!self) return;
    }
    if (c.enabled_ && !c.enabledCalled_ && c.object().activeInHierarchy() && !c.destroyRequested_) {
        // Set before the callback, so a nested activate() from onEnable does not enable twice.
        // Ticking resumes here only for a component that has already started.
        c.enabledCalled_ = true;
        updateTicking(c);
        c.onEnable();
        if (!self) return;
        if (!c.started_ && !c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStart_.emplace_back(&c);
        }
    }
}

void World::deactivate(Component& c) {
    if (c.enabledCalled_) {
        // Cleared before onDisable, so a nested deactivate() does not call it again.
        c.enabledCalled_ = false;
        updateTicking(c);
        c.onDisable();
    }
}

void World::runPendingStarts() {
    std::vector<Ref<Component>> pending;
    // Starts queued by an onStart go to the emptied list and wait for the next call.
    pending.swap(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c) continue;
        c->pendingStart_ = false;
        if (c->started_ || !c->enabledCalled_) continue;  // re-queued by its next onEnable
        c->started_ = true;
        updateTicking(*c);
        c->onStart();
    }
}

void World::requestDestroy(SceneObject& o) {
    if (o.destroyRequested_) return;
    o.destroyRequested_ = true;
    destroyObjects_.emplace_back(&o);
}

void World::requestDestroy(Component& c) {
    if (c.destroyRequested_) return;
    c.destroyRequested_ = true;
    destroyComponents_.emplace_back(&c);
}

// Parents go before their children. The size is read again on each turn because a callback may
// change the lists.
void World::destroySubtreeCallbacks(SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) teardown(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i) destroySubtreeCallbacks(*o.children_[i]);
}

// Callbacks run while the subtree is still attached. Ownership then moves out of the list before
// the erase, so destructors run with the list already consistent.
void World::destroyNow(SceneObject& o) {
    destroySubtreeCallbacks(o);
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    };
    if (o.parent_) take(o.parent_->children_);
    else if (o.scene_) take(o.scene_->roots_);
    // `owned` frees the subtree here; every Ref to it now reads empty.
}

// Stops routines first so none outlives its component, then disables, then destroys. onDestroy is
// called only if onCreate was, and clearing created_ beforehand keeps a second teardown from
// repeating it.
void World::teardown(Component& c) {
    c.stopAllRoutines();
    deactivate(c);
    if (c.created_) {
        c.created_ = false;
        c.onDestroy();
    }
    unregisterComponent(c);
}

void World::destroyComponentNow(Component& c) {
    teardown(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::processDestroys() {
    // onDestroy may ask for more destruction; those go in the same pass.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
        // Swapping the queue out lets callbacks queue more during the loop; those are taken up
        // later. Whatever remains after 16 rounds stays queued for the next call, so endless
        // requests cannot hang the frame.
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& ref : comps)
            if (Component* c = ref.get()) destroyComponentNow(*c);
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyObjects_);
        for (auto& ref : objs)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
}

// ---- routines ----

RoutineHandle World::start(Component& owner, Routine routine) {
    if (!owner.object().activeInHierarchy() || owner.destroyRequested_) {
        Log::warning("Routine not started: object \"" + owner.object().name() + "\" is inactive");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    // The state now owns the coroutine frame, and finish() is what destroys it.
    s->handle = routine.release();
    s->handle.promise().state = s.get();
    s->owner = &owner;
    s->ownerLiveness = owner.liveness();
    if (owner.routines_.size() > 32)
        std::erase_if(owner.routines_, [](const auto& w) { auto l = w.lock(); return !l || l->done; });
    owner.routines_.push_back(s);
    routines_.push_back(s);
    // Runs up to the first wait before returning, so the handle may already belong to a finished
    // routine.
    step(s);
    return RoutineHandle(s);
}

// Resumes the routine until its next wait or its end. While running is set, stop() only leaves a
// request, which is honoured here once control is back.
void World::step(const std::shared_ptr<RoutineState>& s) {
    s->wait = WaitKind::None;
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (!s->handle.done() && !s->stopRequested) return;
    bool completed = s->handle.done();
    finish(*s);
    // Waiters of a stopped routine are not resumed here; ready() lets them go on in a later pass,
    // because the awaited state is done.
    if (!completed) return;
    // A routine waiting for this one goes on at once, in the same frame.
    auto waiters = std::move(s->waiters);
    for (auto& weak : waiters) {
        auto w = weak.lock();
        if (w && !w->done && !w->running && w->wait == WaitKind::Routine && w->awaited == s && w->ownerLiveness->alive)
            step(w);
    }
}

void World::finish(RoutineState& s) {
    if (s.done) return;
    // Marked done and detached from the handle before destroy(), since destructors of the
    // routine's locals may call back into stop().
    s.done = true;
    s.condition = nullptr;
    s.awaited.reset();
    if (s.handle) {
        auto h = s.handle;
        s.handle = {};
        h.destroy();
    }
}

void World::stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    // A coroutine frame must not be destroyed while it is executing, so a routine that stops
    // itself is finished by step().
    if (s->running) s->stopRequested = true;
    else finish(*s);
}

bool World::ready(const RoutineState& s, WaitKind pass) const {
    const long frame = Time::frameCount();
    switch (pass) {
        case WaitKind::FixedStep:
            return s.wait == WaitKind::FixedStep && Time::fixedStepCount() > s.fixedStepRegistered;
        case WaitKind::EndOfFrame:
            // A wait begun in the update of frame 10 ends at the end of frame 10; one begun in the
            // end pass itself waits for frame 11, or it could repeat within a frame.
            return s.wait == WaitKind::EndOfFrame && (s.frameRegistered < frame || !s.registeredInEndPass);
        default:
            break;
    }
    switch (s.wait) {
        case WaitKind::NextFrame: return s.frameRegistered < frame;
        // The frame test makes even a zero-second wait last until the next frame.
        case WaitKind::ScaledSeconds: return s.frameRegistered < frame && Time::time() + kTimeEpsilon >= s.until;
        case WaitKind::RealSeconds: return s.frameRegistered < frame && Time::unscaledTime() + kTimeEpsilon >= s.until;
        case WaitKind::Condition: return s.frameRegistered < frame && s.condition && s.condition();
        case WaitKind::Routine: return !s.awaited || s.awaited->done;
        default: return false;
    }
}

void World::resumePass(WaitKind pass) {
    inEndPass_ = pass == WaitKind::EndOfFrame;
    // The count is fixed up front, so routines started during the pass are not visited until the
    // next one. Indexing is needed because starting them may reallocate the vector.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* raw = routines_[i].get();
        if (raw->done || raw->running) continue;
        if (!raw->ownerLiveness->alive) {
            finish(*raw);
            continue;
        }
        if (ready(*raw, pass)) {
            std::shared_ptr<RoutineState> keep = routines_[i];
            step(keep);
        }
    }
    inEndPass_ = false;
}

// ---- delayed calls ----

InvokeId World::addInvoke(Component& owner, float delay, float interval, bool realtime, std::function<void()> call) {
    double now = realtime ? Time::unscaledTime() : Time::time();
    InvokeId id = ++lastInvokeId_;
    // A negative delay counts as 0, and a negative interval marks a call that runs once.
    invokes_.push_back({id, &owner, owner.liveness(), now + std::max(0.0f, delay), interval, realtime,
                        Time::frameCount(), std::move(call), false});
    return id;
}

// Only flags the entry, because runInvokes may be walking the vector; endOfFrameCleanup erases it.
void World::cancelInvoke(InvokeId id) {
    for (auto& inv : invokes_)
        if (inv.id == id) inv.cancelled = true;
}

void World::cancelInvokes(const Component& owner) {
    for (auto& inv : invokes_)
        if (inv.owner == &owner) inv.cancelled = true;
}

bool World::isInvoking(InvokeId id) const {
    for (const auto& inv : invokes_)
        if (inv.id == id) return !inv.cancelled && inv.liveness->alive;
    return false;
}

void World::runInvokes() {
    const long frame = Time::frameCount();
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!invokes_[i].liveness->alive) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (invokes_[i].frameRegistered >= frame) continue;
        double now = invokes_[i].realtime ? Time::unscaledTime() : Time::time();
        if (now + kTimeEpsilon < invokes_[i].due) continue;
        std::function<void()> call = invokes_[i].call;  // the vector may grow during the call
        // Rescheduled before the call, so the call can cancel itself. Adding to the due time
        // avoids drift: due at 1.0 with interval 0.5 but run at 1.1, it is next due at 1.5. An
        // interval of 0 still moves forward by 1e-4.
        if (invokes_[i].interval >= 0) invokes_[i].due += std::max(invokes_[i].interval, 1e-4f);
        else invokes_[i].cancelled = true;
        try {
            call();
        } catch (const std::exception& e) {
            Log::error(std::string("Delayed call failed: ") + e.what());
        }
    }
}

// Erases what the passes only flagged, so it must not be called from inside one of them.
void World::endOfFrameCleanup() {
    std::erase_if(routines_, [](const auto& s) { return s->done; });
    std::erase_if(invokes_, [](const Invocation& inv) { return inv.cancelled; });
    if (holes_ > 64 && holes_ * 4 > components_.size()) {
        std::erase(components_, nullptr);
        // Compacting shifts the slots, so each stored index has to be rewritten or
        // unregisterComponent would miss its entry.
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
        holes_ = 0;
    }
}

// Drops routines, delayed calls and queued work without running them. Routines are finished first,
// which destroys their frames; registered components and the phase lists are left as they are.
void World::reset() {
    for (auto& s : routines_) finish(*s);
    routines_.clear();
    invokes_.clear();
    pendingStart_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    batch_.clear();
    batchDepth_ = 0;
}

}  // namespace engine::detail
