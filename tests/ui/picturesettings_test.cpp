#include <gtest/gtest.h>

#include "file_size_limit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "ui/chart/chart.h"
#include "ui/chart/picturesettings.h"
#include "ui/viewkit/viewinterfaces.h"
#include "scripted_dialogs.h"
#include "test_support.h"

using namespace quor;
using namespace quor::test;

namespace {

QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

quint32 le32(const QByteArray& b, int offset) {
    quint32 u = 0;
    for (int i = 0; i < 4; ++i) u |= quint32(static_cast<unsigned char>(b[offset + i])) << (8 * i);
    return u;
}

// A chart with a line series on axes of known limits.
struct TestChart : Chart {
    TestChart() {
        resize(400, 300);
        bottomAxis()->setMinMax(0, 500);
        leftAxis()->setMinMax(0, 100);
        bottomAxis()->setTitle("Distance");
        leftAxis()->setTitle("Depth");
        title()->lines = QStringList{"Section"};
        ChartSeries* s = addSeries();
        s->addXY(0, 0);
        s->addXY(500, 100);
    }
};

// A model section as the picture settings see it: a chart that is also a ModelSectionView.
struct TestSection : Chart, ModelSectionView {
    TestSection() {
        resize(400, 300);
        bottomAxis()->setMinMax(0, 500);
        leftAxis()->setMinMax(0, 100);
    }
    void SetProfile(po&) override {}
    void SetCurrentStation(int) override {}
    void HighlightStation(int, int32_t) override {}
    void PaintColumn(int) override {}
    void RefreshEditedLayer(int, int, int) override {}
    int FindJoinedPseudoSection() override { return -1; }
    void LoadSettings() override {}
};

struct PictureSettingsTest : ::testing::Test {
    std::filesystem::path dir = scratchDir("picturesettings");
    Tprntset form;
    ScriptedDialogs dialogs;
    ScopedDialogs scope{dialogs};

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
    void scaled(const char* v, const char* h, const char* r, int k) {
        form.CheckBox1->setChecked(false);
        form.Edit1->setText(v);
        form.Edit2->setText(h);
        form.Edit3->setText(r);
        form.SpinEdit1->setValue(k);
    }
};

}  // namespace

TEST_F(PictureSettingsTest, FormStartsWithItsInitialValues) {
    EXPECT_EQ(form.windowTitle(), "Picture settings");
    EXPECT_EQ(form.size(), QSize(258, 232));
    EXPECT_EQ(form.Edit1->text(), "20");
    EXPECT_EQ(form.Edit2->text(), "50");
    EXPECT_EQ(form.Edit3->text(), "100");
    EXPECT_EQ(form.SpinEdit1->value(), 0);
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.CheckBox1->text(), "Automatic");
    EXPECT_EQ(form.BitBtn1->text(), "Ok");
    form.Edit3->setText("72,5");
    EXPECT_DOUBLE_EQ(form.resolution(), 72.5);
    form.Edit3->setText("abc");
    EXPECT_EQ(form.resolution(), NoValueMarker);
    // Every caption is shown whole, the "1:" and "+" at its end included, and stays left of its box.
    const std::pair<QLabel*, QWidget*> rows[] = {
        {form.Label1, form.Edit1}, {form.Label2, form.Edit2}, {form.Label3, form.Edit3}, {form.Label4, form.SpinEdit1}};
    for (const auto& [label, box] : rows) {
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(textWidth + 2 * label->margin(), label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(label->geometry().right(), box->geometry().left()) << label->text().toStdString();
        EXPECT_GE(label->x(), 0);
    }
}

