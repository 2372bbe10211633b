/*
 * Tests the report and model-table exports: text output against golden files, cell placement in
 * ReportTable and ModelTable, and workbook cells read back as numbers or strings. They also cover
 * which texts count as numbers, tables for large projects, how the file name and dialog filter
 * pick the output, and the report distance of a station listed only on another line. ExportFixture
 * installs one reportStation with spacings and MN values and clears the project in TearDown. The
 * last test builds its own project from a data file and restores the globals itself.
 */
#include "app/excelexport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <tuple>

#include <gtest/gtest.h>

#include "core/files/nativefile.h"
#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/model_fixtures.h"
#include "core/project/engine.h"
#include "core/project/forwardstate.h"
#include "core/project/linegeometry.h"
#include "core/project/lines.h"
#include "core/settings/headless_host.h"
#include "core/settings/messages.h"
#include "scripted_dialogs.h"
#include "ui/grid/gridfiles.h"
#include "test_support.h"
#include "xlsx_reader.h"

namespace quor {
namespace {

// Gives an empty array when the file cannot be opened, so a missing export fails the comparison
// instead of stopping the test.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden(const char* name) { return fileBytes(QString::fromStdString(test::dataPath(std::string("exports/") + name))); }

// The station of the report's golden file: three layers, two curves over three spacings.
StationData reportStation() {
    StationData s = test::makeModelStation({100, 20.5, 500}, {1, 5, 2}, {5, 10.25}, 100, "S1");
    s.linePos = 10;
    s.x = 100;
    s.y = 200.5;
    s.z = 15;
    s.misfit = 3.6;
    // NoValueMarker marks a missing reading. At spacing 2 of the first curve both kinds are
    // missing, which is the case that drops a report row.
    const double M = NoValueMarker;
    s.observed[0] = {{100, M, 120.5}, {M, 80, 90}};
    s.observed[1] = {{2, M, M}, {1, 1.5, M}};
    s.computed[0] = {{101, 50, 119.25}, {70, 81, 92}};
    s.computed[1] = {{2.5, 3, 4}, {1.1, 1.6, 0}};
    s.weights[0] = s.weights[1] = {{1, 1, 1}, {1, 1, 1}};
    return s;
}

struct ExportFixture : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override {
        // The report writes parameter captions, for example "Resistivity" in cell (2, 12), so the
        // language and captions are fixed before exporting.
        language = 0;
        parameterCaptions = {"Resistivity", "Polarizability"};
        test::installProject({reportStation()}, 0);
        project.profile.sp = {1, 2, 3};
        project.profile.mn = {0.5, 0.5, 1};
        // With hasMn set the report gains an "mn" column. The last used column is 7 with it and 6
        // without.
        project.profile.hasMn = true;
    }
    void TearDown() override { project = po{}; }
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(ExportFixture, ReportTextEqualsTheGoldenFile) {
    QString error;
    ASSERT_TRUE(ExportReport(path("report.txt"), error)) << error.toStdString();
    EXPECT_EQ(fileBytes(path("report.txt")), golden("report_one_station.txt"));
}

TEST_F(ExportFixture, ReportPlacesRowsAndCellsAsTheAlgorithmSays) {
    const GridTable t = ReportTable(project.profile);
    EXPECT_EQ(t.cell(0, 0), "");
    EXPECT_EQ(t.cell(1, 1), "Station #1 :");
    EXPECT_EQ(t.cell(1, 5), "#");
    // The spacing without values gives no row: curve 1 has rows 6 and 7, numbered 1 and 2.
    EXPECT_EQ(t.cell(1, 7), "2");
    // Row 7 is spacing 3 of the first curve: number 2 in column 1 and spacing value 3 in column 2.
    EXPECT_EQ(t.cell(2, 7), "3");
    // A missing kind leaves both of its cells empty, also with a computed value.
    EXPECT_EQ(t.cell(5, 7), "");
    // Kind 1 at spacing 3 is observed as missing, so both cells stay empty even though 4 was
    // computed.
    EXPECT_EQ(t.cell(6, 7), "");
    EXPECT_EQ(t.lastUsedCol(), 7);
    for (int c = 0; c < t.colCount(); ++c) EXPECT_EQ(t.cell(c, 8), "");  // between the curves
    EXPECT_EQ(t.cell(3, 9), "");
    EXPECT_EQ(t.cell(4, 9), "");
    // Row 9 is spacing 1 of the second curve: kind 0 is missing there, so columns 3 and 4 are
    // empty, and kind 1's observed 1 fills column 5.
    EXPECT_EQ(t.cell(5, 9), "1");
    EXPECT_EQ(t.cell(2, 12), "Resistivity");
    EXPECT_EQ(t.cell(4, 15), "");  // the half-space has no thickness
    // Row 15 is the last layer; its depth 15.250 is 5 + 10.25.
    EXPECT_EQ(t.cell(5, 15), "15.250");
    EXPECT_EQ(t.lastUsedRow(), 15);
    // Without MN values there is no "mn" column.
    project.profile.hasMn = false;
    EXPECT_EQ(ReportTable(project.profile).lastUsedCol(), 6);
}

TEST_F(ExportFixture, ReportWorkbookHoldsNumbersAsNumbersAndTheRestAsStrings) {
    // A computed value missing where one was observed, no misfit, a missing depth: their cells
    // stay empty.
    StationData& s = project.profile.stations.items()[0];
    s.computed[0][0][2] = NoValueMarker;
    s.misfit = NoValueMarker;
    s.depth[2] = NoValueMarker;
    QString error;
    ASSERT_TRUE(ExportReport(path("report.xlsx"), error)) << error.toStdString();
    const QJsonObject book = test::ReadXlsxCells(path("report.xlsx"), &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    const QJsonObject cells = book["cells"].toObject();
    const QJsonObject formats = book["formats"].toObject();
    const GridTable t = ReportTable(project.profile);
    int count = 0, numbers = 0, stars = 0;
    for (int r = 1; r <= t.lastUsedRow(); ++r)
        for (int c = 1; c <= t.lastUsedCol(); ++c) {
            const QString text = t.cell(c, r);
            if (text.isEmpty()) continue;
            ++count;
            // The column letter is 'A' plus c−1, which only covers columns up to Z; this table
            // uses at most 7.
            const QString ref = QString(QChar('A' + c - 1)) + QString::number(r);
            bool isNumber = false;
            const double value = text.toDouble(&isNumber);
            if (isNumber) {
                ++numbers;
                const QJsonArray cell = cells[ref].toArray();
                ASSERT_EQ(cell.size(), 2) << ref.toStdString();
                EXPECT_EQ(cell[0].toString(), "n") << ref.toStdString();
                EXPECT_DOUBLE_EQ(cell[1].toDouble(), value) << ref.toStdString();
                // The number shows as many decimals as the text had.
                const qsizetype dot = text.indexOf('.');
                // The expected format repeats one zero per decimal of the text, for example
                // "120.500" gives "0.000" and "12" gives "0".
                const QString shown = dot < 0 ? QString("0") : "0." + QString(text.size() - dot - 1, '0');
                EXPECT_EQ(formats[ref].toString(), shown) << ref.toStdString() << " " << text.toStdString();
            } else {
                stars += text == "*";
                EXPECT_EQ(cells[ref], QJsonArray({"s", text})) << ref.toStdString();
            }
        }
    // The workbook may hold no cell beyond the non-empty texts of the table; empty texts must
    // leave no cell at all.
    EXPECT_EQ(cells.size(), count);
    EXPECT_GT(numbers, 30);
    EXPECT_EQ(stars, 0);
    for (const auto& [col, row, ref] : {std::tuple{4, 7, "D7"}, {2, 4, "B4"}, {5, 15, "E15"}}) {
        EXPECT_EQ(t.cell(col, row), "") << ref;
        EXPECT_FALSE(cells.contains(ref)) << ref;
    }
    // A sum over the observed resistivities works: 100 + 120.5 + 80 + 90.
    EXPECT_EQ(cells["C6"], QJsonArray({"n", 100}));
    EXPECT_EQ(cells["C7"], QJsonArray({"n", 120.5}));
}

// Only plain decimals count: an optional leading minus, no superfluous leading zero, no plus sign,
// exponent, bare or trailing dot, comma, space or non-ASCII digit, and at most 15 digits. The
// decimal count is the number of digits after the dot.
TEST(ExportWorkbookCells, NumberTextsAreTheProgramsNumbers) {
    struct Case {
        const char* text;
        bool number;
        double value;
        int decimals;
    } cases[] = {
        {"0", true, 0, 0},          {"12", true, 12, 0},          {"-7", true, -7, 0},
        {"120.500", true, 120.5, 3}, {"-0.0025", true, -0.0025, 4}, {"0.000000000123", true, 1.23e-10, 12},
        {"123456789012345", true, 123456789012345.0, 0},
        {"1234567890123456", false, 0, 0},  // more digits than a spreadsheet keeps
        {"*", false, 0, 0},          {"007", false, 0, 0},         {"+3", false, 0, 0},
        {"1e5", false, 0, 0},        {"12.", false, 0, 0},         {".5", false, 0, 0},
        {"12,5", false, 0, 0},       {"S1", false, 0, 0},          {"-", false, 0, 0},
        {"Nan", false, 0, 0},        {" 12", false, 0, 0},         {"١٢", false, 0, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        int decimals = -1;
        EXPECT_EQ(XlsxNumberText(QString::fromUtf8(c.text), value, decimals), c.number) << c.text;
        if (!c.number) continue;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        EXPECT_EQ(decimals, c.decimals) << c.text;
    }
}

TEST_F(ExportFixture, ModelTableLeavesShorterModelsEmpty) {
    // S2 has only two layers, so its third resistivity and its second thickness cells stay empty.
    StationData second = test::makeModelStation({50, 60}, {}, {7}, 0, "S2");
    second.x = 110;
    second.z = 14;
    auto& stations = project.profile.stations.items();
    stations.push_back(second);
    QString error;
    ASSERT_TRUE(ExportModelTable(path("map.txt"), error)) << error.toStdString();
    EXPECT_EQ(fileBytes(path("map.txt")), golden("model_table_two_stations.txt"));
    const GridTable t = ModelTable(project.profile);
    EXPECT_EQ(t.cell(8, 3), "");   // Resistivity3 of S2
    EXPECT_EQ(t.cell(13, 3), "");  // H2 of S2
}

TEST_F(ExportFixture, LargeProjectsAreWrittenWhole) {
    // 25 layers need 78 columns of the model table; 400 stations of 20 spacings need more than
    // 7000 report rows.
    std::vector<StationData> stations;
    for (int i = 0; i < 400; ++i) {
        StationData s;
        s.params[0].assign(25, 10.0 + i);
        s.hasParamKind = {true, false};  // a model of resistivities
        s.thickness.assign(24, 1.0);
        s.depth.assign(25, 0.0);
        s.observed[0] = {arofdoubleM(20, 100.0)};
        s.observed[1] = {arofdoubleM(20, NoValueMarker)};
        s.computed[0] = s.computed[1] = {arofdoubleM(20, 90.0)};
        stations.push_back(s);
    }
    test::installProject(stations, 0);
    project.profile.sp.assign(20, 1.0);
    const GridTable model = ModelTable(project.profile);
    // Row 401 is the last of 400 stations, after the header row.
    EXPECT_EQ(model.cell(5 + 3 * 25 - 1, 401), "1");  // H24 of the last station
    const GridTable report = ReportTable(project.profile);
    // Per station the expected count is 5 rows, plus one row for each of the 20 spacings, 1 more
    // row and 25 layer rows, giving 400 · 51 = 20400.
    EXPECT_EQ(report.lastUsedRow(), 400 * (5 + 20 + 1 + 25));
    // The last row belongs to the last station, whose values are 10 + 399 = 409.
    EXPECT_EQ(report.cell(2, report.lastUsedRow()), "409");
}

TEST_F(ExportFixture, TheNameChoosesTheOutput) {
    QString error;
    EXPECT_TRUE(ExportReport(path("REPORT.XLS"), error));
    EXPECT_TRUE(ExportReport(path("plain.csv"), error));
    // Both names are expected to succeed while leaving no file, hidden ones included, in the
    // folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(ExportReport("/nonexistent/folder/r.txt", error));
    EXPECT_EQ(error, "Cannot create file /nonexistent/folder/r.txt");
}

TEST_F(ExportFixture, MenuCommandsForceTheExtensionOfTheChosenFilter) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
    // Each answer is a path and a filter index. "rep.dat" with filter 1 becomes rep.xlsx, "map"
    // with filter 2 becomes map.txt, and "bad/x" becomes bad/x.txt in a folder that does not
    // exist.
    dialogs.fileAnswers = {{path("rep.dat"), 1}, {path("map"), 2}, {path("bad/x"), 2}};
    Report1Click(nullptr);
    Map1Click(nullptr);
    EXPECT_TRUE(QFile::exists(path("rep.xlsx")));
    EXPECT_EQ(fileBytes(path("map.txt")).left(1), "#");
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].text, "Excel files|*.xlsx;*.xls|Text files|*.txt");
    Report1Click(nullptr);
    EXPECT_EQ(dialogs.kinds(), (QStringList{"save", "save", "save", "message"}));
    EXPECT_EQ(dialogs.calls.back().text, "Cannot create file " + path("bad/x.txt"));
    // The scripted answers are used up, so this dialog counts as cancelled and no second message
    // appears.
    Report1Click(nullptr);  // cancelled: nothing happens
    EXPECT_EQ(dialogs.kinds().count("message"), 1);
}

TEST(FormatExportNumber, DigitsAndMarker) {
    EXPECT_EQ(FormatExportNumber(2, 12.0), "12");
    EXPECT_EQ(FormatExportNumber(2, NoValueMarker), "*");
    EXPECT_EQ(FormatExportNumber(3, 0.05), "0.05000");
    EXPECT_EQ(FormatExportNumber(0, 3.6), "3.6");
}

// The report's "Distance" of a station that only another line lists is its position along that
// line, worked out when the project opens, not when that line is first shown: a station without a
// location ticked onto line 3 (one step before its first station), saved, opened again on line 1.
TEST(ExcelReport, DistanceOfAStationOnAnotherLineIsItsPositionThere) {
    ScopedHeadlessHost host;
    project = po{};
    surveyPlan = SurveyPlan{};
    newProjectFlag = true;
    // The engine is stubbed so that computing copies the observed values and every geometry factor
    // is 1, keeping the test free of the real solver.
    engine().computeStation = [](StationData& s, bool, bool) { s.computed = s.observed; };
    engine().prepareElectrodeGeometry = [](const ProfileData& p) { geomFactors.assign(p.sp.size(), 1.0); };
    ASSERT_TRUE(OpenDataFile(0, test::dataPath("open/places_three_lines.qlf")));
    // The lines dialog is scripted to make line index 2 active, tick station U onto it and assign
    // the ticked stations to that line.
    host->onLinesDialog = [](SurveyPlan& plan) {
        SetActiveLine(plan, project.profile, 2);
        for (p3& st : plan.stations)
            if (st.name == "U") st.onLine = true;
        RefreshActiveLine(plan, project.profile);
        AssignStationsToLine(plan, project.profile, false);
        return true;
    };
    SetLines(project);
    host->onLinesDialog = nullptr;
    QTemporaryDir dir;
    const std::string saved = dir.filePath("three.qlp").toStdString();
    std::string error;
    ASSERT_TRUE(SaveProject(saved, error)) << error;
    ASSERT_TRUE(OpenDataFile(0, saved));
    ASSERT_EQ(project.profile.currentLine, 0);
    StoreLineStations();
    const GridTable t = ReportTable(project.profile);
    bool found = false;
    for (int r = 1; r <= t.lastUsedRow(); ++r)
        if (t.cell(2, r) == "U") {
            found = true;
            EXPECT_EQ(t.cell(1, r + 1), "Distance :");
            EXPECT_EQ(t.cell(2, r + 1), FormatExportNumber(2, -10));
        }
    EXPECT_TRUE(found);
    // This test has no fixture, so it restores the engine, project and survey plan itself for the
    // tests that follow.
    engine() = EngineEntryPoints{};
    project = po{};
    surveyPlan = SurveyPlan{};
}

}  // namespace
}  // namespace quor
