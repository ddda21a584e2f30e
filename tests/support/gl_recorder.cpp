/*
 * Fakes the OpenGL entry points for tests: apart from the info-log query, the fakes log their
 * calls and answer with what the active recorder is set to report. Loader hands out captureless
 * functions, which cannot carry an object, so they reach the recorder through the file-wide
 * gActive pointer. The constructor sets that pointer; the destructor clears it and empties the
 * function table Tavo::gGL. A test therefore keeps its recorder alive while code draws, then reads
 * the log.
 */
#include "tests/support/gl_recorder.h"

#include <cstring>
#include <initializer_list>
#include <memory>

#include "framework/app/tavo_app_base.h"
#include "framework/graphics/gl_image.h"

namespace TestSupport
{

namespace
{

// The recorder made last, or null, without ownership. Destroying that recorder leaves null here,
// even when an older one still exists.
GLRecorder* gActive = nullptr;

// Doubles hold 32-bit integers and floats exactly, so tests may compare arguments with ==. Without
// an active recorder the call is dropped.
void Record(const char* name, std::initializer_list<double> args)
{
    if (gActive != nullptr)
        gActive->calls.push_back(GLRecorder::Call{name, std::vector<double>(args), {}});
}

// Assumes four bytes per texel for GL_UNSIGNED_BYTE, two for other types, and no row padding: 8 by
// 4 texels give 128 or 64 bytes.
size_t TexelBytes(unsigned int type, int width, int height)
{
    size_t perTexel = type == Tavo::GL_UNSIGNED_BYTE ? 4 : 2;
    return perTexel * size_t(width) * size_t(height);
}

// The cast erases the signature, so the compiler cannot check that a lambda below matches the type
// through which the table calls it.
template <typename F>
Tavo::GLProcAddress Address(F function)
{
    return reinterpret_cast<Tavo::GLProcAddress>(function);
}

} // namespace

GLRecorder::GLRecorder()
{
    gActive = this;
}

GLRecorder::~GLRecorder()
{
    // A newer recorder may have taken over, and its pointer must survive this one's end.
    if (gActive == this)
        gActive = nullptr;
    Tavo::gGL = Tavo::GLFunctions{};
}

int GLRecorder::Count(const std::string& name) const
{
    int n = 0;
    for (const Call& call : calls)
        n += call.name == name ? 1 : 0;
    return n;
}

// Returns copies in call order, so the result stays valid after Clear or further calls.
std::vector<GLRecorder::Call> GLRecorder::Named(const std::string& name) const
{
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.name == name)
            found.push_back(call);
    return found;
}

