// The OpenGL API the renderer may use: the GLES 3.0 declarations, on purpose.
//
// The desktop build runs on an OpenGL 3.3 core context, but compiles against the GLES 3.0
// header so nothing outside GLES 3.0 / WebGL 2 can creep in; the entry points and enums of that
// subset are the same on both. Only the renderer's .cpp files include this.
#pragma once

#include <GLES3/gl3.h>
