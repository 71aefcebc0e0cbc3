#pragma once
// A linked GLSL program with cached uniform locations.
#include <string>
#include <unordered_map>

#include "engine/window/gl_api.h"

namespace engine::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // Compiles and links; on failure logs the driver's message under `name` and returns false.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool ready() const { return id_ != 0; }
    void use() const;
    GLint uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gl
