#include "engine/window/gl_api.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine::gl {

namespace {
Api loaded;

template <class F>
bool resolve(F& slot, const char* name) {
    void* address = SDL_GL_GetProcAddress(name);
    // Object and function pointers share a representation on every platform SDL supports.
    std::memcpy(&slot, &address, sizeof slot);
    return address != nullptr;
}
}  // namespace

const Api& api() { return loaded; }

bool load(std::string& missing) {
    Api fresh;
#define STUNT_GL_LOAD(type, name)                               \
    if (!resolve(fresh.name, "gl" #name) && missing.empty()) missing = "gl" #name;
    STUNT_GL_FUNCTIONS(STUNT_GL_LOAD)
#undef STUNT_GL_LOAD
    if (!missing.empty()) return false;
    loaded = fresh;
    return true;
}

}  // namespace engine::gl
