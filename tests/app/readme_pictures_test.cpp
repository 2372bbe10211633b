// The pictures of the README's "First steps" and of the user's guide, rendered from the day's
// survey fixture in a main window of fixed size: each is written into the build folder
// ("pictures/") and compared with the committed one (docs/pictures/) within a tolerance for font
// rendering. With QUOR_UPDATE_PICTURES=1 the test writes the committed pictures instead.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

#include "app/views/modelcommands.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "views/section/modelsection.h"
#include "views/survey/stationplan.h"
#include "drawnline.h"

namespace quor {
namespace {

using test::MainFormTest;

constexpr int kWidth = 1280, kHeight = 800;

QString committedFolder() { return QDir::cleanPath(QStringLiteral(QUOR_TEST_DATA_DIR) + "/../../docs/pictures"); }
QString renderedFolder() { return QCoreApplication::applicationDirPath() + "/pictures"; }

// Fraction of the pixels of two pictures of the same size that differ visibly (by more than a
// small step in any channel); 1 when the sizes differ.
double differingFraction(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const QRgb u = p[col], v = q[col];
            if (std::abs(qRed(u) - qRed(v)) > 40 || std::abs(qGreen(u) - qGreen(v)) > 40 ||
                std::abs(qBlue(u) - qBlue(v)) > 40)
                ++differing;
        }
    }
    return double(differing) / (double(x.width()) * x.height());
}

TEST(ReadmePictureCompare, ToleratesFewChangedPixelsOnly) {
    QImage base(200, 100, QImage::Format_RGB32);
    base.fill(Qt::white);
    QImage fewPixels = base, shifted = base, other = base;
    for (int i = 0; i < 100; ++i) fewPixels.setPixel(i, 50, qRgb(0, 0, 0));  // 0.5 %
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 100; ++j) shifted.setPixel(i, j, qRgb(250, 245, 255));  // within a step
    other.fill(Qt::black);
    EXPECT_DOUBLE_EQ(differingFraction(base, base), 0.0);
    EXPECT_DOUBLE_EQ(differingFraction(base, shifted), 0.0);
    EXPECT_NEAR(differingFraction(base, fewPixels), 0.005, 1e-9);
    EXPECT_DOUBLE_EQ(differingFraction(base, other), 1.0);
    EXPECT_DOUBLE_EQ(differingFraction(base, base.scaled(199, 100)), 1.0);
}

class ReadmePicturesTest : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        RegisterModellingEngine();
    }

    // The main window at the pictures' size with the day's survey opened through "Open data".
    void openTheDaysSurvey() {
        TMainForm& f = makeForm();
        f.resize(kWidth, kHeight);
        f.show();
        QApplication::processEvents();
        dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(test::dataPath("walkthrough/day.qlf")), 1});
        f.runCommand("Opendatafile1");
        ASSERT_EQ(project.profile.lineStations.size(), 12u);
    }

    // The main window as the README shows it, after the steps done so far.
    QImage render() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return form->grab().toImage();
    }

    // Writes the rendered picture into the build folder and compares it with the committed
    // one (or, when asked, replaces the committed one).
    void check(const QImage& rendered, const QString& name, QSize size = QSize(kWidth, kHeight)) {
        ASSERT_EQ(rendered.size(), size);
        ASSERT_TRUE(QDir().mkpath(renderedFolder()));
        ASSERT_TRUE(rendered.save(renderedFolder() + "/" + name));
        const QString committed = committedFolder() + "/" + name;
        if (qEnvironmentVariable("QUOR_UPDATE_PICTURES") == "1") {
            ASSERT_TRUE(QDir().mkpath(committedFolder()));
            ASSERT_TRUE(rendered.save(committed));
            return;
        }
        const QImage expected(committed);
        ASSERT_FALSE(expected.isNull()) << committed.toStdString()
                                        << " is missing: run this test with QUOR_UPDATE_PICTURES=1";
        EXPECT_LE(differingFraction(rendered, expected), 0.02)
            << name.toStdString() << " differs from the committed picture; the rendered one is in "
            << renderedFolder().toStdString();
    }
};

TEST_F(ReadmePicturesTest, FirstStepsPicturesMatchTheProgram) {
    // 1. The day's survey opened: the default layout of the first line.
    openTheDaysSurvey();
    if (HasFatalFailure()) return;
    TMainForm& f = *form;
    check(render(), "first-steps-open.png");

    // 2. The line inverted "To end" from its first station.
    dialogs.yesNoAnswers.assign(20, true);  // go on after a station with a large misfit
    f.action("ostart1")->trigger();
    InversionButtonDown(&f, Qt::LeftButton);
    ASSERT_EQ(project.currentStation, 11);
    check(render(), "first-steps-inverted.png");
}

// The guide's pictures that the README has not: a section's menu and the "Line settings" window.
TEST_F(ReadmePicturesTest, GuidePicturesMatchTheProgram) {
    openTheDaysSurvey();
    if (HasFatalFailure()) return;
    TMainForm& f = *form;
    QApplication::processEvents();

    // 1. The first model section's menu, opened by a double click left of its plot: drawn over
    // the main window where it pops up.
    auto* section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
    ASSERT_NE(section, nullptr);
    const QPoint at(section->plotRect().left() / 2, section->plotRect().center().y());
    QPixmap menuPicture;
    dialogs.onPopup = [&](QMenu* menu) {
        menu->adjustSize();
        menuPicture = menu->grab();
    };
    QTest::mouseDClick(section, Qt::LeftButton, {}, at);
    dialogs.onPopup = nullptr;
    ASSERT_FALSE(menuPicture.isNull());
    QImage withMenu = render();
    {
        QPainter painter(&withMenu);
        const QPoint p = section->mapTo(&f, at);
        painter.drawPixmap(QPoint(std::min(p.x(), kWidth - menuPicture.width()),
                                  std::min(p.y(), kHeight - menuPicture.height())),
                           menuPicture);
    }
    check(withMenu, "guide-section-menu.png");

    // 2. "Line settings": a line drawn along line 1, then "Select" gives it its stations.
    constexpr int kPlanWidth = 1300, kPlanHeight = 700;
    QImage plan;
    int before = -1, after = -1;
    dialogs.onExec = [&](QDialog* d) {
        auto* lines = dynamic_cast<TFormsurv*>(d);
        if (!lines) return int(QDialog::Rejected);
        lines->resize(kPlanWidth, kPlanHeight);
        QApplication::processEvents();
        lines->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        std::tie(before, after) = test::DrawAlongTheFirstLineAndSelect(*lines);
        QApplication::processEvents();
        lines->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        plan = lines->grab().toImage();
        return int(QDialog::Rejected);
    };
    f.action("Setlines1")->trigger();
    dialogs.onExec = nullptr;
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 12);
    check(plan, "guide-line-settings.png", QSize(kPlanWidth, kPlanHeight));
}

}  // namespace
}  // namespace quor
