#include "core/geology/logcurves.h"
#include "core/geology/boreholelist.h"
#include "core/geology/boreholesection.h"
#include "test_support.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace quor {
namespace {

using test::dataPath;

TEST(LogCurves, LasNullValue) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        double expected;
    };
    const Case cases[] = {
        {"spaced", {"~Version", " NULL.   -999.25 : NULL VALUE", "~A DEPTH GR"}, -999.25},
        // The unit dot and the colon touch the number in many headers.
        {"glued colon", {"~Version", " NULL.   -999.2500: NULL VALUE", "~A"}, -999.25},
        {"glued both", {" NULL.-999.25:NULL VALUE"}, NoValueMarker},  // "null.-999.25" is one word
        {"unit dot apart", {" NULL .  -999,25 : null"}, -999.25},
        {"first line with a number", {"# null values below", "NULL. 0 : first", "NULL. -1 : second"}, 0.0},
        {"upper case", {"  NuLl   -1E3"}, -1000.0},
        {"after data section", {"~Version", "~ASCII", " NULL. -999.25"}, NoValueMarker},
        {"none", {"~Version", " STRT.M 10.0 : START", "~A", "10 20"}, NoValueMarker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LasNullFromLines(c.lines), c.expected);
    }
    EXPECT_EQ(ReadLasNull(dataPath("logcurves/missing.las")), NoValueMarker);
}

// The Z column in metres and par1 linear, the usual choice for a two-column LAS file.
void assignDepthAndPar1(LogImportTable& t) {
    ASSERT_TRUE(t.SetColumnType(1, "Z"));
    ASSERT_TRUE(t.SetColumnType(2, "par1"));
}

TEST(LogCurves, LasFileGivesOneCurveWithoutNullSamples) {
    for (const char* name : {"logcurves/spaced.las", "logcurves/glued.las"}) {
        SCOPED_TRACE(name);
        const double null = ReadLasNull(dataPath(name));
        EXPECT_EQ(null, -999.25);
        LogImportTable t;
        ASSERT_TRUE(t.LoadFile(dataPath(name)));
        EXPECT_EQ(t.rowCount(), 10);  // type, units and eight lines
        EXPECT_EQ(t.cell(1, 5), "~A");
        EXPECT_EQ(t.startRow, 6);     // the row after "~A"
        EXPECT_EQ(t.endRow, 9);
        assignDepthAndPar1(t);
        EXPECT_EQ(t.cell(1, 1), "m");
        EXPECT_EQ(t.cell(2, 1), "lin");
        ASSERT_TRUE(t.BuildColumns(null, -1));
        ASSERT_EQ(t.curves.size(), 1u);
        EXPECT_EQ(t.curves[0], (arofcomplexM{{10.0, 55.5}, {11.5, 60.0}}));
        EXPECT_EQ(t.logFlags, (std::array<int32_t, 3>{0, -1, -1}));
        EXPECT_EQ(t.parameterOfCurve, (arofintM{0}));
    }
}

TEST(LogCurves, UnknownNullKeepsTheNullSamples) {
    // What the glued header gave before its colon counted as a separator: the NULL samples came
    // in as data.
    LogImportTable t;
    ASSERT_TRUE(t.LoadFile(dataPath("logcurves/glued.las")));
    assignDepthAndPar1(t);
    ASSERT_TRUE(t.BuildColumns(NoValueMarker, -1));
    EXPECT_EQ(t.curves[0], (arofcomplexM{{10.0, 55.5}, {10.5, -999.25}, {11.5, 60.0}}));
}

