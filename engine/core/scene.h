#pragma once
// Scenes and the build list. Each scene of the build list is made by a registered builder function
// that authors its objects. Loads and unloads asked for during a frame take effect at the end of
// that frame; asynchronous ones complete on a later frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class SceneObject;
class Transform;
namespace detail { class World; }

enum class LoadMode { Single, Additive };

class Scene {
public:
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<SceneObject*> rootObjects() const;
    // A new root object of this scene.
    SceneObject* createObject(std::string name);
    ~Scene();

private:
    friend class SceneObject;
    friend class Scenes;
    friend class detail::World;
    friend class Transform;
    Scene(int index, std::string name);
    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    MulticastEvent<AsyncOperation&> completed;

private:
    friend class Scenes;
    bool done_ = false;
    float progress_ = 0;
    long startFrame_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class Scenes {
public:
    // Appends a scene to the build list; its index is its position.
    static int addToBuild(std::string name, SceneBuilder builder);
    static int buildCount();
    static int buildIndexOf(const std::string& name);  // -1 when absent
    static std::string nameAtBuildIndex(int index);
    static void clearBuildList();

    static void load(int buildIndex, LoadMode mode = LoadMode::Single);
    static void load(const std::string& name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> loadAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> loadAsync(const std::string& name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<AsyncOperation> unloadAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> unloadAsync(const std::string& name);
    // Loads at once, outside the frame loop (start-up and tests).
    static void loadNow(int buildIndex, LoadMode mode = LoadMode::Single);

    static Scene* active();
    static bool setActive(Scene* scene);
    static std::vector<Scene*> loaded();
    static int loadedCount();
    static Scene* byName(const std::string& name);
    static Scene* byBuildIndex(int index);
    // Where objects marked to survive every load live; not listed among the loaded scenes.
    static Scene& persistent();

    static MulticastEvent<Scene&, LoadMode> sceneLoaded;
    static MulticastEvent<Scene&> sceneUnloaded;

    // Called by the frame loop at the end of every frame.
    static void applyPending();
    static void unloadAll();  // shutdown

private:
    struct Pending;
    static std::vector<Pending>& pendingList();
    static bool resolve(int& index, const std::string& name);
    static void doLoad(int index, LoadMode mode);
    static void doUnload(Scene* scene);
};

}  // namespace engine