// Compares name, which must not be null, with each supported entry point in turn. Several fakes
// drop arguments, so check the branch before relying on an argument's position.
Tavo::GLProcAddress GLRecorder::Loader(const char* name)
{
    using namespace Tavo;
    std::string n = name;
    if (n == "glActiveTexture")
        return Address(+[](unsigned int t) { Record("glActiveTexture", {double(t)}); });
    if (n == "glAttachShader")
        return Address(+[](unsigned int p, unsigned int s) { Record("glAttachShader", {double(p), double(s)}); });
    if (n == "glBindAttribLocation")
        return Address(+[](unsigned int p, unsigned int i, const char*) {
            Record("glBindAttribLocation", {double(p), double(i)});
        });
    if (n == "glBindBuffer")
        return Address(+[](unsigned int t, unsigned int b) { Record("glBindBuffer", {double(t), double(b)}); });
    if (n == "glBindFramebuffer")
        return Address(+[](unsigned int t, unsigned int f) { Record("glBindFramebuffer", {double(t), double(f)}); });
    if (n == "glBindTexture")
        return Address(+[](unsigned int t, unsigned int x) { Record("glBindTexture", {double(t), double(x)}); });
    if (n == "glBlendFunc")
        return Address(+[](unsigned int s, unsigned int d) { Record("glBlendFunc", {double(s), double(d)}); });
    if (n == "glBufferData")
        return Address(+[](unsigned int t, ptrdiff_t size, const void*, unsigned int u) {
            Record("glBufferData", {double(t), double(size), double(u)});
        });
    if (n == "glCheckFramebufferStatus")
        return Address(+[](unsigned int t) -> unsigned int {
            Record("glCheckFramebufferStatus", {double(t)});
            return GL_FRAMEBUFFER_COMPLETE;
        });
    if (n == "glClear")
        return Address(+[](unsigned int m) { Record("glClear", {double(m)}); });
    if (n == "glClearColor")
        return Address(+[](float r, float g, float b, float a) { Record("glClearColor", {r, g, b, a}); });
    if (n == "glCompileShader")
        return Address(+[](unsigned int s) { Record("glCompileShader", {double(s)}); });
    if (n == "glCreateProgram")
        return Address(+[]() -> unsigned int {
            Record("glCreateProgram", {});
            // One counter serves programs, shaders, buffers, framebuffers and textures: a shader,
            // a program and a texture made in that order on a new recorder get 1, 2 and 3. It
            // starts at 1 because GL keeps 0 for no object, and Clear does not restart it.
            return gActive != nullptr ? gActive->nextName++ : 1;
        });
    if (n == "glCreateShader")
        return Address(+[](unsigned int type) -> unsigned int {
            Record("glCreateShader", {double(type)});
            return gActive != nullptr ? gActive->nextName++ : 1;
        });
    // The delete fakes for buffers, framebuffers and textures log the count and just the first
    // name: deleting 5 and 6 logs 2 and 5. The array needs at least one name, whatever the count.
    if (n == "glDeleteBuffers")
        return Address(+[](int c, const unsigned int* b) { Record("glDeleteBuffers", {double(c), double(b[0])}); });
    if (n == "glDeleteFramebuffers")
        return Address(
            +[](int c, const unsigned int* f) { Record("glDeleteFramebuffers", {double(c), double(f[0])}); });
    if (n == "glDeleteProgram")
        return Address(+[](unsigned int p) { Record("glDeleteProgram", {double(p)}); });
    if (n == "glDeleteShader")
        return Address(+[](unsigned int s) { Record("glDeleteShader", {double(s)}); });
    if (n == "glDeleteTextures")
        return Address(+[](int c, const unsigned int* t) { Record("glDeleteTextures", {double(c), double(t[0])}); });
    if (n == "glDisable")
        return Address(+[](unsigned int c) { Record("glDisable", {double(c)}); });
    if (n == "glDrawArrays")
        return Address(+[](unsigned int m, int f, int c) { Record("glDrawArrays", {double(m), double(f), double(c)}); });
    if (n == "glEnable")
        return Address(+[](unsigned int c) { Record("glEnable", {double(c)}); });
    if (n == "glEnableVertexAttribArray")
        return Address(+[](unsigned int i) { Record("glEnableVertexAttribArray", {double(i)}); });
    if (n == "glFramebufferTexture2D")
        return Address(+[](unsigned int, unsigned int, unsigned int, unsigned int t, int) {
            Record("glFramebufferTexture2D", {double(t)});
        });
    if (n == "glGenBuffers")
        return Address(+[](int c, unsigned int* b) {
            for (int i = 0; i < c; ++i)
                b[i] = gActive != nullptr ? gActive->nextName++ : 1;
            Record("glGenBuffers", {double(c)});
        });
    if (n == "glGenFramebuffers")
        return Address(+[](int c, unsigned int* f) {
            for (int i = 0; i < c; ++i)
                f[i] = gActive != nullptr ? gActive->nextName++ : 1;
            Record("glGenFramebuffers", {double(c)});
        });
    if (n == "glGenTextures")
        return Address(+[](int c, unsigned int* t) {
            for (int i = 0; i < c; ++i)
                t[i] = gActive != nullptr ? gActive->nextName++ : 1;
            // Logged after the loop, because t[0] holds the new name only then.
            Record("glGenTextures", {double(c), double(t[0])});
        });
    if (n == "glGetError")
        return Address(+[]() -> unsigned int {
            Record("glGetError", {});
            // Zero is GL_NO_ERROR, so a loop that drains errors ends at once.
            return 0;
        });
    if (n == "glGetIntegerv")
        return Address(+[](unsigned int what, int* out) {
            Record("glGetIntegerv", {double(what)});
            *out = (what == GL_MAX_TEXTURE_SIZE && gActive != nullptr) ? gActive->maxTextureSize : 0;
        });
    if (n == "glGetProgramInfoLog" || n == "glGetShaderInfoLog")
        return Address(+[](unsigned int, int size, int* length, char* log) {
            const char text[] = "recorded failure";
            // With size 8, n is 7 and the caller gets "recorde" plus a terminator; with size 1,
            // just the terminator. With size 0, n is -1, log stays untouched and the reported
            // length is 0.
            int n = std::min(size - 1, int(sizeof text) - 1);
            if (n > 0)
                std::memcpy(log, text, size_t(n));
            if (size > 0)
                log[std::max(n, 0)] = 0;
            if (length != nullptr)
                *length = std::max(n, 0);
        });
    if (n == "glGetProgramiv")
        return Address(+[](unsigned int p, unsigned int what, int* out) {
            // Queries other than the link status answer 17, the size of "recorded failure" with
            // its terminator, so a log buffer of that size holds the whole text.
            Record("glGetProgramiv", {double(p), double(what)});
            *out = what == GL_LINK_STATUS ? (gActive == nullptr || gActive->linkSucceeds ? 1 : 0) : 17;
        });
    if (n == "glGetShaderiv")
        return Address(+[](unsigned int s, unsigned int what, int* out) {
            // The flag is read at this query, not at glCompileShader, so a test must set it before
            // the status is asked for.
            Record("glGetShaderiv", {double(s), double(what)});
            *out = what == GL_COMPILE_STATUS ? (gActive == nullptr || gActive->compileSucceeds ? 1 : 0) : 17;
        });
    if (n == "glGetString")
        return Address(+[](unsigned int what) -> const unsigned char* {
            Record("glGetString", {double(what)});
            if (gActive == nullptr)
                return nullptr;
            // The pointer refers to the recorder's own string and goes stale when that string
            // changes or the recorder ends.
            const std::string& text = what == GL_VERSION ? gActive->version : gActive->extensions;
            return reinterpret_cast<const unsigned char*>(text.c_str());
        });
    if (n == "glGetUniformLocation")
        return Address(+[](unsigned int, const char* uniform) -> int {
            Record("glGetUniformLocation", {});
            static const char* const kNames[] = {"u_viewProj", "u_texture", "u_useTexture",
                                                 "u_uvBounds", "u_clampUvEnabled", "u_mixedBlend"};
            // A known uniform gets 10 plus its index, so u_viewProj is 10 and u_mixedBlend 15, and
            // a test can tell which uniform a logged glUniform call sets. The bound must follow
            // the size of kNames.
            for (int i = 0; i < 6; ++i)
                if (std::strcmp(uniform, kNames[i]) == 0)
                    return 10 + i;
            return -1;
        });
    if (n == "glLinkProgram")
        return Address(+[](unsigned int p) { Record("glLinkProgram", {double(p)}); });
    if (n == "glReadPixels")
        return Address(+[](int x, int y, int w, int h, unsigned int, unsigned int, void*) {
            Record("glReadPixels", {double(x), double(y), double(w), double(h)});
        });
    if (n == "glShaderSource")
        return Address(+[](unsigned int s, int c, const char* const*, const int*) {
            Record("glShaderSource", {double(s), double(c)});
        });
    if (n == "glTexImage2D")
        return Address(+[](unsigned int, int, int internal, int w, int h, int, unsigned int format, unsigned int type,
                           const void* pixels) {
            // Must come before the copy below, which attaches the texels to the newest entry.
            Record("glTexImage2D", {double(internal), double(w), double(h), double(format), double(type)});
            if (gActive != nullptr && pixels != nullptr)
            {
                const auto* bytes = static_cast<const unsigned char*>(pixels);
                // Copied because the caller may free its texels after the upload. A null pointer
                // leaves data empty.
                gActive->calls.back().data.assign(bytes, bytes + TexelBytes(type, w, h));
            }
        });
    if (n == "glTexParameteri")
        return Address(+[](unsigned int t, unsigned int what, int value) {
            Record("glTexParameteri", {double(t), double(what), double(value)});
        });
    if (n == "glTexSubImage2D")
        return Address(+[](unsigned int, int, int, int, int w, int h, unsigned int format, unsigned int type,
                           const void* pixels) {
            // The destination offsets are not logged, so width and height are args 0 and 1 here,
            // against 1 and 2 for glTexImage2D.
            Record("glTexSubImage2D", {double(w), double(h), double(format), double(type)});
            if (gActive != nullptr && pixels != nullptr)
            {
                const auto* bytes = static_cast<const unsigned char*>(pixels);
                gActive->calls.back().data.assign(bytes, bytes + TexelBytes(type, w, h));
            }
        });
    if (n == "glUniform1i")
        return Address(+[](int l, int v) { Record("glUniform1i", {double(l), double(v)}); });
    if (n == "glUniform4fv")
        return Address(+[](int l, int, const float* v) { Record("glUniform4fv", {double(l), v[0], v[1], v[2], v[3]}); });
    if (n == "glUniformMatrix4fv")
        return Address(+[](int l, int, unsigned char, const float* m) {
            // In column-major order these are the diagonal plus the x and y translation, m[12] and
            // m[13], which land at args 4 and 5.
            Record("glUniformMatrix4fv", {double(l), m[0], m[5], m[10], m[12], m[13], m[15]});
        });
    if (n == "glUseProgram")
        return Address(+[](unsigned int p) { Record("glUseProgram", {double(p)}); });
    if (n == "glVertexAttribPointer")
        return Address(+[](unsigned int i, int size, unsigned int type, unsigned char norm, int stride,
                           const void* offset) {
            // With a vertex buffer bound, offset is a byte position in it, so it is logged as a
            // number.
            Record("glVertexAttribPointer", {double(i), double(size), double(type), double(norm), double(stride),
                                             double(reinterpret_cast<uintptr_t>(offset))});
        });
    if (n == "glViewport")
        return Address(+[](int x, int y, int w, int h) { Record("glViewport", {double(x), double(y), double(w), double(h)}); });
    return nullptr;
}

} // namespace TestSupport
