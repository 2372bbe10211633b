// Data added to a project without lines: the added stations stand after the others in the
// project, whatever their positions, and the views that go from station to station along the
// line take them in their order along it. Five stations with positions only, then one located
// station at 250 added with File > "Open data": both model sections are filled over the whole
// line, every station in its own column, and the arrow keys step along the line. The exports
// that list the stations of the line ("Joint_inv file", "Pseudo BH data", the pseudo-section's
// "Save XYZ file") list them along the line too, read back from the files.
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/geology/boreholelist.h"
#include "core/project/project.h"
#include "exported_text.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "ui/chart/lookmap.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class AddedStationsOrder : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        for (const char* name : {"five_positions.qlf", "one_located.qlf"})
            fs::copy_file(test::dataPath(std::string("section/") + name), path(name));
    }
    void openData(const std::string& name) {
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path(name)), 1});
        form->action("Opendatafile1")->trigger();
    }
    std::string currentName() const {
        return project.profile.lineStations[static_cast<size_t>(project.currentStation)].name;
    }
};

// Share of the pixels of a rectangle of the picture that have the colour c.
double shareOfColour(const QImage& image, QRect r, const QColor& c) {
    r = r.normalized().intersected(image.rect());
    if (r.isEmpty()) return 0.0;
    int hits = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) hits += image.pixel(x, y) == c.rgb();
    return static_cast<double>(hits) / (r.width() * r.height());
}

TEST_F(AddedStationsOrder, SectionsAndKeysFollowTheLine) {
    TMainForm& f = makeForm();
    f.resize(1280, 900);
    f.show();
    openData("five_positions.qlf");
    dialogs.yesNoAnswers.push_back(true);  // "Add data in existing project"
    openData("one_located.qlf");

    // The project as the add leaves it: the added station after the others, no lines.
    const StationArray& line = project.profile.lineStations;
    ASSERT_TRUE(project.profile.lines.empty());
    std::vector<std::string> names;
    for (const StationData& s : line) names.push_back(s.name);
    ASSERT_EQ(names, (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "Q5", "X1"}));
    const std::vector<std::string> along{"Q1", "Q2", "X1", "Q3", "Q4", "Q5"};

    // Both sections: one column per station, side by side from 100 to 500 in the order along
    // the line, each around its own station and painted in the colour of its first layer.
    int sections = 0;
    for (ModelSectionView* v : viewRegistry().modelSections) {
        auto* section = dynamic_cast<TModelSection*>(v);
        if (section == nullptr) continue;
        ++sections;
        SCOPED_TRACE(section->parameter);
        ASSERT_TRUE(section->built);
        ASSERT_EQ(section->columnRanges.size(), line.size());
        EXPECT_FLOAT_EQ(section->xMin, 100.0f);
        EXPECT_FLOAT_EQ(section->xMax, 500.0f);
        std::vector<size_t> byPosition(line.size());
        for (size_t i = 0; i < line.size(); ++i) byPosition[i] = i;
        std::sort(byPosition.begin(), byPosition.end(), [&](size_t a, size_t b) { return line[a].linePos < line[b].linePos; });
        double edge = 100.0;
        for (size_t k = 0; k < byPosition.size(); ++k) {
            const size_t i = byPosition[k];
            EXPECT_EQ(line[i].name, along[k]);
            const complex c = section->columnRanges[i];
            EXPECT_DOUBLE_EQ(c.re, edge) << line[i].name;
            EXPECT_LE(c.re, line[i].linePos) << line[i].name;
            EXPECT_GE(c.im, line[i].linePos) << line[i].name;
            edge = c.im;
        }
        EXPECT_DOUBLE_EQ(edge, 500.0);

        section->replot(QCustomPlot::rpImmediateRefresh);
        QApplication::processEvents();
        const QImage& picture = section->sectionImage();
        ASSERT_FALSE(picture.isNull());
        for (size_t i = 0; i < line.size(); ++i) {
            const StationData& s = line[i];
            const size_t p = static_cast<size_t>(section->parameter);
            ASSERT_GE(s.depth.size(), 2u);
            const complex c = section->columnRanges[i];
            const QRect cell(QPoint(section->XToPixel(c.re) + 2, section->DepthToPixel(s.depth[0]) + 2),
                             QPoint(section->XToPixel(c.im) - 2, section->DepthToPixel(s.depth[1]) - 2));
            const QColor colour = ChartColorToQColor(section->ValueToColor(s.params[p][0]));
            EXPECT_GT(shareOfColour(picture, cell, colour), 0.5) << s.name;
        }
    }
    EXPECT_EQ(sections, 2);

    // The arrow keys go from station to station along the line and stop at its ends.
    QWidget* focus = dynamic_cast<QWidget*>(viewRegistry().modelSections[0]);
    ASSERT_NE(focus, nullptr);
    std::vector<std::string> visited{currentName()};
    ASSERT_EQ(visited.front(), "Q1");
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(focus, Qt::Key_Right);
        if (currentName() != visited.back()) visited.push_back(currentName());
    }
    EXPECT_EQ(visited, along);
    std::vector<std::string> back{currentName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(focus, Qt::Key_Left);
        if (currentName() != back.back()) back.push_back(currentName());
    }
    EXPECT_EQ(back, std::vector<std::string>(along.rbegin(), along.rend()));
}

