/*
 * Compiles a vertex and a fragment shader, links them into one GL program and looks up its
 * uniforms by name. The id is stored only after a successful link, so an object whose first
 * build() fails stays not ready. A GL context must be current for the calls made here.
 */
#include "engine/window/shader_program.h"

#include <vector>

#include "engine/io/log.h"

namespace engine::gl {

namespace {

GLuint compile(const std::string& name, GLenum kind, const char* source) {
    const Api& g = api();
    GLuint s = g.CreateShader(kind);
    g.ShaderSource(s, 1, &source, nullptr);
    g.CompileShader(s);
    GLint ok = 0;
    g.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    g.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // Holds at least one zero byte, so the log line still ends properly when the driver reports an
    // empty message.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    g.GetShaderInfoLog(s, length, nullptr, text.data());
    Log::error("Shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " failed to compile: " + text.data());
    g.DeleteShader(s);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_ && api().DeleteProgram) api().DeleteProgram(id_);
}

bool ShaderProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    const Api& g = api();
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    // Skipped once the vertex stage has failed, so that one error is logged alone.
    GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) g.DeleteShader(vs);
        return false;
    }
    GLuint p = g.CreateProgram();
    g.AttachShader(p, vs);
    g.AttachShader(p, fs);
    g.LinkProgram(p);
    // GL only flags an attached shader for deletion; it goes away together with the program, on
    // the failure path too.
    g.DeleteShader(vs);
    g.DeleteShader(fs);
    GLint ok = 0;
    g.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[1024] = {};
        g.GetProgramInfoLog(p, sizeof text, nullptr, text);
        Log::error("Shader " + name + " failed to link: " + text);
        g.DeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

void ShaderProgram::use() const { api().UseProgram(id_); }

GLint ShaderProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = api().GetUniformLocation(id_, name);
    // A location of -1 is cached as well, so a uniform the linker dropped is asked for once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine::gl
