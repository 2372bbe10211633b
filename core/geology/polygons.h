// The polygon body model of a cross-section: nodes, sub-polygons with their twenty body values,
// polygons and free lines (the model with its undo store: polygonmodel.h). Coordinates are
// (x, z) in model units: x grows to the right along the profile, z is depth and grows downwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/numerics/arrays.h"

namespace quor {

// A point of the model. `placement` says where it lies on the model box:
// 0 free, 1 left side (top-left corner included), 2 bottom-left corner, 3 bottom side,
// 4 bottom-right corner, 5 right side (top-right corner included), 6 on the top line.
// `linkClass`: 0 outline node of one sub-polygon, 1 outline node shared by several, 2 inner node.
struct node {
    double x = 0.0;
    double z = 0.0;
    bool fixed = false;
    int32_t linkClass = 0;
    int32_t placement = 0;
    friend bool operator==(const node&, const node&) = default;
};
using Tnodes = std::vector<node>;

// One body value: empty, 32-bit integer, double or string; a value keeps its kind.
using BodyValue = std::variant<std::monostate, int32_t, double, std::string>;
// The twenty body values of a sub-polygon (slot meanings in DefaultBodyValues' definition).
using aaa = std::array<BodyValue, 20>;
inline constexpr int BodyValueCount = 20;

// Slots of the body values that the program reads.
enum BodySlot : int {
    SlotShapeId = 0,
    SlotBrush = 1,
    SlotPen = 2,
    SlotGradient = 3,
    SlotFillColor = 4,
    SlotLabelText = 7,
    SlotLabelMode = 8,
    SlotDensity = 10,
    SlotSusceptibility = 11,
    SlotResistivity = 12,
    SlotChargeability = 13,
};

// One closed ring of node indexes (the first index not repeated at the end) and its values.
struct Polygon {
    arofintM ring;
    quor::aaa aaa{};
    friend bool operator==(const Polygon&, const Polygon&) = default;
};
using SPolygon = std::vector<Polygon>;      // the sub-polygons of one polygon
using AllSpolygon = std::vector<SPolygon>;  // all polygons of a model

// The chart series that draws a line: a run-time reference owned by the chart. A copied line
// never shares it: the copy's reference is empty; moving hands it over.
class SeriesHandle {
public:
    SeriesHandle() = default;
    explicit SeriesHandle(void* series) : series_(series) {}
    SeriesHandle(const SeriesHandle&) noexcept {}
    SeriesHandle& operator=(const SeriesHandle& other) noexcept {
        if (this != &other) series_ = nullptr;
        return *this;
    }
    SeriesHandle(SeriesHandle&& other) noexcept : series_(other.series_) { other.series_ = nullptr; }
    SeriesHandle& operator=(SeriesHandle&& other) noexcept {
        if (this != &other) {
            series_ = other.series_;
            other.series_ = nullptr;
        }
        return *this;
    }
    void* get() const { return series_; }
    void reset(void* series = nullptr) { series_ = series; }
    explicit operator bool() const { return series_ != nullptr; }

private:
    void* series_ = nullptr;
};

// A free polyline with its own look (`style`, a series look text) and numbers carried with it.
struct line {
    arofcomplexM points;  // (x, z) in drawing order
    arofdoubleM values;
    std::string name;
    std::string style;
    SeriesHandle series;  // never stored
};
using lines = std::vector<line>;

// The body values a new sub-polygon starts with. Reset to the standard values whenever a
// polygon chart is created; "As default" of the body dialog replaces them.
extern aaa DefaultBodyValues;
// The standard values: shape -1, a solid brush $C0C0C1, a pen $808080, an invisible gradient
// red-yellow-blue, fill 0, label text " " in mode 3 (user text), density and susceptibility 0,
// resistivity 100, chargeability 1, the unused slots "*" and slot 19 the number 0.
aaa StandardBodyValues();
void ResetDefaultBodyValues();
// A new sub-polygon over the ring with a copy of DefaultBodyValues.
Polygon NewSubPolygon(const arofintM& ring);

// Deep copies: nothing of the result is shared with the source; copied lines have no series.
node CopyNode(const node& n);
Tnodes CopyNodes(const Tnodes& nodes);
Polygon CopySubPolygon(const Polygon& p);
SPolygon CopyPolygon(const SPolygon& p);
AllSpolygon CopyPolygons(const AllSpolygon& p);
lines CopyLines(const lines& l);

}  // namespace quor
