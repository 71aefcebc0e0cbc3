#pragma once
// The enabled components of one kind, in enabling order, so renderers enumerate them without
// walking the scene graph.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class RenderRegistry {
public:
    static const std::vector<T*>& all() { return items(); }
    static void add(T* item) { items().push_back(item); }
    static void remove(T* item) {
        auto& v = items();
        if (auto it = std::find(v.begin(), v.end(), item); it != v.end()) v.erase(it);
    }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
