// Column boreholes in their two shapes.
//
// Layer shape (the borehole editor's): n layers given by `depths` (bottom depth of each layer,
// increasing) and `thicknesses`, one entry per layer in `colors`, `patterns` and `captions`;
// `curve` is empty or, when the layers carry values, already stepped (boreholeedit.h).
// Stepped shape (the project's, drawn on the model section): `curve` holds two points per layer,
// the top and the bottom (depths 0, B1, B1, B2, B2, ..., Bn), and the fill lists hold one entry
// per point, both points of a layer carrying the layer's value; `depths` and `thicknesses` keep
// the n layer values. Log curves (kind 0) have no layer shape and are never converted.
#pragma once

#include "core/project/dataconfig.h"

namespace quor {

// A layer depth or thickness that is known: finite and not the missing-value marker. A file may
// leave one out (a depth or thickness of 123456789 or NaN): such a boundary is unknown, and so is
// the extent of the layers it bounds.
bool KnownDepth(double depth);

// thicknesses[0] = depths[0], thicknesses[i] = depths[i] - depths[i-1]; a thickness whose bottom
// or top depth is unknown is unknown too (NoValueMarker), never a difference with the marker.
void DepthsToThicknesses(carotagedata& borehole);

// The deepest known value of a depth list (the last one that is known), NoValueMarker when none.
double LastKnownDepth(const arofdoubleM& depths);

// Layer shape -> stepped shape. With n = depths.size(): curve, colors, patterns and captions get
// 2n entries. A fill list of exactly n entries is spread (entry i to 2i and 2i+1); a list of any
// other length is only cut or padded to 2n, so an already stepped list stays as it is. The curve
// depths become 0, B1, B1, ..., Bn; the curve values (im) are kept (new points get 0).
void LayersToStepped(carotagedata& borehole);

// Stepped shape -> layer shape. With L = curve.size() / 2: depth of layer s is the depth of
// point 2s + 1 (the layer's bottom), or, when that one is unknown (KnownDepth), the depth of
// point 2s + 2 (the next layer's top) when that one is known; its colour, pattern and caption
// those of entry 2s (0 / empty where a list is too short); the thicknesses follow from the
// depths. The curve itself is kept.
void SteppedToLayers(carotagedata& borehole);

// Appends point unless a point whose first value lies within 1e-5 of point's is already in the
// list (the first point at a position wins).
void AddUniquePoint(arofcomplexM& points, complex point);

}  // namespace quor
