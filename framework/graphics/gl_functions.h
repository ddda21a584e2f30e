/*
 * Declares the constants and the table of function pointers through which the renderer reaches
 * OpenGL. LoadGLFunctions must succeed before a call is made through gGL, since the pointers start
 * out null. The framebuffer entries can stay null even after a successful load, so
 * framebufferObjects has to be consulted before they are used.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace Tavo
{

// OpenGL ES 2.0 enums this renderer uses. Written out here so that no GL header (with its own global
// prototypes) is needed: every entry point is reached through GLFunctions.
enum : unsigned int
{
    // The enum is unscoped with an unsigned int base, so its values pass to the unsigned
    // parameters below without a cast.
    GL_FALSE = 0,
    GL_TRUE = 1,
    GL_LINE_STRIP = 0x0003,
    GL_TRIANGLES = 0x0004,
    // A strip or fan of n vertices makes n - 2 triangles. A strip reuses the last two vertices, a
    // fan the first and the latest.
    GL_TRIANGLE_STRIP = 0x0005,
    GL_TRIANGLE_FAN = 0x0006,
    GL_ONE = 1,
    GL_SRC_ALPHA = 0x0302,
    // Together with GL_SRC_ALPHA this gives source * alpha + destination * (1 - alpha); with
    // GL_ONE as destination factor the source is added on top instead.
    GL_ONE_MINUS_SRC_ALPHA = 0x0303,
    GL_CULL_FACE = 0x0B44,
    GL_DEPTH_TEST = 0x0B71,
    GL_DITHER = 0x0BD0,
    GL_BLEND = 0x0BE2,
    GL_PACK_ALIGNMENT = 0x0D05,
    GL_MAX_TEXTURE_SIZE = 0x0D33,
    GL_TEXTURE_2D = 0x0DE1,
    GL_UNSIGNED_BYTE = 0x1401,
    GL_FLOAT = 0x1406,
    GL_RGB = 0x1907,
    GL_RGBA = 0x1908,
    GL_VERSION = 0x1F02,
    GL_EXTENSIONS = 0x1F03,
    GL_NEAREST = 0x2600,
    GL_LINEAR = 0x2601,
    GL_TEXTURE_MAG_FILTER = 0x2800,
    GL_TEXTURE_MIN_FILTER = 0x2801,
    GL_TEXTURE_WRAP_S = 0x2802,
    GL_TEXTURE_WRAP_T = 0x2803,
    // ES 2.0 samples a texture whose sides are not powers of two only with GL_CLAMP_TO_EDGE, not
    // with this mode.
    GL_REPEAT = 0x2901,
    GL_COLOR_BUFFER_BIT = 0x4000,
    // One 16-bit value per pixel, red in the top four bits and alpha in the lowest four.
    GL_UNSIGNED_SHORT_4_4_4_4 = 0x8033,
    GL_CLAMP_TO_EDGE = 0x812F,
    // Red takes the top five bits, green six, blue the lowest five; there is no alpha.
    GL_UNSIGNED_SHORT_5_6_5 = 0x8363,
    GL_TEXTURE0 = 0x84C0,
    GL_ARRAY_BUFFER = 0x8892,
    GL_DYNAMIC_DRAW = 0x88E8,
    GL_FRAGMENT_SHADER = 0x8B30,
    GL_VERTEX_SHADER = 0x8B31,
    GL_COMPILE_STATUS = 0x8B81,
    GL_LINK_STATUS = 0x8B82,
    // The length GL reports includes the terminating zero.
    GL_INFO_LOG_LENGTH = 0x8B84,
    GL_FRAMEBUFFER_COMPLETE = 0x8CD5,
    GL_COLOR_ATTACHMENT0 = 0x8CE0,
    GL_FRAMEBUFFER = 0x8D40,
    // A desktop capability that core ES 2.0 does not define, so enabling it there raises a GL
    // error.
    GL_FRAMEBUFFER_SRGB = 0x8DB9,
};

// The entry points, looked up at run time. Tests install a recording table through the same loader
// seam, so the exact calls can be checked without a display.
struct GLFunctions
{
    void (*ActiveTexture)(unsigned int texture) = nullptr;
    void (*AttachShader)(unsigned int program, unsigned int shader) = nullptr;
    // Takes effect at the next LinkProgram, so it has to be called before linking.
    void (*BindAttribLocation)(unsigned int program, unsigned int index, const char* name) = nullptr;
    void (*BindBuffer)(unsigned int target, unsigned int buffer) = nullptr;
    void (*BindFramebuffer)(unsigned int target, unsigned int framebuffer) = nullptr;
    void (*BindTexture)(unsigned int target, unsigned int texture) = nullptr;
    void (*BlendFunc)(unsigned int source, unsigned int destination) = nullptr;
    // Replaces the whole store of the bound buffer; the data is copied before the call returns, so
    // the caller's array may change afterwards.
    void (*BufferData)(unsigned int target, ptrdiff_t size, const void* data, unsigned int usage) = nullptr;
    unsigned int (*CheckFramebufferStatus)(unsigned int target) = nullptr;
    void (*Clear)(unsigned int mask) = nullptr;
    void (*ClearColor)(float red, float green, float blue, float alpha) = nullptr;
    void (*CompileShader)(unsigned int shader) = nullptr;
    unsigned int (*CreateProgram)() = nullptr;
    unsigned int (*CreateShader)(unsigned int type) = nullptr;
    void (*DeleteBuffers)(int count, const unsigned int* buffers) = nullptr;
    void (*DeleteFramebuffers)(int count, const unsigned int* framebuffers) = nullptr;
    void (*DeleteProgram)(unsigned int program) = nullptr;
    // A shader still attached to a program is only marked, and goes away once it is detached or
    // the program is deleted.
    void (*DeleteShader)(unsigned int shader) = nullptr;
    void (*DeleteTextures)(int count, const unsigned int* textures) = nullptr;
    void (*Disable)(unsigned int capability) = nullptr;
    void (*DrawArrays)(unsigned int mode, int first, int count) = nullptr;
    void (*Enable)(unsigned int capability) = nullptr;
    void (*EnableVertexAttribArray)(unsigned int index) = nullptr;
    void (*FramebufferTexture2D)(unsigned int target, unsigned int attachment, unsigned int textarget,
                                 unsigned int texture, int level) = nullptr;
    void (*GenBuffers)(int count, unsigned int* buffers) = nullptr;
    void (*GenFramebuffers)(int count, unsigned int* framebuffers) = nullptr;
    void (*GenTextures)(int count, unsigned int* textures) = nullptr;
    // Returns one recorded error and clears it, so a stale error can show up at a later, unrelated
    // check.
    unsigned int (*GetError)() = nullptr;
    void (*GetIntegerv)(unsigned int name, int* data) = nullptr;
    void (*GetProgramInfoLog)(unsigned int program, int bufSize, int* length, char* infoLog) = nullptr;
    void (*GetProgramiv)(unsigned int program, unsigned int name, int* params) = nullptr;
    void (*GetShaderInfoLog)(unsigned int shader, int bufSize, int* length, char* infoLog) = nullptr;
    void (*GetShaderiv)(unsigned int shader, unsigned int name, int* params) = nullptr;
    const unsigned char* (*GetString)(unsigned int name) = nullptr;
    // Gives -1 for a name the linked program does not use; the Uniform calls silently ignore that
    // location.
    int (*GetUniformLocation)(unsigned int program, const char* name) = nullptr;
    void (*LinkProgram)(unsigned int program) = nullptr;
    // Waits for earlier drawing to finish, and delivers the bottom row first.
    void (*ReadPixels)(int x, int y, int width, int height, unsigned int format, unsigned int type,
                       void* pixels) = nullptr;
    void (*ShaderSource)(unsigned int shader, int count, const char* const* strings, const int* lengths) = nullptr;
    // In ES 2.0 internalFormat must equal format.
    void (*TexImage2D)(unsigned int target, int level, int internalFormat, int width, int height, int border,
                       unsigned int format, unsigned int type, const void* pixels) = nullptr;
    void (*TexParameteri)(unsigned int target, unsigned int name, int param) = nullptr;
    void (*TexSubImage2D)(unsigned int target, int level, int xoffset, int yoffset, int width, int height,
                          unsigned int format, unsigned int type, const void* pixels) = nullptr;
    // The Uniform calls write to the program in use, so UseProgram comes first, and each program
    // keeps its own values.
    void (*Uniform1i)(int location, int value) = nullptr;
    void (*Uniform4fv)(int location, int count, const float* value) = nullptr;
    // The matrix is read column by column; ES 2.0 accepts only GL_FALSE for transpose.
    void (*UniformMatrix4fv)(int location, int count, unsigned char transpose, const float* value) = nullptr;
    void (*UseProgram)(unsigned int program) = nullptr;
    // While an array buffer is bound, pointer is a byte offset into that buffer and not an
    // address.
    void (*VertexAttribPointer)(unsigned int index, int size, unsigned int type, unsigned char normalized,
                                int stride, const void* pointer) = nullptr;
    void (*Viewport)(int x, int y, int width, int height) = nullptr;

    // Set only after each required lookup succeeded; the optional framebuffer entries do not
    // affect it.
    bool loaded = false;
    // Set by GLInterface::Init: ES 2.0 has them; a desktop 2.1 context only with the extension.
    bool framebufferObjects = false;
};

using GLProcAddress = void (*)();
using GLProcLoader = GLProcAddress (*)(const char* name);

// The process-wide table every GL call goes through.
extern GLFunctions gGL;

// Fills gGL through the loader; false (table cleared) when any entry point is missing.
bool LoadGLFunctions(GLProcLoader loader);

// Parses a GL_VERSION string ("OpenGL ES 3.2 Mesa ...", "2.1 Mesa ...") into major and minor.
bool ParseGLVersion(const char* text, int& major, int& minor);

} // namespace Tavo
