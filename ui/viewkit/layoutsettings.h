// The layout settings: what the views of the current window layout show. The layout sets them
// when it builds its windows; the view refresh and the views read them. Header-only, so that
// the view libraries read them without linking the main window.
//
// The per-kind scale defaults of the views are the model scale globals: a model section or a
// pseudo-section of kind k starts linear when paramScale[k] (dataScale[k]) is 1, else
// logarithmic.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/project/model_globals.h"
#include "core/settings/settings.h"

namespace quor {

using KindPair = std::array<int32_t, 2>;  // entries: a kind, or -1 for none

inline int32_t modelChartCount = 0;  // model charts in use (0..3), consecutive stations
inline int32_t curvePlotCount = 0;   // curve plots in use (0..3)
inline KindPair modelChartKinds{0, -1};       // parameters drawn as staircases on the model charts
inline KindPair modelChartCurveKinds{0, -1};  // data kinds whose curves the model charts draw
inline KindPair curvePlotKinds{-1, -1};       // data kinds of the curve plots
inline KindPair pseudoSectionKinds{0, -1};    // data kind of each pseudo-section
inline KindPair modelSectionKinds{0, -1};     // parameter of each model section
inline KindPair profileChartKinds{-1, -1};    // data kind of each profile chart

// Entry i true: the view's popup offers to switch to kind (or parameter) i.
inline std::array<bool, 2> pseudoSectionKindMenu{false, false};
inline std::array<bool, 2> modelSectionKindMenu{false, false};
inline std::array<bool, 2> profileChartKindMenu{false, false};

// Multi-curve data: per data kind 0 or 1 names the spacing list its curves run along
// (ProfileData.sp or ProfileData.secondSpacings); 2 marks several curves per station chosen by
// a sub-index (the station's auxIndices give the curve of each sub-index), named subIndexName.
inline std::array<int32_t, 2> dataKindCurveMode{0, 0};
inline std::string subIndexName = "xx";

// True while the main window switches the current line (the views keep their scales).
inline bool lineSwitching = false;

// Slot of kinds entry i: the number of entries before i that are not -1; -1 when entry i is -1.
inline int KindSlot(const KindPair& kinds, int i) {
    if (i < 0 || i > 1 || kinds[static_cast<size_t>(i)] == -1) return -1;
    return (i == 1 && kinds[0] != -1) ? 1 : 0;
}

// Linear default scale of parameter kind k (model sections) and data kind k (pseudo-sections).
inline bool ParamAxisLinearDefault(int k) { return k >= 0 && k < 2 && paramScale[static_cast<size_t>(k)] == 1; }
inline bool DataAxisLinearDefault(int k) { return k >= 0 && k < 2 && dataScale[static_cast<size_t>(k)] == 1; }

}  // namespace quor
