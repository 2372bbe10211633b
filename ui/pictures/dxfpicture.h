// DXF drawings as vector pictures (through dxflib): LINE, LWPOLYLINE and POLYLINE with their
// vertices (bulges as arcs), ARC, CIRCLE, TEXT and block INSERTs (scaled, rotated and arrayed,
// blocks within blocks), collected in the drawing's own coordinates, with the extents of those
// entities. Other entities are passed over.
#pragma once

#include <string>

#include "ui/chart/vectorpicture.h"

namespace quor {

// Limits that keep a hostile file from exhausting the memory or the time: blocks nested deeper
// than this, and drawings that expand to more shapes, or to more block instances, are cut off
// there.
inline constexpr int kDxfMaxBlockDepth = 16;
inline constexpr size_t kDxfMaxShapes = 500000;

// Reads the drawing, at most maxShapes lines and texts and maxShapes block instances. False, with
// picture untouched and the reason in error, when the file cannot be read or holds no entity
// that can be shown.
bool ReadDxfPicture(const std::string& fileName, VectorPicture& picture, std::string& error,
                    size_t maxShapes = kDxfMaxShapes);

}  // namespace quor
