// The display state: what the views of the current window layout show and how they show it.
// One object, owned by the main window; the window layout sets it when it builds its windows,
// and every view and the view refresh routines read it through the reference they were given
// (tests give their views a state of their own). Header-only, so that the view libraries read
// it without linking the main window.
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

struct DisplayState {
    // ---- the layout: which views show which kinds ----
    int32_t modelChartCount = 0;  // model charts in use (0..3), consecutive stations
    int32_t curvePlotCount = 0;   // curve plots in use (0..3)
    KindPair modelChartKinds{0, -1};       // parameters drawn as staircases on the model charts
    KindPair modelChartCurveKinds{0, -1};  // data kinds whose curves the model charts draw
    KindPair curvePlotKinds{-1, -1};       // data kinds of the curve plots
    KindPair pseudoSectionKinds{0, -1};    // data kind of each pseudo-section
    KindPair modelSectionKinds{0, -1};     // parameter of each model section
    KindPair profileChartKinds{-1, -1};    // data kind of each profile chart

    // Entry i true: the view's popup offers to switch to kind (or parameter) i.
    std::array<bool, 2> pseudoSectionKindMenu{false, false};
    std::array<bool, 2> modelSectionKindMenu{false, false};
    std::array<bool, 2> profileChartKindMenu{false, false};

    // Multi-curve data: per data kind 0 or 1 names the spacing list its curves run along
    // (ProfileData.sp or ProfileData.secondSpacings); 2 marks several curves per station chosen
    // by a sub-index (the station's auxIndices give the curve of each sub-index), named
    // subIndexName.
    std::array<int32_t, 2> dataKindCurveMode{0, 0};
    std::string subIndexName = "xx";

    // True while the main window switches the current line (the views keep their scales).
    bool lineSwitching = false;

    // ---- the station views ----
    // Slot axis scales of the curve plots and the model charts: 1 linear, anything else
    // logarithmic.
    std::array<uint8_t, 2> curvePlotAxisScale{0, 1};
    std::array<uint8_t, 2> modelChartAxisScale{0, 1};
    // Per model parameter and per data kind: true linear, false logarithmic.
    std::array<bool, 2> paramAxisScaleDefault{false, true};
    std::array<bool, 2> dataAxisScaleDefault{false, true};
    // Data kinds whose observed points may be graded and deleted in the views.
    std::array<bool, 2> editableKinds{true, true};
    std::array<bool, 2> shiftableKinds{true, false};
    // Data kinds the profile plot's popup offers to switch to.
    std::array<bool, 2> profileKindSwitch{true, true};

    // ---- the survey windows ----
    // 1 for metres, 1000 for kilometres: with an "mt" program variant and a factor other than 1
    // the plan's and the pseudo-section's axis titles say km.
    double lengthUnitFactor = 1.0;
};

// Slot of kinds entry i: the number of entries before i that are not -1; -1 when entry i is -1.
inline int KindSlot(const KindPair& kinds, int i) {
    if (i < 0 || i > 1 || kinds[static_cast<size_t>(i)] == -1) return -1;
    return (i == 1 && kinds[0] != -1) ? 1 : 0;
}

// Linear default scale of parameter kind k (model sections) and data kind k (pseudo-sections).
inline bool ParamAxisLinearDefault(int k) { return k >= 0 && k < 2 && paramScale[static_cast<size_t>(k)] == 1; }
inline bool DataAxisLinearDefault(int k) { return k >= 0 && k < 2 && dataScale[static_cast<size_t>(k)] == 1; }

}  // namespace quor
