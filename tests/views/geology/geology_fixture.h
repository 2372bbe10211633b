// A polygon chart on a small hand-made cross-section: a box 0..1000 x 0..100 whose top follows
// a relief with one point inside the box, two bodies (one polygon each) and a free line.
#pragma once

#include <QImage>

#include <memory>

#include "core/geology/polygontopology.h"
#include "scripted_dialogs.h"
#include "views/geology/polygonchart.h"

namespace quor::test {

struct GeologyFixture {
    ScriptedDialogs dialogs;
    ScopedDialogs scope{dialogs};
    std::unique_ptr<TPolygonChart> chart = std::make_unique<TPolygonChart>();
    int changes = 0;

    PolygonModel& model() { return chart->model(); }

    // Elevations 10, 20 and 10: the top lies at depth 10 at the box sides, 0 in the middle.
    void build(bool withRelief = true) {
        chart->resize(640, 420);
        chart->onchangemodel = [this](QObject*) { ++changes; };
        const arofcomplexM relief = {{0, 10}, {500, 20}, {1000, 10}};
        chart->NewModel(relief, withRelief, 0, 1000, 0, 100);
    }

    // A free body over the points; its polygon index.
    int addBody(const arofcomplexM& points, ChartColor fill) {
        PolygonModel& m = model();
        EXPECT_TRUE(AddPolygon(points, m.polygons, m.nodes));
        m.polygons.back()[0].aaa[SlotFillColor] = static_cast<int32_t>(fill);
        chart->RebuildShapes();
        return static_cast<int>(m.polygons.size()) - 1;
    }

    // Body A: 100..300 x 40..70; body B: 600..850 x 40..80.
    void buildTwoBodies(bool withRelief = true) {
        build(withRelief);
        addBody({{100, 40}, {300, 40}, {300, 70}, {100, 70}}, RgbColor(0, 200, 0));
        addBody({{600, 40}, {850, 40}, {850, 80}, {600, 80}}, RgbColor(0, 0, 200));
        // As after a completed edit.
        chart->SaveUndoState();
        chart->SaveWorkingCopy();
    }

    // The node of polygon g nearest to (x, z).
    int nodeAt(double x, double z) const {
        const Tnodes& n = chart->model().nodes;
        for (size_t i = 0; i < n.size(); ++i)
            if (std::fabs(n[i].x - x) < 1e-6 && std::fabs(n[i].z - z) < 1e-6) return static_cast<int>(i);
        return -1;
    }

    QPoint pixel(double x, double z) const {
        const QPointF p = chart->modelToPixel(x, z);
        return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
    }
};

}  // namespace quor::test
