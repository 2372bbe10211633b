// The numeric utility routines in one include: array editing and interpolation, complex
// arithmetic and special functions, dense linear algebra and statistics, fonts as text and
// colour ramps. Number text and array copies are in core/numtext.h.
#pragma once

#include "core/arrayops.h"
#include "core/complexmath.h"
#include "core/fonttext.h"
#include "core/linalg.h"
