#include "app/excelexport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/model_fixtures.h"
#include "core/settings/messages.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "xlsx_reader.h"

namespace quor {
namespace {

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
        language = 0;
        parameterCaptions = {"Resistivity", "Polarizability"};
        test::installProject({reportStation()}, 0);
        project.profile.sp = {1, 2, 3};
        project.profile.mn = {0.5, 0.5, 1};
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
    EXPECT_EQ(t.cell(2, 7), "3");
    // A missing kind leaves both of its cells empty, also with a computed value.
    EXPECT_EQ(t.cell(5, 7), "");
    EXPECT_EQ(t.cell(6, 7), "");
    EXPECT_EQ(t.lastUsedCol(), 7);
    for (int c = 0; c < t.colCount(); ++c) EXPECT_EQ(t.cell(c, 8), "");  // between the curves
    EXPECT_EQ(t.cell(3, 9), "");
    EXPECT_EQ(t.cell(4, 9), "");
    EXPECT_EQ(t.cell(5, 9), "1");
    EXPECT_EQ(t.cell(2, 12), "Resistivity");
    EXPECT_EQ(t.cell(4, 15), "");  // the half-space has no thickness
    EXPECT_EQ(t.cell(5, 15), "15.250");
    EXPECT_EQ(t.lastUsedRow(), 15);
    // Without MN values there is no "mn" column.
    project.profile.hasMn = false;
    EXPECT_EQ(ReportTable(project.profile).lastUsedCol(), 6);
}

TEST_F(ExportFixture, ReportWorkbookHoldsTheSameStringsInTheSameCells) {
    QString error;
    ASSERT_TRUE(ExportReport(path("report.xlsx"), error)) << error.toStdString();
    const QJsonObject book = test::ReadXlsxCells(path("report.xlsx"), &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    const QJsonObject cells = book["cells"].toObject();
    const GridTable t = ReportTable(project.profile);
    int count = 0;
    for (int r = 1; r <= t.lastUsedRow(); ++r)
        for (int c = 1; c <= t.lastUsedCol(); ++c) {
            if (t.cell(c, r).isEmpty()) continue;
            ++count;
            const QString ref = QString(QChar('A' + c - 1)) + QString::number(r);
            EXPECT_EQ(cells[ref], QJsonArray({"s", t.cell(c, r)})) << ref.toStdString();
        }
    EXPECT_EQ(cells.size(), count);
}

TEST_F(ExportFixture, ModelTableLeavesShorterModelsEmpty) {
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
    EXPECT_EQ(model.cell(5 + 3 * 25 - 1, 401), "1");  // H24 of the last station
    const GridTable report = ReportTable(project.profile);
    EXPECT_EQ(report.lastUsedRow(), 400 * (5 + 20 + 1 + 25));
    EXPECT_EQ(report.cell(2, report.lastUsedRow()), "409");
}

TEST_F(ExportFixture, TheNameChoosesTheOutput) {
    QString error;
    EXPECT_TRUE(ExportReport(path("REPORT.XLS"), error));
    EXPECT_TRUE(ExportReport(path("plain.csv"), error));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_FALSE(ExportReport("/nonexistent/folder/r.txt", error));
    EXPECT_EQ(error, "Cannot create file /nonexistent/folder/r.txt");
}

TEST_F(ExportFixture, MenuCommandsForceTheExtensionOfTheChosenFilter) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scope(dialogs);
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
    Report1Click(nullptr);  // cancelled: nothing happens
    EXPECT_EQ(dialogs.kinds().count("message"), 1);
}

TEST(FormatExportNumber, DigitsAndMarker) {
    EXPECT_EQ(FormatExportNumber(2, 12.0), "12");
    EXPECT_EQ(FormatExportNumber(2, NoValueMarker), "*");
    EXPECT_EQ(FormatExportNumber(3, 0.05), "0.05000");
    EXPECT_EQ(FormatExportNumber(0, 3.6), "3.6");
}

}  // namespace
}  // namespace quor
