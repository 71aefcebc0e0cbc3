/*
 * Builds a single JSON object from the prefs, the loaded and active scenes, the time values and
 * the sections registered by other code, and can write it to a file. Registered sections come
 * last, in the order they were first added. Their callbacks share one writer and run right after
 * their key is written, so a callback that emits nothing or two values would break the document.
 */
#include "engine/core/state_dump.h"

#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/files.h"
#include "engine/io/log.h"
#include "engine/io/prefs.h"

namespace engine {

namespace {
// Constructed on first use, so a section can be added even during static initialization.
std::vector<std::pair<std::string, std::function<void(JsonWriter&)>>>& sections() {
    static std::vector<std::pair<std::string, std::function<void(JsonWriter&)>>> list;
    return list;
}

void writeScene(JsonWriter& w, const Scene* s) {
    // With no active scene the key is still present, holding null.
    if (!s) {
        w.null();
        return;
    }
    w.beginObject().key("index").value(s->buildIndex()).key("name").value(s->name()).endObject();
}
}  // namespace

void StateDump::addSection(const std::string& name, std::function<void(JsonWriter&)> write) {
    // A repeated name replaces the callback in place, keeping its position and preventing a
    // duplicate section key.
    for (auto& [n, f] : sections())
        if (n == name) {
            f = std::move(write);
            return;
        }
    sections().emplace_back(name, std::move(write));
}

std::string StateDump::toJson() {
    JsonWriter w;
    w.beginObject();
    w.key("prefs").beginObject();
    for (const auto& e : Prefs::all()) {
        w.key(e.key);
        switch (e.type) {
            case Prefs::Type::Int: w.value(e.intValue); break;
            case Prefs::Type::Float: w.value(e.floatValue); break;
            case Prefs::Type::String: w.value(e.stringValue); break;
        }
    }
    w.endObject();
    w.key("scenes").beginArray();
    for (Scene* s : Scenes::loaded()) writeScene(w, s);
    w.endArray();
    w.key("active_scene");
    writeScene(w, Scenes::active());
    w.key("time").beginObject();
    w.key("time").value(Time::time());
    w.key("unscaled_time").value(Time::unscaledTime());
    w.key("frame_count").value(Time::frameCount());
    w.endObject();
    for (auto& [name, write] : sections()) {
        w.key(name);
        write(w);
    }
    w.endObject();
    return w.str() + "\n";
}

bool StateDump::writeFile(const std::string& path) {
    bool ok = Files::writeAllText(path, toJson());
    if (!ok) Log::error("Could not write the state dump to " + path);
    return ok;
}

}  // namespace engine
