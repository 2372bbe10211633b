/*
 * Tests the per-body value table, the global default values that a new sub-polygon copies, the box
 * defaults of the model record, and the deep-copy helpers at each level, from a single node up to
 * a whole model. StandardBodyValues gives the fixed table. DefaultBodyValues is shared mutable
 * state that NewSubPolygon reads, so the test that changes it calls ResetDefaultBodyValues before
 * and after. The copy tests build a sample model, copy it and change the copy at every level. They
 * then compare the original with a second freshly built sample to show that the two share nothing.
 * A line's series handle is expected to come out empty on copy and to be handed over on move.
 */
#include "core/geology/polygons.h"

#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "core/geology/polygonmodel.h"
#include "core/looks/chartlook.h"

namespace quor {
namespace {

// Each standard slot holds a fixed variant kind: slot 0 an int, slots 1–3 text that must parse as
// brush, pen and gradient, slots 10–13 and 19 doubles, and the other listed slots the text "*".
// std::get throws bad_variant_access on the wrong kind, so a kind change fails here.
TEST(BodyValues, StandardSlotsKeepTheirKind) {
    const aaa v = StandardBodyValues();
    EXPECT_EQ(std::get<int32_t>(v[0]), -1);
    const auto brush = TextToBrush(std::get<std::string>(v[1]));
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->color, 0xC0C0C1);
    EXPECT_EQ(brush->style, bsSolid);
    const auto pen = TextToPen(std::get<std::string>(v[2]));
    ASSERT_TRUE(pen);
    EXPECT_EQ(pen->color, 0x808080);
    const auto gradient = TextToGradient(std::get<std::string>(v[3]));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->startColor, 255);
    EXPECT_EQ(gradient->midColor, 0xFFFF);
    EXPECT_EQ(gradient->endColor, 0xFF0000);
    EXPECT_FALSE(gradient->visible);
    EXPECT_EQ(std::get<int32_t>(v[4]), 0);
    EXPECT_EQ(std::get<std::string>(v[7]), " ");
    EXPECT_EQ(std::get<int32_t>(v[8]), 3);
    struct Num {
        int slot;
        double value;
    };
    // holds_alternative is asserted first, so a wrong kind reports the slot number instead of
    // throwing from std::get.
    for (const Num& n : {Num{10, 0.0}, Num{11, 0.0}, Num{12, 100.0}, Num{13, 1.0}, Num{19, 0.0}}) {
        ASSERT_TRUE(std::holds_alternative<double>(v[n.slot])) << n.slot;
        EXPECT_EQ(std::get<double>(v[n.slot]), n.value) << n.slot;
    }
    for (int slot : {5, 6, 9, 14, 15, 16, 17, 18}) EXPECT_EQ(std::get<std::string>(v[slot]), "*") << slot;
}

TEST(BodyValues, NewSubPolygonTakesTheCurrentDefaults) {
    // DefaultBodyValues is global; resetting it first keeps this test independent of whatever ran
    // earlier.
    ResetDefaultBodyValues();
    EXPECT_EQ(NewSubPolygon({1, 2, 3}).aaa, StandardBodyValues());
    EXPECT_EQ(DefaultBodyValues, StandardBodyValues());
    // "As default": the values of an edited body become those of the next new one.
    aaa edited = StandardBodyValues();
    edited[0] = int32_t{17};
    edited[12] = 25.5;
    edited[7] = std::string("clay");
    // Assigning the global changes what every later NewSubPolygon copies, until it is reset.
    DefaultBodyValues = edited;
    const Polygon p = NewSubPolygon({4, 5, 6});
    EXPECT_EQ(p.aaa, edited);
    EXPECT_EQ(p.ring, (arofintM{4, 5, 6}));
    // Reset again so later tests see the standard table; even an empty ring still gets the default
    // values.
    ResetDefaultBodyValues();
    EXPECT_EQ(NewSubPolygon({}).aaa, StandardBodyValues());
}

// A default-constructed model describes the box 0..1000 by 0..100, with no nodes, polygons, lines
// or relief.
TEST(ModelRecord, BoxDefaults) {
    const PolygonModel m;
    EXPECT_EQ(m.boxX1, 0.0);
    EXPECT_EQ(m.boxX2, 1000.0);
    EXPECT_EQ(m.boxZ1, 0.0);
    EXPECT_EQ(m.boxZ2, 100.0);
    EXPECT_FALSE(m.hasRelief);
    EXPECT_TRUE(m.polygons.empty() && m.nodes.empty() && m.lines.empty() && m.relief.empty());
    const node n;
    EXPECT_EQ(n, (node{0.0, 0.0, false, 0, 0}));
}

