/*
 * Looks up the OpenGL entry points by name and publishes them as one table, and reads version
 * numbers out of GL's version text. Loading fills a local table first and copies it to gGL only
 * when each required function was found. A failed load leaves gGL empty, so its loaded flag and
 * pointers can be tested afterwards.
 */
#include "framework/graphics/gl_functions.h"

#include <cstdio>
#include <cstring>

#include "framework/util/log.h"

namespace Tavo
{

GLFunctions gGL;

namespace
{

// The slot's own type decides the cast, so a signature in GLFunctions must match the real entry
// point; the compiler cannot check it.
template <typename Function>
bool LoadOne(GLProcLoader loader, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(loader(name));
    if (slot == nullptr)
        LogFormatted("OpenGL entry point {} is missing", name);
    return slot != nullptr;
}

// Framebuffer objects are absent from some desktop 2.1 contexts; only read-back needs them.
template <typename Function>
bool LoadOptional(GLProcLoader loader, const char* name, Function& slot)
{
    // The slot may be left null without a log line or a failure, so a caller has to test it before
    // use.
    slot = reinterpret_cast<Function>(loader(name));
    return true;
}

} // namespace

bool LoadGLFunctions(GLProcLoader loader)
{
    GLFunctions table;
    // The &= below does not short-circuit: after one failure the remaining lookups still run, and
    // one load logs each required name that is missing.
    bool ok = true;
    ok &= LoadOne(loader, "glActiveTexture", table.ActiveTexture);
    ok &= LoadOne(loader, "glAttachShader", table.AttachShader);
    ok &= LoadOne(loader, "glBindAttribLocation", table.BindAttribLocation);
    ok &= LoadOne(loader, "glBindBuffer", table.BindBuffer);
    ok &= LoadOptional(loader, "glBindFramebuffer", table.BindFramebuffer);
    ok &= LoadOne(loader, "glBindTexture", table.BindTexture);
    ok &= LoadOne(loader, "glBlendFunc", table.BlendFunc);
    ok &= LoadOne(loader, "glBufferData", table.BufferData);
    ok &= LoadOptional(loader, "glCheckFramebufferStatus", table.CheckFramebufferStatus);
    ok &= LoadOne(loader, "glClear", table.Clear);
    ok &= LoadOne(loader, "glClearColor", table.ClearColor);
    ok &= LoadOne(loader, "glCompileShader", table.CompileShader);
    ok &= LoadOne(loader, "glCreateProgram", table.CreateProgram);
    ok &= LoadOne(loader, "glCreateShader", table.CreateShader);
    ok &= LoadOne(loader, "glDeleteBuffers", table.DeleteBuffers);
    ok &= LoadOptional(loader, "glDeleteFramebuffers", table.DeleteFramebuffers);
    ok &= LoadOne(loader, "glDeleteProgram", table.DeleteProgram);
    ok &= LoadOne(loader, "glDeleteShader", table.DeleteShader);
    ok &= LoadOne(loader, "glDeleteTextures", table.DeleteTextures);
    ok &= LoadOne(loader, "glDisable", table.Disable);
    ok &= LoadOne(loader, "glDrawArrays", table.DrawArrays);
    ok &= LoadOne(loader, "glEnable", table.Enable);
    ok &= LoadOne(loader, "glEnableVertexAttribArray", table.EnableVertexAttribArray);
    ok &= LoadOptional(loader, "glFramebufferTexture2D", table.FramebufferTexture2D);
    ok &= LoadOne(loader, "glGenBuffers", table.GenBuffers);
    ok &= LoadOptional(loader, "glGenFramebuffers", table.GenFramebuffers);
    ok &= LoadOne(loader, "glGenTextures", table.GenTextures);
    ok &= LoadOne(loader, "glGetError", table.GetError);
    ok &= LoadOne(loader, "glGetIntegerv", table.GetIntegerv);
    ok &= LoadOne(loader, "glGetProgramInfoLog", table.GetProgramInfoLog);
    ok &= LoadOne(loader, "glGetProgramiv", table.GetProgramiv);
    ok &= LoadOne(loader, "glGetShaderInfoLog", table.GetShaderInfoLog);
    ok &= LoadOne(loader, "glGetShaderiv", table.GetShaderiv);
    ok &= LoadOne(loader, "glGetString", table.GetString);
    ok &= LoadOne(loader, "glGetUniformLocation", table.GetUniformLocation);
    ok &= LoadOne(loader, "glLinkProgram", table.LinkProgram);
    ok &= LoadOne(loader, "glReadPixels", table.ReadPixels);
    ok &= LoadOne(loader, "glShaderSource", table.ShaderSource);
    ok &= LoadOne(loader, "glTexImage2D", table.TexImage2D);
    ok &= LoadOne(loader, "glTexParameteri", table.TexParameteri);
    ok &= LoadOne(loader, "glTexSubImage2D", table.TexSubImage2D);
    ok &= LoadOne(loader, "glUniform1i", table.Uniform1i);
    ok &= LoadOne(loader, "glUniform4fv", table.Uniform4fv);
    ok &= LoadOne(loader, "glUniformMatrix4fv", table.UniformMatrix4fv);
    ok &= LoadOne(loader, "glUseProgram", table.UseProgram);
    ok &= LoadOne(loader, "glVertexAttribPointer", table.VertexAttribPointer);
    ok &= LoadOne(loader, "glViewport", table.Viewport);
    if (!ok)
    {
        // This also drops a table from an earlier successful load, so no stale pointers stay in
        // use.
        gGL = GLFunctions{};
        return false;
    }
    table.loaded = true;
    gGL = table;
    return true;
}

// Returns true only when both numbers were read. Text such as "3" stores major and still returns
// false, so the outputs count only after true.
bool ParseGLVersion(const char* text, int& major, int& minor)
{
    if (text == nullptr)
        return false;
    // The order does not matter: "OpenGL ES " ends in a space and so cannot match the "-CM" and
    // "-CL" forms.
    static const char* const kPrefixes[] = {"OpenGL ES-CM ", "OpenGL ES-CL ", "OpenGL ES ", "OpenGL SC "};
    for (const char* prefix : kPrefixes)
    {
        size_t length = std::strlen(prefix);
        if (std::strncmp(text, prefix, length) == 0)
        {
            // "OpenGL ES 3.2 Mesa" becomes "3.2 Mesa", which gives 3 and 2. Desktop text starts
            // with the number, matches no prefix and is parsed as it is.
            text += length;
            break;
        }
    }
    // The digits are ASCII and no locale-dependent separator is involved.
    return std::sscanf(text, "%d.%d", &major, &minor) == 2;
}

} // namespace Tavo
