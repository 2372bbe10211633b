// The depth range of the model sections over a day's work on several lines: a section keeps the
// range it was built with through line changes, also through a line whose stations lack its
// parameter (where it stands empty), so that the two sections of a line always agree and show
// the line's models to their deepest boundary. Four lines of six stations; line 3 has
// chargeability, line 4 has none and only short spacings (shallower models).
#include <QApplication>
#include <QComboBox>
#include <QtTest/QTest>

#include <algorithm>
#include <filesystem>

#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "ui/chart/chartaxis.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

enum { ItemRefresh = 7 };

class SectionDepth : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
        fs::copy_file(test::dataPath("section/four_lines.qlf"), path("four_lines.qlf"));
    }
    void TearDown() override {
        form.reset();
        inversionRunning = false;
        stopRequested = false;
        MainFormTest::TearDown();
    }
    // The model section of a parameter (0 resistivity, 1 chargeability).
    static TModelSection* section(int parameter) {
        for (ModelSectionView* v : viewRegistry().modelSections)
            if (auto* s = dynamic_cast<TModelSection*>(v); s != nullptr && s->parameter == parameter) return s;
        return nullptr;
    }
    // The deepest boundary of the current line's models.
    static double deepest() {
        double d = 0;
        for (const StationData& s : project.profile.lineStations)
            if (!s.depth.empty()) d = std::max(d, s.depth.back());
        return d;
    }
};

TEST_F(SectionDepth, BothSectionsKeepTheirRangeThroughALineWithoutChargeability) {
    maxiter = 3;
    eps_Alarm = 1e9;  // no question between stations
    TMainForm& f = makeForm();
    f.resize(1280, 900);
    f.show();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(path("four_lines.qlf")), 1});
    f.action("Opendatafile1")->trigger();
    ASSERT_EQ(project.profile.lines.size(), 4u);
    TModelSection* resistivity = section(0);
    TModelSection* chargeability = section(1);
    ASSERT_NE(resistivity, nullptr);
    ASSERT_NE(chargeability, nullptr);
    ASSERT_TRUE(chargeability->built);
    const float top = resistivity->zTop, bottom = resistivity->zBottom;
    ASSERT_FLOAT_EQ(chargeability->zTop, top);
    ASSERT_FLOAT_EQ(chargeability->zBottom, bottom);

    // "To end" from the first station of line 3, then of line 4, then line 3 again.
    QComboBox* lines = f.lineSelector();
    ToolbarButton* invert = f.button("abcToolbarButton4");
    ASSERT_NE(invert, nullptr);
    dialogs.popupAnswers.push_back("To end");
    QTest::mouseClick(invert, Qt::RightButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.action("ostart1")->isChecked());
    for (int line : {2, 3}) {
        lines->setCurrentIndex(line);
        ASSERT_EQ(project.profile.currentLine, line);
        ASSERT_EQ(project.currentStation, 0);
        const double before = project.profile.lineStations[5].misfit;
        QTest::mouseClick(invert, Qt::LeftButton);
        ASSERT_EQ(project.currentStation, 5);
        ASSERT_NE(project.profile.lineStations[5].misfit, before);  // the run reached the end
    }
    EXPECT_FALSE(chargeability->built);  // line 4: nothing to show
    lines->setCurrentIndex(2);
    ASSERT_EQ(project.profile.currentLine, 2);
    ASSERT_GT(bottom, deepest());  // the inversion made the models of line 3 shallower

    // Both sections of line 3 show the same range, the one they were built with, and their depth
    // axes say so.
    ASSERT_TRUE(chargeability->built);
    EXPECT_FLOAT_EQ(chargeability->zTop, top);
    EXPECT_FLOAT_EQ(chargeability->zBottom, bottom);
    EXPECT_FLOAT_EQ(resistivity->zBottom, bottom);
    resistivity->replot(QCustomPlot::rpImmediateRefresh);
    chargeability->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_DOUBLE_EQ(chargeability->leftAxis()->minimum(), resistivity->leftAxis()->minimum());
    EXPECT_DOUBLE_EQ(chargeability->leftAxis()->maximum(), resistivity->leftAxis()->maximum());

    // "Refresh section" takes the range from the line's models: down to their deepest boundary.
    chargeability->PopupMenuClick(ItemRefresh);
    EXPECT_TRUE(chargeability->built);
    EXPECT_FLOAT_EQ(chargeability->zBottom, static_cast<float>(deepest()));
    // Line 4 and back: the refreshed range stays.
    const float refreshed = chargeability->zBottom;
    lines->setCurrentIndex(3);
    lines->setCurrentIndex(2);
    EXPECT_FLOAT_EQ(chargeability->zBottom, refreshed);
}

}  // namespace
}  // namespace quor
