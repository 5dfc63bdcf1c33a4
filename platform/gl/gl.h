// The one place the renderer includes the GL ES 2 API from.
#pragma once

#include <GLES2/gl2.h>