QStringList fileLines(const std::string& name) { return test::fileLines(QString::fromStdString(name)); }
using test::number;
using test::words;

TEST_F(AddedStationsOrder, ExportsListTheStationsAlongTheLine) {
    TMainForm& f = makeForm();
    f.resize(1280, 900);
    f.show();
    openData("five_positions.qlf");
    dialogs.yesNoAnswers.push_back(true);  // "Add data in existing project"
    openData("one_located.qlf");
    ASSERT_TRUE(project.profile.lines.empty());
    ASSERT_EQ(project.profile.lineStations.size(), 6u);
    ASSERT_EQ(project.profile.lineStations[5].name, "X1");  // the added station stands last
    const std::vector<std::string> along{"Q1", "Q2", "X1", "Q3", "Q4", "Q5"};
    const std::vector<double> positions{100, 200, 250, 300, 400, 500};

    // "Joint_inv file": a block per station opened by "<position> pos of <name> in m".
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("joint.txt")), 1});
    f.action("Jointinvfile1")->trigger();
    std::vector<std::string> names;
    std::vector<double> at;
    for (const QString& l : fileLines(path("joint.txt"))) {
        const QStringList w = words(l);
        if (w.size() == 6 && w[1] == "pos" && w[2] == "of") {
            at.push_back(number(w[0]));
            names.push_back(w[3].toStdString());
        }
    }
    EXPECT_EQ(names, along) << "Joint_inv file";
    EXPECT_EQ(at, positions) << "Joint_inv file";

    // "Pseudo BH data", read back by the program's borehole list reader.
    ASSERT_NE(viewRegistry().modelSections[0], nullptr);
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("bh.crt")), 1});
    f.action("PseudoBHdata1")->trigger();
    arcar boreholes;
    ASSERT_TRUE(ReadBoreholeList(path("bh.crt"), boreholes));
    names.clear();
    at.clear();
    for (const carotagedata& b : boreholes) {
        names.push_back(b.title);
        at.push_back(b.x);
    }
    EXPECT_EQ(names, along) << "Pseudo BH data";
    EXPECT_EQ(at, positions) << "Pseudo BH data";

    // The pseudo-section's "Save XYZ file": the readings of each station together, the stations
    // in their order along the line (one block per position, the blocks in ascending order).
    TPseudoSection* pseudo = nullptr;
    for (PseudoSectionView* v : viewRegistry().pseudoSections)
        if (auto* p = dynamic_cast<TPseudoSection*>(v); p != nullptr && pseudo == nullptr) pseudo = p;
    ASSERT_NE(pseudo, nullptr);
    const size_t marks = pseudo->stationMarks.size();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("pseudo.txt")), 1});
    dialogs.popupAnswers.push_back(QStringLiteral("Save XYZ file"));
    const QRect r = pseudo->plotRect();
    QTest::mouseDClick(pseudo, Qt::LeftButton, {}, QPoint(r.right() + 30, r.center().y()));
    QApplication::processEvents();
    const QStringList xyz = fileLines(path("pseudo.dat"));
    ASSERT_GT(xyz.size(), 1);
    EXPECT_EQ(words(xyz[0]).mid(0, 4), (QStringList{"X", "-Z", "-lg(Z)", "P"}));
    at.clear();
    size_t rows = 0;
    for (int i = 1; i < xyz.size(); ++i) {
        const double x = number(words(xyz[i]).value(0));
        ++rows;
        if (at.empty() || at.back() != x) at.push_back(x);
    }
    EXPECT_EQ(at, positions) << "Save XYZ file";
    EXPECT_EQ(rows, positions.size() * project.profile.sp.size());
    // The markers still name the stations in their own order.
    EXPECT_EQ(marks, project.profile.lineStations.size());
    for (size_t i = 0; i < marks; ++i) EXPECT_EQ(pseudo->stationMarks[i].re, project.profile.lineStations[i].linePos) << i;
}

}  // namespace
}  // namespace quor
