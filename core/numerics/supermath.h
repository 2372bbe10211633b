// The numeric utility routines in one include: array editing and interpolation, complex
// arithmetic and special functions, dense linear algebra and statistics, fonts as text and
// colour ramps. Number text and array copies are in core/numtext.h.
#pragma once

#include "core/numerics/arrayops.h"
#include "core/numerics/complexmath.h"
#include "core/looks/fonttext.h"
#include "core/numerics/linalg.h"