TEST(LogCurves, LoadLinesGrid) {
    LogImportTable t;
    t.LoadLines({"depth,value,gamma", "", "10.0,55.5,3", "\t11 56,5  4", "end"});
    EXPECT_EQ(t.columnCount, 3);
    EXPECT_EQ(t.colCount(), 4);
    EXPECT_EQ(t.rowCount(), 6);  // the blank line is no row
    EXPECT_EQ(t.cell(0, 0), "Type");
    EXPECT_EQ(t.cell(0, 1), "Units");
    EXPECT_EQ(t.cell(1, 0), "None");
    EXPECT_EQ(t.cell(3, 0), "None");
    EXPECT_EQ(t.cell(1, 1), "");
    // A line without a number is split at its commas; "56,5" is a number and stays one word.
    EXPECT_EQ(t.rows[0], (arofstrM{"depth", "value", "gamma"}));
    EXPECT_EQ(t.rows[1], (arofstrM{"10.0", "55.5", "3"}));
    EXPECT_EQ(t.rows[2], (arofstrM{"11", "56,5", "4"}));
    EXPECT_EQ(t.cell(0, 2), "1");
    EXPECT_EQ(t.cell(0, 5), "4");
    EXPECT_EQ(t.cell(3, 5), "");
    EXPECT_EQ(t.startRow, 2);
    EXPECT_EQ(t.endRow, 5);

    // Nothing with a number: the table stays reset.
    t.LoadLines({"only words", "here"});
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.colCount(), 3);
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.cell(0, 0), "N");
    EXPECT_EQ(t.startRow, -1);
    EXPECT_FALSE(t.BuildColumns(NoValueMarker, 2));
    EXPECT_FALSE(t.LoadFile(dataPath("logcurves/missing.txt")));
}

// "WRAP. YES": every depth on a line of its own, its values on the lines after it.
TEST(LogCurves, WrappedLasFileJoinsEachDepthWithItsValues) {
    LogImportTable t;
    ASSERT_TRUE(t.LoadFile(dataPath("logcurves/wrapped.las")));
    EXPECT_TRUE(t.wrapped);
    EXPECT_FALSE(t.wrapNotRead);
    EXPECT_EQ(t.cell(1, 11), "~A");
    EXPECT_EQ(t.startRow, 12);
    EXPECT_EQ(t.endRow, 14);  // three depths
    EXPECT_EQ(t.rows.back(), (arofstrM{"101.0", "44", "14.5", "-22"}));
    ASSERT_TRUE(t.SetColumnType(1, "Z"));
    ASSERT_TRUE(t.SetColumnType(2, "par1"));
    ASSERT_TRUE(t.SetColumnType(3, "par2"));
    ASSERT_TRUE(t.BuildColumns(ReadLasNull(dataPath("logcurves/wrapped.las")), -1));
    ASSERT_EQ(t.curves.size(), 2u);
    EXPECT_EQ(t.curves[0], (arofcomplexM{{100, 40}, {100.5, 42}, {101, 44}}));
    EXPECT_EQ(t.curves[1], (arofcomplexM{{100, 12.5}, {100.5, 13.5}, {101, 14.5}}));

    // Data that do not follow the layout (a value on a depth line) would be read wrongly.
    LogImportTable broken;
    ASSERT_TRUE(broken.LoadFile(dataPath("logcurves/wrapped_broken.las")));
    EXPECT_TRUE(broken.wrapNotRead);
    EXPECT_TRUE(broken.rows.empty());
    EXPECT_FALSE(broken.BuildColumns(NoValueMarker, 2));
    // "WRAP. NO" reads one line per depth.
    LogImportTable plain;
    ASSERT_TRUE(plain.LoadFile(dataPath("logcurves/nullcolumn.las")));
    EXPECT_FALSE(plain.wrapped);
    EXPECT_EQ(plain.rows.back(), (arofstrM{"101.5", "46", "-999.25"}));
}

TEST(LogCurves, ColumnTypesAndUnits) {
    LogImportTable t;
    t.LoadLines({"1 2 3"});
    EXPECT_FALSE(t.SetColumnType(0, "Z"));
    EXPECT_FALSE(t.SetColumnType(4, "Z"));
    EXPECT_FALSE(t.SetColumnType(1, "depth"));
    ASSERT_TRUE(t.SetColumnType(1, "Z"));
    EXPECT_EQ(t.units[1], "m");
    EXPECT_TRUE(t.SetColumnUnit(1, "ft"));
    EXPECT_FALSE(t.SetColumnUnit(1, "log"));
    EXPECT_EQ(t.units[1], "ft");
    ASSERT_TRUE(t.SetColumnType(1, "par2"));
    EXPECT_EQ(t.units[1], "lin");
    ASSERT_TRUE(t.SetColumnType(1, "None"));
    EXPECT_EQ(t.units[1], "");
    EXPECT_FALSE(t.SetColumnUnit(1, "lin"));  // no unit without a type
}

