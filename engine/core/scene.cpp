/*
 * Keeps the build list, the loaded scenes, the active scene and a queue of load and unload
 * requests, all in static storage. The ordinary load and unload calls only add to the queue, and
 * applyPending carries the requests out in order through doLoad and doUnload, while loadNow skips
 * the queue. Unloading destroys a scene's objects before the scene itself; loading registers the
 * scene before its builder runs. Each then raises its event last, when the change is complete.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/io/log.h"

namespace engine {

using detail::World;

MulticastEvent<Scene&, LoadMode> Scenes::sceneLoaded;
MulticastEvent<Scene&> Scenes::sceneUnloaded;

namespace {
struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};
// A function-local static is constructed on first use, so scenes can be registered even from
// another file's static initialisers.
std::vector<BuildEntry>& buildList() {
    static std::vector<BuildEntry> list;
    return list;
}
std::vector<std::unique_ptr<Scene>>& loadedScenes() {
    static std::vector<std::unique_ptr<Scene>> list;
    return list;
}
Scene*& activeScene() {
    static Scene* s = nullptr;
    return s;
}
}  // namespace

struct Scenes::Pending {
    bool load;
    int index;
    std::string name;  // for unloads by name
    LoadMode mode;
    std::shared_ptr<AsyncOperation> op;  // null for an immediate load
};

Scene::Scene(int index, std::string name) : buildIndex_(index), name_(std::move(name)) {}

// The flag drops before the roots go, so code run by their destruction already sees the scene as
// not loaded.
Scene::~Scene() {
    loaded_ = false;
    roots_.clear();
}

std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

// Points the world's build target at this scene just for the creation, then puts the old one back,
// so a call made while another scene is being built does not redirect the rest of that build.
SceneObject* Scene::createObject(std::string name) {
    World& w = World::get();
    Scene* prev = w.buildTarget();
    w.setBuildTarget(this);
    SceneObject* o = SceneObject::create(std::move(name));
    w.setBuildTarget(prev);
    return o;
}

int Scenes::addToBuild(std::string name, SceneBuilder builder) {
    buildList().push_back({std::move(name), std::move(builder)});
    return static_cast<int>(buildList().size()) - 1;
}

int Scenes::buildCount() { return static_cast<int>(buildList().size()); }

// Names are not checked for duplicates when added; the first match wins.
int Scenes::buildIndexOf(const std::string& name) {
    for (std::size_t i = 0; i < buildList().size(); ++i)
        if (buildList()[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Scenes::nameAtBuildIndex(int index) {
    if (index < 0 || index >= buildCount()) return "";
    return buildList()[static_cast<std::size_t>(index)].name;
}

void Scenes::clearBuildList() { buildList().clear(); }

// A non-empty name overrides index. An unknown name turns index into -1, so the one range check
// below catches both bad names and bad indices.
bool Scenes::resolve(int& index, const std::string& name) {
    if (!name.empty()) index = buildIndexOf(name);
    if (index < 0 || index >= buildCount()) {
        Log::error("Scene '" + (name.empty() ? std::to_string(index) : name) +
                   "' couldn't be loaded because it has not been added to the build list");
        return false;
    }
    return true;
}

std::vector<Scenes::Pending>& Scenes::pendingList() {
    static std::vector<Pending> list;
    return list;
}

// A bad index is logged here, at the call, and nothing is queued. The null operation marks an
// immediate load, which applyPending does not hold back a frame.
void Scenes::load(int buildIndex, LoadMode mode) {
    if (!resolve(buildIndex, "")) return;
    pendingList().push_back({true, buildIndex, "", mode, nullptr});
}

void Scenes::load(const std::string& name, LoadMode mode) {
    int index = -1;
    if (!resolve(index, name)) return;
    pendingList().push_back({true, index, "", mode, nullptr});
}

std::shared_ptr<AsyncOperation> Scenes::loadAsync(int buildIndex, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->startFrame_ = Time::frameCount();
    if (!resolve(buildIndex, "")) {
        // Already done, so a routine awaiting a failed load continues instead of waiting forever.
        // Nothing is queued, so completed is not raised.
        op->done_ = true;
        return op;
    }
    pendingList().push_back({true, buildIndex, "", mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> Scenes::loadAsync(const std::string& name, LoadMode mode) {
    int index = buildIndexOf(name);
    if (index < 0) {
        // Called only to log the error; index is -1 here, so it cannot succeed.
        resolve(index, name);
        auto op = std::make_shared<AsyncOperation>();
        op->done_ = true;
        return op;
    }
    return loadAsync(index, mode);
}

std::shared_ptr<AsyncOperation> Scenes::unloadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->startFrame_ = Time::frameCount();
    // Nothing is checked yet: whether the scene is loaded is decided when the request is applied.
    // The mode is not read for unloads.
    pendingList().push_back({false, buildIndex, "", LoadMode::Additive, op});
    return op;
}

std::shared_ptr<AsyncOperation> Scenes::unloadAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->startFrame_ = Time::frameCount();
    pendingList().push_back({false, -1, name, LoadMode::Additive, op});
    return op;
}

void Scenes::loadNow(int buildIndex, LoadMode mode) {
    if (!resolve(buildIndex, "")) return;
    doLoad(buildIndex, mode);
}

void Scenes::doUnload(Scene* scene) {
    auto& list = loadedScenes();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == scene; });
    // The persistent scene is not in this list, so it cannot be unloaded this way.
    if (it == list.end()) return;
    // Objects go first (their onDisable/onDestroy may still look the scene up), then the scene.
    while (!scene->roots_.empty()) World::get().destroyNow(*scene->roots_.back());
    // Taking ownership out of the list keeps the scene alive until this function returns, so
    // sceneUnloaded handlers can still read its name and index.
    std::unique_ptr<Scene> owned = std::move(*it);
    list.erase(it);
    owned->loaded_ = false;
    // The longest-loaded remaining scene takes over as active, or none if the list is empty.
    if (activeScene() == scene) activeScene() = list.empty() ? nullptr : list.front().get();
    sceneUnloaded.invoke(*owned);
}

void Scenes::doLoad(int index, LoadMode mode) {
    if (mode == LoadMode::Single) {
        while (!loadedScenes().empty()) doUnload(loadedScenes().back().get());
    }
    const BuildEntry& entry = buildList()[static_cast<std::size_t>(index)];
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Scene> owned(new Scene(index, entry.name));
    Scene* scene = owned.get();
    // Listed and marked loaded before the builder runs, so code called from the builder can
    // already find the scene by name or index.
    loadedScenes().push_back(std::move(owned));
    scene->loaded_ = true;
    // An additive load leaves the current active scene alone and takes the role only when there is
    // none.
    if (mode == LoadMode::Single || !activeScene()) activeScene() = scene;

    World& w = World::get();
    Scene* prevTarget = w.buildTarget();
    w.beginBatch();
    w.setBuildTarget(scene);
    SceneBuilder builder = entry.builder;  // the list may change while building
    if (builder) builder(*scene);
    // The previous target returns before the batch ends, so work done by endBatch no longer has
    // this scene as its target.
    w.setBuildTarget(prevTarget);
    w.endBatch();
    sceneLoaded.invoke(*scene, mode);
}

void Scenes::applyPending() {
    auto& list = pendingList();
    std::vector<Pending> now;
    std::vector<Pending> later;
    // Emptying the shared list first lets handlers and builders queue new requests without
    // disturbing the loop below.
    now.swap(list);
    const long frame = Time::frameCount();
    for (auto& p : now) {
        // A load asked for on frame 10 meets 10 >= 10 at that frame's end and is held back; at the
        // end of frame 11 it runs. Unloads are not held back and can complete in the frame that
        // asked.
        if (p.load && p.op && p.op->startFrame_ >= frame) {
            // An asynchronous load completes on a later frame than the one that asked for it.
            p.op->progress_ = 0.9f;
            later.push_back(std::move(p));
            continue;
        }
        if (p.load) {
            doLoad(p.index, p.mode);
        } else {
            // If several loaded scenes share the name or index, the one loaded first is unloaded.
            Scene* s = p.name.empty() ? byBuildIndex(p.index) : byName(p.name);
            if (s) doUnload(s);
            else Log::warning("Scene to unload is not loaded: " + (p.name.empty() ? std::to_string(p.index) : p.name));
        }
        // Runs even when the scene to unload was not found, so waiters are always released. done_
        // is set before the event, so handlers see a finished operation.
        if (p.op) {
            p.op->progress_ = 1.0f;
            p.op->done_ = true;
            p.op->completed.invoke(*p.op);
        }
    }
    // Requests made while applying (by onCreate of a new scene) wait for the next frame end.
    for (auto& p : list) later.push_back(std::move(p));
    // Held-back loads come first and new requests after them, which preserves the order of asking.
    list.swap(later);
}

void Scenes::unloadAll() {
    // Cleared first so that no queued load outlives the shutdown; operations dropped here are not
    // marked done.
    pendingList().clear();
    while (!loadedScenes().empty()) doUnload(loadedScenes().back().get());
    // Emptied after all other scenes, so their objects can still use the persistent ones while
    // being destroyed. The scene itself stays.
    Scene& keep = persistent();
    while (!keep.roots_.empty()) World::get().destroyNow(*keep.roots_.back());
}

Scene* Scenes::active() { return activeScene(); }

bool Scenes::setActive(Scene* scene) {
    if (!scene || !scene->loaded_) return false;
    activeScene() = scene;
    return true;
}

// A separate list in load order, so it stays iterable if scenes load or unload meanwhile, though
// pointers to unloaded scenes then dangle.
std::vector<Scene*> Scenes::loaded() {
    std::vector<Scene*> out;
    for (const auto& s : loadedScenes()) out.push_back(s.get());
    return out;
}

int Scenes::loadedCount() { return static_cast<int>(loadedScenes().size()); }

Scene* Scenes::byName(const std::string& name) {
    for (const auto& s : loadedScenes())
        if (s->name_ == name) return s.get();
    return nullptr;
}

Scene* Scenes::byBuildIndex(int index) {
    for (const auto& s : loadedScenes())
        if (s->buildIndex_ == index) return s.get();
    return nullptr;
}

Scene& Scenes::persistent() {
    // Created on first use and never deleted, so it is not torn down with the other statics at
    // exit. Being outside loadedScenes, it is untouched by single loads.
    static Scene* keep = [] {
        Scene* s = new Scene(-1, "DontDestroyOnLoad");
        s->loaded_ = true;
        return s;
    }();
    return *keep;
}

}  // namespace engine