TEST_F(PictureSettingsTest, OkClosesTheKeptWindowAndItKeepsItsValues) {
    dialogs.onExec = [](QDialog* d) {
        auto* e = d->findChild<QLineEdit*>("Edit2");
        e->setText("250");
        QTest::mouseClick(d->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        return d->result();
    };
    ShowPictureSettings();
    ASSERT_EQ(dialogs.kinds(), QStringList{"exec"});
    EXPECT_EQ(dialogs.calls[0].caption, "Picture settings");
    EXPECT_EQ(&prntset(), &prntset());
    EXPECT_EQ(prntset().Edit2->text(), "250");
    EXPECT_FALSE(prntset().isVisible());
    prntset().Edit2->setText("50");
}

TEST(BmpResolution, PixelsPerMetreOfResolutions) {
    EXPECT_EQ(DpiToPixelsPerMetre(100), 3937);
    EXPECT_EQ(DpiToPixelsPerMetre(96), 3780);
    EXPECT_EQ(DpiToPixelsPerMetre(300), 11811);
    EXPECT_EQ(DpiToPixelsPerMetre(0), -1);
    EXPECT_EQ(DpiToPixelsPerMetre(-5), -1);
    EXPECT_EQ(DpiToPixelsPerMetre(NoValueMarker), -1);
    EXPECT_EQ(DpiToPixelsPerMetre(1e9), -1);  // beyond the 32-bit field
}

TEST_F(PictureSettingsTest, SetBitmapResolutionWritesBothFieldsAndNothingElse) {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString name = path("qt.bmp");
    ASSERT_TRUE(image.save(name, "BMP"));
    const QByteArray before = readAll(name);
    ASSERT_EQ(le32(before, 14), 40u);

    form.Edit3->setText("100");
    ASSERT_TRUE(form.SetBitmapResolution(name.toStdString()));
    const QByteArray after = readAll(name);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(le32(after, 38), 3937u);
    EXPECT_EQ(le32(after, 42), 3937u);
    for (int i = 0; i < after.size(); ++i) {
        if (i < 38 || i >= 46) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    QImage back(name);
    EXPECT_EQ(back.dotsPerMeterX(), 3937);
    EXPECT_EQ(back.pixel(3, 2), QColor(Qt::green).rgb());
}

TEST_F(PictureSettingsTest, BitmapWithAnotherInformationHeaderKeepsItsFields) {
    // A 108-byte information header (version 4): the fields at 38 and 42 mean something else.
    QByteArray bmp(14 + 108 + 4, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[2] = char(bmp.size());
    bmp[10] = char(14 + 108);
    bmp[14] = char(108);
    for (int i = 38; i < 46; ++i) bmp[i] = char(0x11 * (i - 37));
    const QString name = path("v4.bmp");
    ASSERT_TRUE(writeAll(name, bmp));
    form.Edit3->setText("100");
    EXPECT_TRUE(form.SetBitmapResolution(name.toStdString()));
    EXPECT_EQ(readAll(name), bmp);

    // A file too short for the header, a missing file and an unusable resolution.
    ASSERT_TRUE(writeAll(path("short.bmp"), "BM\x10"));
    EXPECT_TRUE(form.SetBitmapResolution(path("short.bmp").toStdString()));
    EXPECT_EQ(readAll(path("short.bmp")), QByteArray("BM\x10"));
    EXPECT_FALSE(form.SetBitmapResolution(path("none.bmp").toStdString()));
    EXPECT_FALSE(QFileInfo::exists(path("none.bmp")));
    form.Edit3->setText("0");
    EXPECT_FALSE(form.SetBitmapResolution(name.toStdString()));
    EXPECT_EQ(readAll(name), bmp);
}

TEST(ScaledPictureSize, PlotAreaSpansTheRangesAtTheScales) {
    // 0..500 at 1:50 is 10 cm, at 100 dpi 393.70... pixels, plus the chart outside the plot.
    const ScaledPictureSize s = ComputeScaledPictureSize(0, 500, 0, 100, 300, 200, QSize(400, 260), 50, 20, 100);
    EXPECT_NEAR(s.width, 10 * 100 / 2.54 + 100, 1e-9);
    EXPECT_NEAR(s.height, 5 * 100 / 2.54 + 60, 1e-9);
}

TEST_F(PictureSettingsTest, AutomaticSavesTheChartAtItsSizeUnderBmp) {
    TestChart chart;
    ASSERT_TRUE(form.SaveScaledPicture(path("section.png").toStdString(), chart));
    EXPECT_FALSE(QFileInfo::exists(path("section.png")));
    const QByteArray bytes = readAll(path("section.bmp"));
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    QImage image(path("section.bmp"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 300));
    EXPECT_TRUE(dialogs.calls.empty());

    // A dot in a folder's name is no extension.
    std::filesystem::create_directories(dir / "a.b");
    ASSERT_TRUE(form.SaveScaledPicture((dir / "a.b" / "plain").string(), chart));
    EXPECT_TRUE(QFileInfo::exists(path("a.b/plain.bmp")));
}

TEST_F(PictureSettingsTest, ScaledPictureHasThePlotAreaAtTrueScaleAndTheResolution) {
    TestChart chart;
    scaled("20", "50", "100", 0);
    ASSERT_TRUE(form.SaveScaledPicture(path("scaled.xyz").toStdString(), chart)) << form.lastError().toStdString();
    // The chart is laid out for its own size again: its plot lengths are those the size used.
    const double lx = std::abs(chart.bottomAxis()->valueToPixel(500) - chart.bottomAxis()->valueToPixel(0));
    const double ly = std::abs(chart.leftAxis()->valueToPixel(100) - chart.leftAxis()->valueToPixel(0));
    ASSERT_GT(lx, 100);
    const int w = RoundToInt(500.0 / 50 * 100 / 2.54 + (400 - lx));
    const int h = RoundToInt(100.0 / 20 * 100 / 2.54 + (300 - ly));
    QImage image(path("scaled.bmp"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(w, h));
    EXPECT_EQ(image.dotsPerMeterX(), 3937);
    EXPECT_EQ(image.dotsPerMeterY(), 3937);
    EXPECT_TRUE(dialogs.calls.empty());
}

// The true scale is the scale of the axes in the picture: from its Minimum to its Maximum an axis
// is exactly its range at the scale and resolution long, also when it starts or ends inside the
// plot by a percentage of the plot (the model section's depth axis starts 5 % below the top, the
// geological editor's 10 %). Measured in the saved picture on a red line across the plot.
TEST_F(PictureSettingsTest, AxesSpanTheirRangesAtTheScalesInTheSavedPicture) {
    struct Case {
        const char *v, *h, *r;
        double leftStart, leftEnd, bottomStart, bottomEnd;
    };
    const Case cases[] = {
        {"10", "20", "300", 0, 100, 0, 100},
        {"10", "20", "300", 5, 100, 0, 100},
        {"10", "20", "254", 5, 100, 0, 100},
        {"20", "50", "254", 10, 90, 10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.v) + " " + c.h + " " + c.r + " " + std::to_string(c.leftStart));
        TestChart chart;
        chart.chartLegend()->visible = false;  // its line would count as the series'
        chart.leftAxis()->axisLook().startPosition = c.leftStart;
        chart.leftAxis()->axisLook().endPosition = c.leftEnd;
        chart.bottomAxis()->axisLook().startPosition = c.bottomStart;
        chart.bottomAxis()->axisLook().endPosition = c.bottomEnd;
        ChartSeries* line = chart.series(0);
        line->clear();
        // Inside the plot (the plot's edge would cut the line's ends): 400 and 80 units long.
        line->addXY(50, 10);
        line->addXY(450, 90);
        line->seriesLook().seriesColor = 0x0000FF;  // red
        scaled(c.v, c.h, c.r, 0);
        ASSERT_TRUE(form.SaveScaledPicture(path("true").toStdString(), chart)) << form.lastError().toStdString();
        const QImage image(path("true.bmp"));
        ASSERT_FALSE(image.isNull());
        QRect red;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor q(image.pixel(x, y));
                if (q.red() > 200 && q.green() < 200 && q.blue() < 200) red |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(red.isEmpty());
        const double dotsPerCm = std::stod(c.r) / 2.54;
        // The line's smoothed ends may lose a dot each.
        EXPECT_NEAR(red.width() - 1, 400 / std::stod(c.h) * dotsPerCm, 3);
        EXPECT_NEAR(red.height() - 1, 80 / std::stod(c.v) * dotsPerCm, 3);
    }
}

TEST_F(PictureSettingsTest, FontsGrowWhileThePictureIsMadeAndComeBackExactly) {
    TestChart chart;
    chart.series(0)->seriesLook().marks.font.setSize(7);
    std::vector<ChartFont> before;
    for (ChartFont* f : chart.fontList()) before.push_back(*f);
    int seenTitle = 0, seenMarks = 0;
    chart.onBeforeDrawSeries = [&](QPainter&) {
        // The largest size seen: the chart is drawn again after the fonts are back.
        seenTitle = std::max(seenTitle, chart.bottomAxis()->look().titleFont.size);
        seenMarks = std::max(seenMarks, chart.series(0)->seriesLook().marks.font.size);
    };
    scaled("20", "50", "100", 3);
    ASSERT_TRUE(form.SaveScaledPicture(path("big").toStdString(), chart));
    EXPECT_EQ(seenTitle, before[6].size + 3);  // the bottom axis title is the seventh font
    EXPECT_EQ(seenMarks, 7 + 3);
    std::vector<ChartFont> after;
    for (ChartFont* f : chart.fontList()) after.push_back(*f);
    EXPECT_EQ(after, before);
}

TEST_F(PictureSettingsTest, ModelSectionFontsGrowToo) {
    TestSection section;
    section.axisFont.setSize(9);
    section.marksFont.setSize(6);
    const FontRecord axis = section.axisFont, marks = section.marksFont;
    int seenAxis = 0, seenMarks = 0;
    section.onBeforeDrawSeries = [&](QPainter&) {
        seenAxis = std::max(seenAxis, section.axisFont.size());
        seenMarks = std::max(seenMarks, section.marksFont.size());
    };
    scaled("20", "50", "100", 2);
    ASSERT_TRUE(form.SaveScaledPicture(path("ms.bmp").toStdString(), section));
    EXPECT_EQ(seenAxis, 11);
    EXPECT_EQ(seenMarks, 8);
    EXPECT_EQ(section.axisFont, axis);
    EXPECT_EQ(section.marksFont, marks);
}

TEST_F(PictureSettingsTest, UnusableValuesAreRefusedBeforeAnythingChanges) {
    struct Case {
        const char *v, *h, *r;
    };
    const Case cases[] = {
        {"20", "0", "100"},      // zero scale
        {"abc", "50", "100"},    // unreadable scale
        {"20", "50", ""},        // no resolution
        {"20", "50", "1e12"},    // resolution beyond the file's field
        {"20", "0.0001", "100"}, // a picture far beyond what an image holds
        {"-20", "50", "100"},    // a negative scale
    };
    TestChart chart;
    std::vector<ChartFont> before;
    for (ChartFont* f : chart.fontList()) before.push_back(*f);
    for (const Case& c : cases) {
        dialogs.calls.clear();
        scaled(c.v, c.h, c.r, 3);
        EXPECT_FALSE(form.SaveScaledPicture(path("refused").toStdString(), chart)) << c.v << " " << c.h << " " << c.r;
        ASSERT_EQ(dialogs.kinds(), QStringList{"message"}) << c.h;
        EXPECT_FALSE(dialogs.calls[0].text.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path("refused.bmp")));
        std::vector<ChartFont> after;
        for (ChartFont* f : chart.fontList()) after.push_back(*f);
        EXPECT_EQ(after, before);
    }
}

TEST_F(PictureSettingsTest, APictureOnAFullDiskIsReportedAndKeepsTheEarlierFile) {
    TestChart chart;
    chart.resize(20, 10);  // a picture that fits a write buffer: written out only at the end
    const QString name = path("full.bmp");
    ASSERT_TRUE(writeAll(name, "earlier"));
    {
        test::ScopedFileSizeLimit full(16);
        EXPECT_FALSE(form.SaveScaledPicture(name.toStdString(), chart));
    }
    EXPECT_EQ(dialogs.kinds(), QStringList{"message"});
    EXPECT_EQ(readAll(name), QByteArray("earlier"));
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("full.bmp."), std::string::npos) << e.path();
}

TEST_F(PictureSettingsTest, UnwritableFileIsReportedAndLeavesNothing) {
    // The chart stands in a window of its own that is not the active one: the message goes to
    // the window of the chart whose picture failed, whatever window is active.
    QWidget owner;
    TestChart* chart = new TestChart;
    chart->setParent(&owner);
    const std::string name = (dir / "missing" / "x.bmp").string();
    EXPECT_FALSE(form.SaveScaledPicture(name, *chart));
    EXPECT_EQ(dialogs.kinds(), QStringList{"message"});
    scaled("20", "50", "100", 1);
    EXPECT_FALSE(form.SaveScaledPicture(name, *chart));
    EXPECT_EQ(dialogs.kinds(), (QStringList{"message", "message"}));
    for (const auto& call : dialogs.calls) EXPECT_EQ(call.parent, &owner);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    // A name that is a folder: the folder stays, no scratch file is left beside it.
    std::filesystem::create_directory(dir / "taken.bmp");
    EXPECT_FALSE(form.SaveScaledPicture((dir / "taken").string(), *chart));
    EXPECT_EQ(dialogs.kinds().size(), 3);
    EXPECT_EQ(dialogs.calls.back().parent, &owner);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.bmp"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "taken.bmp"));
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("taken.bmp."), std::string::npos) << e.path();
}
