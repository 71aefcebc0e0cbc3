/*
 * Keeps one list of GL functions and expands it wherever something is needed for each of them:
 * here into the members of a pointer table, in load() into the lookups that fill it. load() needs
 * a current context and an empty `missing`, because any text left in that string counts as a
 * failure. It fills a fresh table and publishes it only when complete, so a failed load leaves the
 * earlier table as it was. Drawing code then reads the shared table through api().
 */
#pragma once
// The OpenGL 3.3 core entry points the player uses, loaded through SDL once a context exists.
// Call as gl::api().Clear(...).
#include <GL/glcorearb.h>

#include <string>

namespace engine::gl {

// Each entry pairs a pointer type from glcorearb.h with the function's name without its "gl"
// prefix; load() puts the prefix back, so X(PFNGLCLEARPROC, Clear) looks up "glClear". The
// spelling must match the GL name exactly. The type must belong to that function too: the address
// is copied in as raw bytes, so the compiler cannot notice a mismatch. Adding an entry makes the
// function mandatory, since load() fails, and with it the opening of the window, when a driver
// does not provide it.
#define STUNT_GL_FUNCTIONS(X)                                                                                  \
    X(PFNGLCLEARPROC, Clear) X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARDEPTHPROC, ClearDepth)           \
    X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLSCISSORPROC, Scissor) X(PFNGLENABLEPROC, Enable)                  \
    X(PFNGLDISABLEPROC, Disable) X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLCULLFACEPROC, CullFace)         \
    X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError)         \
    X(PFNGLGETINTEGERVPROC, GetIntegerv) X(PFNGLREADPIXELSPROC, ReadPixels) X(PFNGLPIXELSTOREIPROC, PixelStorei) \
    X(PFNGLREADBUFFERPROC, ReadBuffer) X(PFNGLFINISHPROC, Finish)                                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLGENBUFFERSPROC, GenBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLBUFFERSUBDATAPROC, BufferSubData) \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor) \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                             \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLCREATEPROGRAMPROC, CreateProgram)                   \
    X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLLINKPROGRAMPROC, LinkProgram)                               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                   \
    X(PFNGLDELETESHADERPROC, DeleteShader) X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLUNIFORM1IPROC, Uniform1i)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FPROC, Uniform3f)         \
    X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                           \
    X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D) \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLDELETETEXTURESPROC, DeleteTextures)                       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)            \
    X(PFNGLDRAWARRAYSPROC, DrawArrays) X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)             \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage) \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)

// A plain table of pointers, which load() can build aside and copy over the shared one in a single
// assignment.
struct Api {
// Turns the entry for Clear into `PFNGLCLEARPROC Clear = nullptr;`. The null default means that a
// call made before a successful load() goes through a null pointer.
#define STUNT_GL_MEMBER(type, name) type name = nullptr;
    STUNT_GL_FUNCTIONS(STUNT_GL_MEMBER)
#undef STUNT_GL_MEMBER
};

// Returns the same table object each time, so a reference to it may be kept; a later successful
// load() replaces the pointers behind it.
const Api& api();
// Resolves every entry point of the current context; false (with `missing` naming the first
// absent one) when the driver lacks one.
bool load(std::string& missing);
// Byte offsets into a bound buffer are passed as pointers.
inline const void* offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace engine::gl
