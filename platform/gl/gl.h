// The one place the renderer includes the GL ES API from: the ES 2 API,
// and the ES 3 one (a superset) for what a context of that version offers.
#pragma once

#include <GLES3/gl3.h>