TEST(LogCurves, BuildColumnsTable) {
    const std::vector<std::string> lines = {"hdr", "-1 10 100 1000 2", "2 -9999 200 x 3", "3 30 0.005 3000 4"};
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> types;  // column, type (and unit after a '/')
        int start, end, selected;
        double null;
        bool built;
        arofintM parameterOfCurve;
        std::array<int32_t, 3> curveOfParameter, logFlags;
        std::vector<arofcomplexM> curves;
    };
    const Case cases[] = {
        {"z and par1", {{1, "Z"}, {2, "par1"}}, 3, 5, -1, NoValueMarker, true, {0}, {0, -1, -1}, {0, -1, -1},
         {{{1, 10}, {3, 30}}}},
        {"km and a log par3 before par1", {{1, "Z/km"}, {4, "par3/log"}, {3, "par1"}}, 3, 5, -1, NoValueMarker, true,
         {0, 2}, {0, -1, 1}, {0, -1, 1}, {{{1000, 100}, {2000, 200}, {3000, 0.005}}, {{1000, 1000}, {3000, 3000}}}},
        {"ft", {{1, "Z/ft"}, {2, "par2"}}, 3, 3, -1, NoValueMarker, true, {1}, {-1, 0, -1}, {-1, 0, -1},
         {{{0.3048, 10}}}},
        {"later column of a type wins", {{1, "Z"}, {2, "par1"}, {3, "par1"}}, 3, 5, -1, NoValueMarker, true, {0},
         {0, -1, -1}, {0, -1, -1}, {{{1, 100}, {2, 200}, {3, 0.005}}}},
        {"null tolerance", {{1, "Z"}, {3, "par1"}}, 3, 5, -1, 0.0, true, {0}, {0, -1, -1}, {0, -1, -1},
         {{{1, 100}, {2, 200}}}},
        {"unset start is the selected row", {{1, "Z"}, {2, "par1"}}, -1, 5, 5, NoValueMarker, true, {0}, {0, -1, -1},
         {0, -1, -1}, {{{3, 30}}}},
        {"unset end is the last row", {{1, "Z"}, {2, "par1"}}, 4, -1, 2, NoValueMarker, true, {0}, {0, -1, -1},
         {0, -1, -1}, {{{3, 30}}}},
        {"end before start", {{1, "Z"}, {2, "par1"}}, 5, 4, -1, NoValueMarker, true, {0}, {0, -1, -1}, {0, -1, -1},
         {{}}},
        {"type rows are no data", {{1, "Z"}, {2, "par1"}}, 0, 1, -1, NoValueMarker, true, {0}, {0, -1, -1},
         {0, -1, -1}, {{}}},
        {"no Z", {{2, "par1"}}, 3, 5, -1, NoValueMarker, false, {}, {-1, -1, -1}, {-1, -1, -1}, {}},
        {"no parameter", {{1, "Z"}}, 3, 5, -1, NoValueMarker, false, {}, {-1, -1, -1}, {-1, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogImportTable t;
        t.LoadLines(lines);
        for (const auto& [col, spec] : c.types) {
            const size_t slash = spec.find('/');
            ASSERT_TRUE(t.SetColumnType(col, spec.substr(0, slash)));
            if (slash != std::string::npos) {
                ASSERT_TRUE(t.SetColumnUnit(col, spec.substr(slash + 1)));
            }
        }
        t.startRow = c.start;
        t.endRow = c.end;
        EXPECT_EQ(t.BuildColumns(c.null, c.selected), c.built);
        EXPECT_EQ(t.parameterOfCurve, c.parameterOfCurve);
        EXPECT_EQ(t.curveOfParameter, c.curveOfParameter);
        EXPECT_EQ(t.logFlags, c.logFlags);
        EXPECT_EQ(t.curves, c.curves);
    }
}

TEST(LogCurves, TextPairsAndNames) {
    arofcomplexM pairs;
    ASSERT_TRUE(ReadCurvePairs(dataPath("logcurves/three.txt"), pairs));
    EXPECT_EQ(pairs, (arofcomplexM{{1, 10}, {2, 20}, {3, 30}}));
    EXPECT_LT(pairs.size(), MinTextCurvePoints);
    EXPECT_FALSE(ReadCurvePairs(dataPath("logcurves/missing.txt"), pairs));
    EXPECT_EQ(CurvePairsFromLines({"depth 5 value 7,5 9", "8", "", "x 1 y 2"}), (arofcomplexM{{5, 7.5}, {1, 2}}));

    EXPECT_EQ(DepthUnitFactor("m"), 1.0);
    EXPECT_EQ(DepthUnitFactor("km"), 1000.0);
    EXPECT_EQ(DepthUnitFactor("ft"), 0.3048);
    EXPECT_EQ(DepthUnitFactor(LogDepthFeet), 0.3048);
    EXPECT_EQ(DepthUnitFactor(-1), 1.0);

    EXPECT_TRUE(IsLasFileName("/logs/WELL.LAS"));
    EXPECT_TRUE(IsLasFileName("a.las2"));
    EXPECT_FALSE(IsLasFileName("las/well.txt"));
    EXPECT_EQ(LasCurveTitle("/logs/well7.las"), "well7.");
    EXPECT_EQ(TextCurveTitle("/logs/run.2/gamma.dat"), "gamma");
    EXPECT_EQ(LasCurveColor(0), 0);
    EXPECT_EQ(LasCurveColor(1), 0xFF0000);
    EXPECT_EQ(LasCurveColor(2), 0xFF);
    EXPECT_EQ(LasCurveColor(3), -1);
}

carotagedata logCurve(double x, int dataIndex, int normMode, arofcomplexM points, bool logScale = false) {
    carotagedata b;
    b.kind = 0;
    b.x = x;
    b.dataIndex = dataIndex;
    b.normMode = normMode;
    b.curve = std::move(points);
    b.logScale = logScale;
    b.widthPercent = 1.0;
    return b;
}

TEST(LogCurves, NormalizeCurvesTable) {
    const double e = std::exp(1.0);
    struct Case {
        const char* name;
        carotagedata b;
        arofdoubleM values;  // normCurve values
        double median, lo, hi;
    };
    const Case cases[] = {
        {"common limits", logCurve(0, 0, 0, {{1, 5}, {2, 8}, {3, 5}}), {5, 8, 5}, 5, 5, 8},
        {"common limits/med", logCurve(0, 0, 1, {{1, 5}, {2, 8}, {3, 5}}), {0, 3, 0}, 5, 0, 3},
        {"med", logCurve(0, 0, 2, {{1, 5}, {2, 8}, {3, 5}}), {0, 3, 0}, 5, 0, 3},
        {"log, mean of the logarithms", logCurve(0, 0, 1, {{1, e}, {2, e * e}, {3, e * e}}, true), {-1, 0, 0}, 2, -1,
         0},
        {"log leaves non-positive values out", logCurve(0, 0, 0, {{1, 1}, {2, 0}, {3, -5}, {4, 1}}, true), {0, 0},
         0, 0, 0},
        {"missing values left out", logCurve(0, 0, 0, {{1, NoValueMarker}, {2, 7}, {3, NAN}}), {7}, 7, 7, 7},
        {"empty", logCurve(0, 0, 1, {}), {}, NoValueMarker, 1e19, -1e19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arcar list{c.b};
        NormalizeCurves(list);
        arofdoubleM values;
        for (const complex& p : list[0].normCurve) values.push_back(p.im);
        ASSERT_EQ(values.size(), c.values.size());
        for (size_t k = 0; k < values.size(); ++k) EXPECT_NEAR(values[k], c.values[k], 1e-12);
        EXPECT_NEAR(list[0].median, c.median, 1e-12);
        EXPECT_NEAR(list[0].valueRange[0], c.lo, 1e-12);
        EXPECT_NEAR(list[0].valueRange[1], c.hi, 1e-12);
        EXPECT_EQ(list[0].curve.size(), c.b.curve.size());  // the imported curve stays as it was
    }
}

TEST(LogCurves, NormingLeavesColumnsAsTheyAre) {
    // A pseudo borehole holds logarithms already (logScale); its normed values are its reader's.
    carotagedata pseudo;
    pseudo.kind = 3;
    pseudo.logScale = true;
    pseudo.curve = {{0, std::log(100.0)}, {10, std::log(100.0)}};
    pseudo.normCurve = pseudo.curve;
    pseudo.valueRange = {std::log(100.0), std::log(100.0)};
    pseudo.median = std::log(100.0);
    arcar list{pseudo};
    for (int pass = 0; pass < 2; ++pass) NormalizeCurves(list);
    EXPECT_EQ(list[0].curve, pseudo.curve);
    EXPECT_EQ(list[0].normCurve, pseudo.normCurve);
    EXPECT_EQ(list[0].valueRange, pseudo.valueRange);
    EXPECT_EQ(list[0].median, pseudo.median);
    // Without normed values of its own a column draws its curve as it stands.
    list[0].normCurve.clear();
    NormalizeCurves(list);
    EXPECT_EQ(list[0].normCurve, pseudo.curve);
}

TEST(LogCurves, LimitsSharedPerDataIndexInView) {
    arcar list{
        logCurve(10, 1, 0, {{0, 1}, {1, 5}}),      // 0
        logCurve(20, 1, 0, {{0, 3}, {1, 9}}),      // 1: shares with 0
        logCurve(15, 2, 0, {{0, 100}, {1, 200}}),  // 2: its own data index
        logCurve(30, 1, 0, {{0, -50}, {1, 50}}),   // 3: out of view
        logCurve(12, 1, 2, {{0, 1}, {1, -1}, {2, 1}}),  // 4: "med" keeps its own range
        logCurve(14, 1, 0, {{0, -7}, {1, 70}}),    // 5: another line
    };
    list[5].lineIndex = 3;
    list[1].lineIndex = 1;  // the current line
    NormalizeCurves(list);
    using Limits = std::pair<double, double>;
    // The "med" curve's range is shifted by its robust mean (1) to -2 .. 0; the others of its data
    // index take it into their common scale.
    EXPECT_EQ(LogCurveLimits(list, 0, 1, 25, 5), (Limits{-2, 9}));
    EXPECT_EQ(LogCurveLimits(list, 1, 1, 5, 25), (Limits{-2, 9}));
    EXPECT_EQ(LogCurveLimits(list, 2, 1, 5, 25), (Limits{100, 200}));
    EXPECT_EQ(LogCurveLimits(list, 4, 1, 5, 25), (Limits{-2, 0}));
    // Both ends of the view count.
    EXPECT_EQ(LogCurveLimits(list, 0, 1, 10, 30), (Limits{-50, 50}));
}

// Values beyond the open limits (1e308 and -1e308 in one curve) would make the common scale of
// their data index infinitely wide and every curve sharing it flat: they are left out like
// missing values, by the section's norming of a list and by the editor's.
TEST(LogCurves, ValuesNoScaleCanHoldAreLeftOut) {
    arcar read;
    ASSERT_TRUE(ReadBoreholeList(dataPath("boreholes/overflow.crt"), read));
    ASSERT_EQ(read.size(), 2u);
    ASSERT_EQ(read[0].curve.size(), 5u);
    EXPECT_EQ(read[0].curve[1].im, 1e308);  // the values read stay as they are in the file

    arcar section = read;
    PrepareBoreholeListRecords(section);
    EXPECT_EQ(section[0].valueRange, (std::array<double, 2>{10, 20}));
    EXPECT_TRUE(std::isnan(section[0].normCurve[1].im));
    EXPECT_TRUE(std::isnan(section[0].normCurve[2].im));
    EXPECT_EQ(BoreholeDrawRange(section, 1, 0, 0, 200), (std::array<double, 2>{10, 50}));

    arcar editor = read;
    NormalizeCurves(editor);
    EXPECT_EQ(editor[0].valueRange, (std::array<double, 2>{10, 20}));
    EXPECT_EQ(editor[0].normCurve.size(), 3u);
    EXPECT_EQ(LogCurveLimits(editor, 1, 0, 0, 200), (std::pair<double, double>{10, 50}));
    // The other curve of the data index keeps its shape across its column.
    editor[1].columnLeft = 100;
    editor[1].columnRight = 140;
    const LogCurveLine l = LogCurvePolyline(editor[1], 10, 50, 0);
    ASSERT_EQ(l.points.size(), 4u);
    EXPECT_EQ(l.points[0].re, 120);  // 30
    EXPECT_EQ(l.points[2].re, 140);  // 50
}

TEST(LogCurves, PolylineBetweenColumnEdges) {
    carotagedata b = logCurve(100, 0, 0, {});
    b.normCurve = {{0, 2}, {5, 4}, {10, 3}};
    b.columnLeft = 90;
    b.columnRight = 110;
    b.title = "gamma";
    b.color = 0xFF;
    LogCurveLine l = LogCurvePolyline(b, 2, 4, 50);
    EXPECT_EQ(l.points, (arofcomplexM{{90, 50}, {110, 55}, {100, 60}}));
    EXPECT_EQ(l.label, "gamma");
    EXPECT_EQ(l.color, 0xFF);
    EXPECT_FALSE(l.closed);
    // Equal limits: down the centre line.
    l = LogCurvePolyline(b, 3, 3, 0);
    EXPECT_EQ(l.points, (arofcomplexM{{100, 0}, {100, 5}, {100, 10}}));
    // The angle marker draws the curve upright.
    b.angle = NoValueMarker;
    EXPECT_EQ(LogCurvePolyline(b, 2, 4, 0).points.size(), 3u);
}

TEST(LogCurves, TurnedCurveIsClosedAlongItsAxis) {
    carotagedata b = logCurve(100, 0, 0, {});
    b.normCurve = {{2, 0}, {6, 1}};
    b.columnLeft = 90;
    b.columnRight = 110;
    b.angle = 30;
    const double a = 30 * std::numbers::pi / 180, ca = std::cos(a), sa = std::sin(a);
    const double top = 40;
    const LogCurveLine l = LogCurvePolyline(b, 0, 1, top);
    ASSERT_EQ(l.points.size(), 5u);
    EXPECT_TRUE(l.closed);
    const auto turned = [&](double h, double z) {
        return complex{(h - 100) * ca - z * sa + 100, top + (h - 100) * sa + z * ca};
    };
    const complex expected[] = {turned(90, 2), turned(110, 6), turned(100, 6), turned(100, 2), turned(90, 2)};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(l.points[k].re, expected[k].re, 1e-9);
        EXPECT_NEAR(l.points[k].im, expected[k].im, 1e-9);
    }
    EXPECT_EQ(l.points.back(), l.points.front());
    // A single point is not closed.
    b.normCurve.resize(1);
    EXPECT_EQ(LogCurvePolyline(b, 0, 1, top).points.size(), 1u);
}

TEST(LogCurves, DrawLogCurvesOfTheCurrentLine) {
    carotagedata column;
    column.kind = 2;
    arcar list{logCurve(10, 0, 0, {{0, 1}, {2, 3}}), column, logCurve(30, 0, 0, {{0, 5}, {1, 7}})};
    list[2].lineIndex = 4;  // not on line 1
    list[0].widthPercent = 5;
    NormalizeCurves(list);
    const arofcomplexM relief{{0, 100}, {20, 120}};
    const std::vector<LogCurveLine> lines = DrawLogCurves(list, 1, 0, 40, relief);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].borehole, 0u);
    EXPECT_EQ(list[0].columnLeft, 8);
    EXPECT_EQ(list[0].columnRight, 12);
    EXPECT_EQ(lines[0].points, (arofcomplexM{{8, 110}, {12, 112}}));
    // Without a relief the collar is at 0.
    EXPECT_EQ(DrawLogCurves(list, 1, 0, 40, {})[0].points.front(), (complex{8, 0}));
}

}  // namespace
}  // namespace quor
