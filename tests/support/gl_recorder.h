#pragma once

#include <string>
#include <vector>

#include "framework/graphics/gl_functions.h"

namespace TestSupport
{

// A stand-in for the GL entry points that records every call with its numeric arguments, so tests can
// check the exact GL traffic without a display. Install it through GLInterface::Init(GLRecorder::Loader).
class GLRecorder
{
public:
    struct Call
    {
        std::string name;
        std::vector<double> args;
        std::vector<unsigned char> data; // texel data of uploads
    };

    GLRecorder();
    ~GLRecorder();
    GLRecorder(const GLRecorder&) = delete;
    GLRecorder& operator=(const GLRecorder&) = delete;

    static Tavo::GLProcAddress Loader(const char* name);

    int Count(const std::string& name) const;
    std::vector<Call> Named(const std::string& name) const;
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    // What the fake context reports.
    std::string version = "OpenGL ES 3.2 Mesa";
    std::string extensions = "";
    int maxTextureSize = 2048;
    bool compileSucceeds = true;
    bool linkSucceeds = true;
    unsigned int nextName = 1;
};

} // namespace TestSupport
