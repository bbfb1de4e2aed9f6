#pragma once
// The front end's one door to OpenGL: core 3.3 entry points, linked from the system's GL
// library (in the browser build: OpenGL ES 3.0 on WebGL2). Only .cpp files of the front end
// include it; the calls used stay inside what OpenGL ES 3.0 (and so WebGL2) also offers.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