// Builds a model with every kind of content filled in. The line's series handle is pointed at the
// caller's int, so two calls with the same int give lines holding the same address.
PolygonModel sampleModel(int& series) {
    PolygonModel m;
    m.nodes = {{0, 0, false, 0, 1}, {0, 100, true, 1, 2}, {1000, 100, false, 2, 4}};
    Polygon box;
    // The box ring lists its three nodes once each way round.
    box.ring = {0, 1, 2, 0, 2, 1};
    box.aaa[0] = int32_t{-1};
    m.polygons = {{box, NewSubPolygon({0, 1, 2})}};
    line l;
    l.points = {{1, 2}, {3, 4}};
    l.values = {7.5};
    l.name = "fault";
    l.style = "style text";
    l.series.reset(&series);
    m.lines.push_back(std::move(l));
    m.relief = {{0, 1}, {500, 2}};
    m.hasRelief = true;
    m.headerValue1 = 3;
    m.headerValue2 = 4;
    return m;
}

// The copy must equal its source but share nothing with it. After the copy is changed at each
// nested level, the original must still equal a freshly built sample.
TEST(DeepCopy, CopySharesNothingWithItsSource) {
    int series = 0;
    const PolygonModel original = sampleModel(series);
    PolygonModel copy = CopyModel(original);
    EXPECT_EQ(copy.nodes, original.nodes);
    EXPECT_EQ(copy.polygons, original.polygons);
    ASSERT_EQ(copy.lines.size(), 1u);
    EXPECT_EQ(copy.lines[0].points, original.lines[0].points);
    EXPECT_EQ(copy.lines[0].values, original.lines[0].values);
    EXPECT_EQ(copy.lines[0].name, "fault");
    EXPECT_EQ(copy.lines[0].style, "style text");
    EXPECT_EQ(copy.lines[0].series.get(), nullptr);  // the series is never copied
    EXPECT_EQ(original.lines[0].series.get(), &series);
    EXPECT_EQ(copy.headerValue1, 3);
    EXPECT_EQ(copy.headerValue2, 4);
    EXPECT_TRUE(copy.hasRelief);
    EXPECT_EQ(copy.relief, original.relief);

    // The changes reach every nested level: node fields, a ring entry, two body slots, a polygon's
    // body list, a line point, its values and its name.
    copy.nodes[1].x = 55;
    copy.nodes[1].fixed = false;
    copy.polygons[0][1].ring[0] = 2;
    copy.polygons[0][1].aaa[12] = 1.0;
    copy.polygons[0][1].aaa[7] = std::string("changed");
    copy.polygons[0].push_back(Polygon{});
    copy.lines[0].points[0].re = 99;
    copy.lines[0].values.push_back(1);
    copy.lines[0].name += "x";

    // A second sample built from the same int is the unchanged reference.
    const PolygonModel fresh = sampleModel(series);
    EXPECT_EQ(original.nodes, fresh.nodes);
    EXPECT_EQ(original.polygons, fresh.polygons);
    EXPECT_EQ(original.lines[0].points, fresh.lines[0].points);
    EXPECT_EQ(original.lines[0].values, fresh.lines[0].values);
    EXPECT_EQ(original.lines[0].name, fresh.lines[0].name);
}

// Each copy helper on its own must return a value equal to its input, including body slots set
// away from their defaults.
TEST(DeepCopy, EachLevelCopiesAllFields) {
    const node n{1.5, -2.5, true, 2, 6};
    EXPECT_EQ(CopyNode(n), n);
    EXPECT_EQ(CopyNodes({n, node{}}), (Tnodes{n, node{}}));
    Polygon p = NewSubPolygon({3, 1, 2});
    p.aaa[19] = 4.25;
    p.aaa[4] = int32_t{0x123456};
    EXPECT_EQ(CopySubPolygon(p), p);
    const SPolygon sp{p, NewSubPolygon({1})};
    EXPECT_EQ(CopyPolygon(sp), sp);
    const AllSpolygon all{sp, {p}};
    EXPECT_EQ(CopyPolygons(all), all);
    EXPECT_TRUE(CopyLines({}).empty());
}

// Copying a line leaves the copy's handle empty and the source's intact, while moving hands the
// handle over. The 50 later pushes grow the vector, and the moved handle must still point at the
// same int.
TEST(SeriesHandle, CopiesAreEmptyMovesHandOver) {
    int a = 0;
    line l;
    l.series.reset(&a);
    line copied = l;
    EXPECT_EQ(copied.series.get(), nullptr);
    EXPECT_EQ(l.series.get(), &a);
    lines many;
    many.push_back(std::move(l));
    for (int i = 0; i < 50; ++i) many.push_back(line{});  // reallocation keeps the reference
    EXPECT_EQ(many[0].series.get(), &a);
}

}  // namespace
}  // namespace quor
