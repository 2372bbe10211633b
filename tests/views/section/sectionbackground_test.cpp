// Section pictures: the section saved as ".bmp" and ".sec" (against files written by hand), a
// picture saved and loaded back on a line with a datum, pictures of every kind behind the
// section, ".sec" files from other systems, "Insert topography" and "Remove background".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cmath>

#include "core/files/secfile.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "scripted_dialogs.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/chartseries.h"
#include "ui/pictures/rectdialog.h"
#include "ui/segy_fixture.h"
#include "ui/viewkit/displaystate.h"
#include "views/section/modelsection.h"
#include "views/section/sectionbackground.h"

namespace quor {
namespace {

enum { ItemAddBackground = 16, ItemRemoveBackground = 17 };

StationData layered(double pos, const arofdoubleM& values, const arofdoubleM& depths, double elevation = 0) {
    StationData st;
    st.name = "S" + std::to_string(static_cast<int>(pos));
    st.linePos = pos;
    st.hasParamKind[0] = true;
    st.params[0] = values;
    st.depth = depths;
    for (size_t k = 1; k < depths.size(); ++k) st.thickness.push_back(depths[k] - depths[k - 1]);
    st.elevation = elevation;
    return st;
}

QByteArray fileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString dataFile(const char* name) { return QStringLiteral(QUOR_TEST_DATA_DIR "/") + QLatin1String(name); }

class SectionPictures : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DisplayState display;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<test::ScopedDialogs> scope;
    void SetUp() override {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        ProgramStyle = 0;
        noLoadChartLooks = false;
        project = po{};
        topographyPoints.clear();
        lineTopElevation = 0;
        display.modelSectionKinds = {0, -1};
        display.pseudoSectionKinds = {0, -1};
        // x 0 to 500, depths 0 to 120.
        setLine({layered(0, {10, 1000, 10}, {0, 40, 120}), layered(250, {30, 300, 30}, {0, 60, 120}),
                 layered(500, {10, 1000, 100}, {0, 20, 120})});
        scope = std::make_unique<test::ScopedDialogs>(dialogs);
    }
    void TearDown() override {
        scope.reset();
        project = po{};
        lineTopElevation = 0;
        SetSettingsFilePath("");
    }
    void setLine(const std::vector<StationData>& stations) {
        project.profile.stations = StationArray(stations);
        project.profile.lineStations.shareWith(project.profile.stations);
    }
    std::unique_ptr<TModelSection> makeView() {
        auto view = std::make_unique<TModelSection>(display);
        view->resize(700, 450);
        view->drawLabels = false;
        view->SetProfile(project);
        return view;
    }
    // Chooses a file in the open dialog and answers "Set rectangle" with the texts given (none:
    // closed as it was filled); the texts the dialog was filled with are kept.
    QStringList shownInRect;
    void addBackground(TModelSection& view, const QString& file, QStringList edits = {}, bool topography = false) {
        dialogs.fileAnswers.push_back(FileChoice{file, 1});
        dialogs.onExec = [&, edits, topography](QDialog* d) {
            auto* rect = qobject_cast<Trectfrm*>(d);
            if (!rect) return 0;
            shownInRect = {rect->Edit1->text(), rect->Edit2->text(), rect->Edit3->text(), rect->Edit4->text()};
            QLineEdit* e[] = {rect->Edit1, rect->Edit2, rect->Edit3, rect->Edit4};
            for (int i = 0; i < edits.size() && i < 4; ++i) e[i]->setText(edits[i]);
            rect->CheckBox2->setChecked(topography);
            return 0;  // closed by the close box
        };
        view.PopupMenuClick(ItemAddBackground);
        dialogs.onExec = nullptr;
    }
    QString writeImage(const QString& name, QSize size, QColor colour, const char* format) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(img.save(path, format)) << name.toStdString();
        return path;
    }
    QString writeText(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

// ---- saving ----

TEST_F(SectionPictures, SavedPictureAndPlacementMatchTheHandWrittenFiles) {
    lineTopElevation = 100;  // the depth axis labels (z - 100) * -1
    auto view = makeView();
    std::string failed;  // the file a failed save names
    ASSERT_FLOAT_EQ(view->xMin, 0);
    ASSERT_FLOAT_EQ(view->xMax, 500);
    ASSERT_FLOAT_EQ(view->zTop, 0);
    ASSERT_FLOAT_EQ(view->zBottom, 120);
    ASSERT_EQ(view->leftAxis()->displayOffset, -100);
    ASSERT_EQ(view->leftAxis()->displayFactor, -1);
    // A section picture of six known pixels.
    QImage& picture = view->sectionImage();
    picture = QImage(3, 2, QImage::Format_RGB32);
    const QRgb pixels[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                               {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(10, 20, 30)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) picture.setPixel(x, y, pixels[y][x]);
    const QString stem = dir.filePath("lineResistivity");
    ASSERT_TRUE(view->SavePicture(stem.toStdString(), failed));
    EXPECT_EQ(fileBytes(stem + ".bmp"), fileBytes(dataFile("sec/section_3x2.bmp")));
    // Line 1 is the picture's own path; line 2 as in the hand-written file: the section's own
    // depths (the top and bottom the geological editor draws in), not the axis' labels.
    QByteArray golden = fileBytes(dataFile("sec/depth_section.sec"));
    golden.replace("/w/pics/lineResistivity.bmp", (stem + ".bmp").toUtf8());
    EXPECT_EQ(fileBytes(stem + ".sec"), golden);
    EXPECT_EQ(fileBytes(stem + ".sec").split('\n').value(1),
              QByteArray(" 0.00000000000000E+0000  0.00000000000000E+0000  5.00000000000000E+0002  1.20000000000000E+0002\r"));
}

TEST_F(SectionPictures, SavedBitmapHoldsThePaintedCellsAndNamesKeepTheirParts) {
    auto view = makeView();
    std::string failed;  // the file a failed save names
    struct Case {
        const char* given;
        const char* bmp;
        const char* sec;
    } cases[] = {
        {"lineResistivity", "lineResistivity.bmp", "lineResistivity.sec"},
        {"pic.BMP", "pic.bmp", "pic.sec"},
        {"pic.sec", "pic.bmp", "pic.sec"},
        // A chosen name with a dot of its own before the parameter's caption: both parameters'
        // pictures keep their whole names instead of both becoming "line.bmp".
        {"line.v2Resistivity", "line.v2Resistivity.bmp", "line.v2Resistivity.sec"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->SavePicture(dir.filePath(c.given).toStdString(), failed)) << c.given;
        const QImage back(dir.filePath(c.bmp), "BMP");
        ASSERT_FALSE(back.isNull()) << c.given;
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), view->sectionImage().convertToFormat(QImage::Format_RGB32))
            << c.given;
        SecPlacement p;
        ASSERT_TRUE(ReadSecFile(dir.filePath(c.sec).toStdString(), p)) << c.given;
        EXPECT_EQ(QString::fromStdString(p.picture), dir.filePath(c.bmp)) << c.given;
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("line.bmp")));
    // Nothing written into a folder that is not there.
    EXPECT_FALSE(view->SavePicture(dir.filePath("none/x").toStdString(), failed));
    EXPECT_EQ(QString::fromStdString(failed), dir.filePath("none/x.bmp"));
    EXPECT_FALSE(QFile::exists(dir.filePath("none")));
}

TEST_F(SectionPictures, ASectionFileThatCannotBeWrittenLeavesThePictureAsItWas) {
    // An earlier pair "x.bmp" and "x.sec" must stay a pair: when the section file cannot be
    // written (its name taken by a folder) the picture it names is not replaced either.
    auto view = makeView();
    std::string failed;  // the file a failed save names
    const QByteArray earlier = "an earlier picture";
    {
        QFile f(dir.filePath("x.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.sec"));
    EXPECT_FALSE(view->SavePicture(dir.filePath("x").toStdString(), failed));
    EXPECT_EQ(QString::fromStdString(failed), dir.filePath("x.sec"));  // the file that failed, as named
    EXPECT_EQ(fileBytes(dir.filePath("x.bmp")), earlier);
    EXPECT_TRUE(QFileInfo(dir.filePath("x.sec")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"x.bmp", "x.sec"}));
}

// ---- saved and loaded back ----

TEST_F(SectionPictures, APictureSavedOnALineWithADatumComesBackWhereItWasPainted) {
    lineTopElevation = 100;
    auto view = makeView();
    std::string failed;  // the file a failed save names
    project.profile.fileName = dir.filePath("line.qlf").toStdString();
    view->SetProfile(project);
    // Distinct corners: red top left, blue bottom right.
    QImage& picture = view->sectionImage();
    const int w = picture.width(), h = picture.height();
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 20);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            picture.setPixel(x, y, qRgb(255, 0, 0));
            picture.setPixel(w - 1 - x, h - 1 - y, qRgb(0, 0, 255));
        }
    const QString stem = dir.filePath("line");
    ASSERT_TRUE(view->SavePicture(stem.toStdString(), failed));

    addBackground(*view, stem + ".sec");
    ASSERT_NE(view->backgroundTool, nullptr);
    EXPECT_EQ(dialogs.kinds(), QStringList{"open"});  // a ".sec" file needs no rectangle
    EXPECT_EQ(dialogs.calls[0].text, "Pictures|*.bmp *.png *.jpg *.svg *.sec *.sgy");
    EXPECT_EQ(dialogs.calls[0].extra, dir.path());  // the folder of the line's file
    // The same depths: the background's rectangle is the section's.
    EXPECT_DOUBLE_EQ(view->backgroundSeries->yValue(0), view->zTop);
    EXPECT_DOUBLE_EQ(view->backgroundSeries->yValue(1), view->zBottom);
    EXPECT_DOUBLE_EQ(view->backgroundSeries->xValue(0), view->xMin);
    EXPECT_DOUBLE_EQ(view->backgroundSeries->xValue(1), view->xMax);
    // On screen, with the section itself hidden: the corners are where the section's were.
    view->imageTool->active = false;
    const QImage shot = view->renderToImage(view->size());
    const QRectF r = view->imageTool->plotRect().normalized();
    EXPECT_EQ(view->backgroundTool->plotRect().normalized(), r);
    const QPoint topLeft(static_cast<int>(std::lround(r.left())) + 2, static_cast<int>(std::lround(r.top())) + 2);
    const QPoint bottomRight(static_cast<int>(std::lround(r.right())) - 3, static_cast<int>(std::lround(r.bottom())) - 3);
    EXPECT_EQ(QColor(shot.pixel(topLeft)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(bottomRight)), QColor(Qt::blue));
    EXPECT_NE(QColor(shot.pixel(topLeft + QPoint(10, 10))), QColor(Qt::red));
}

// Every writer's placement lands where its writer drew the picture: the geological editor's
// depths as they stand, and a file of an earlier model section (its axis' labels, the top above
// the bottom) back through the section's axis.
TEST_F(SectionPictures, PlacementsOfEveryWriterLandAtTheirDepths) {
    lineTopElevation = 100;  // the depth axis labels (z - 100) * -1
    auto view = makeView();
    const QString png = writeImage("p.png", QSize(4, 4), Qt::red, "PNG");
    struct Case {
        const char* what;
        QByteArray line2;
        double top, bottom;
    } cases[] = {
        {"the geological editor's", " 5.00000000000000E+0001  1.00000000000000E+0001  4.50000000000000E+0002  9.00000000000000E+0001", 10, 90},
        {"an earlier model section's", fileBytes(dataFile("sec/offset_section.sec")).split('\n').value(1).trimmed(), 0, 120},
        {"a section's own", " 0.00000000000000E+0000  0.00000000000000E+0000  5.00000000000000E+0002  1.20000000000000E+0002", 0, 120},
    };
    for (const Case& c : cases) {
        dialogs.calls.clear();
        addBackground(*view, writeText("placed.sec", "p.png\r\n" + c.line2 + "\r\n"));
        EXPECT_EQ(dialogs.kinds(), QStringList{"open"}) << c.what;
        ASSERT_NE(view->backgroundSeries, nullptr) << c.what;
        EXPECT_DOUBLE_EQ(view->backgroundSeries->yValue(0), c.top) << c.what;
        EXPECT_DOUBLE_EQ(view->backgroundSeries->yValue(1), c.bottom) << c.what;
    }
}

// ---- pictures of every kind ----

TEST_F(SectionPictures, EveryKindOfPictureLiesUnderAHalfTransparentSection) {
    auto view = makeView();
    const int chartSeries = view->seriesCount();
    const QString sgy = dir.filePath("line.sgy");
    {
        QFile f(sgy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::makeSegy(test::waves(30, 20), 5, false));
    }
    const QString png = writeImage("beside.png", QSize(7, 5), Qt::green, "PNG");
    const QString sec = writeText("placed.sec", "C:\\gone\\beside.png\r\n0 0 500 -120\r\n");
    struct Case {
        QString file;
        QSize size;  // empty: the rectangle's pixel size
    } cases[] = {
        {writeImage("a.bmp", QSize(8, 6), Qt::red, "BMP"), QSize(8, 6)},
        {png, QSize(7, 5)},
        {writeImage("c.jpg", QSize(9, 4), Qt::blue, "JPG"), QSize(9, 4)},
        {writeText("d.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                            "<rect width='10' height='10' fill='#00ff00'/></svg>"),
         QSize()},
        {sec, QSize(7, 5)},
        {sgy, QSize(29 * 6 + 1, 19 * 10 + 1)},
    };
    for (const Case& c : cases) {
        dialogs.calls.clear();
        addBackground(*view, c.file);
        const std::string name = c.file.toStdString();
        ASSERT_NE(view->backgroundTool, nullptr) << name;
        EXPECT_FALSE(dialogs.kinds().contains("message")) << name;
        const QImage& bg = view->backgroundTool->picture;
        ASSERT_FALSE(bg.isNull()) << name;
        if (c.size.isValid()) {
            EXPECT_EQ(bg.size(), c.size) << name;
        } else {
            const QSizeF r = view->backgroundTool->plotRect().normalized().size();
            EXPECT_NEAR(bg.width(), r.width(), 1.0) << name;
            EXPECT_NEAR(bg.height(), r.height(), 1.0) << name;
            EXPECT_EQ(QColor(bg.pixel(bg.width() / 2, bg.height() / 2)), QColor(Qt::green)) << name;
        }
        EXPECT_EQ(view->imageTool->transparency, 50) << name;
        EXPECT_EQ(view->tools().front().get(), view->backgroundTool) << name;  // drawn under the section
        EXPECT_EQ(view->seriesCount(), chartSeries + 1) << name;                // one series, reused
    }
    // The picture of the ".sec" file from another system was found beside it.
    EXPECT_EQ(view->backgroundSeries->count(), 2);
    // The rectangle the dialog showed: the axes, depths as the axis labels them.
    addBackground(*view, png);
    auto shown = [](double v) { return QString::fromStdString(FloatToTextDigits(0, true, v)); };
    EXPECT_EQ(shownInRect, (QStringList{shown(view->bottomAxis()->minimum()), shown(-view->leftAxis()->minimum()),
                                        shown(view->bottomAxis()->maximum()), shown(-view->leftAxis()->maximum())}));
}

TEST_F(SectionPictures, TheSectionShowsThePictureThroughUntilItIsRemoved) {
    auto view = makeView();
    const QRectF r = view->imageTool->plotRect().normalized();
    const QPoint inside = r.center().toPoint();
    const QRgb alone = view->renderToImage(view->size()).pixel(inside);
    addBackground(*view, writeImage("black.png", QSize(4, 4), Qt::black, "PNG"), {"0", "0", "500", "-120"});
    ASSERT_NE(view->backgroundTool, nullptr);
    const QRgb mixed = view->renderToImage(view->size()).pixel(inside);
    EXPECT_NEAR(qRed(mixed), qRed(alone) / 2, 2);
    EXPECT_NEAR(qGreen(mixed), qGreen(alone) / 2, 2);
    EXPECT_NEAR(qBlue(mixed), qBlue(alone) / 2, 2);

    const int series = view->seriesCount();
    view->PopupMenuClick(ItemRemoveBackground);
    EXPECT_EQ(view->backgroundTool, nullptr);
    EXPECT_EQ(view->backgroundSeries, nullptr);
    EXPECT_EQ(view->seriesCount(), series - 1);
    EXPECT_EQ(view->imageTool->transparency, 0);
    EXPECT_EQ(view->renderToImage(view->size()).pixel(inside), alone);
    // Loaded again after a removal: a new tool, under the section again.
    addBackground(*view, dir.filePath("black.png"));
    ASSERT_NE(view->backgroundTool, nullptr);
    EXPECT_EQ(view->tools().front().get(), view->backgroundTool);
}

TEST_F(SectionPictures, PicturesThatCannotBeShownChangeNothing) {
    auto view = makeView();
    const QString good = writeImage("good.png", QSize(5, 5), Qt::red, "PNG");
    const QString folderGone = writeText("gone.sec", "/no/such/folder/none.png\r\n0 0 500 -120\r\n");
    struct Case {
        const char* name;
        QString file;
    } cases[] = {
        {"metafile", writeText("drawing.emf", QByteArray(64, '\1'))},
        {"damaged picture", writeText("broken.png", "not a picture")},
        {"damaged drawing", writeText("broken.svg", "<svg")},
        {"damaged SEG-Y", writeText("broken.sgy", QByteArray(100, '\0'))},
        {"three numbers", writeText("three.sec", (good + "\r\n0 0 500\r\n").toUtf8())},
        {"five numbers", writeText("five.sec", (good + "\r\n0 0 500 -120 7\r\n").toUtf8())},
        {"no picture", writeText("nopic.sec", "\r\n0 0 500 -120\r\n")},
        {"picture nowhere", folderGone},
    };
    // First with no background at all, then over one that must stay as it is.
    for (int round = 0; round < 2; ++round) {
        const ImageTool* tool = view->backgroundTool;
        const QImage before = tool ? tool->picture : QImage();
        const int transparency = view->imageTool->transparency;
        const int series = view->seriesCount();
        for (const Case& c : cases) {
            dialogs.calls.clear();
            addBackground(*view, c.file, {"-10", "5", "20", "-30"});
            EXPECT_EQ(dialogs.kinds().last(), "message") << c.name;
            EXPECT_EQ(view->backgroundTool, tool) << c.name;
            EXPECT_EQ(view->seriesCount(), series) << c.name;
            EXPECT_EQ(view->imageTool->transparency, transparency) << c.name;
            if (tool) {
                EXPECT_EQ(tool->picture, before) << c.name;
                EXPECT_DOUBLE_EQ(view->backgroundSeries->xValue(1), 500) << c.name;
            }
        }
        addBackground(*view, good, {"0", "0", "500", "-120"});
        ASSERT_NE(view->backgroundTool, nullptr);
    }
    // A cancelled open dialog: nothing asked after it.
    dialogs.calls.clear();
    view->PopupMenuClick(ItemAddBackground);
    EXPECT_EQ(dialogs.kinds(), QStringList{"open"});
}

// ---- the rectangle and the relief ----

TEST_F(SectionPictures, TheRectangleIsReadInTheAxisUnitsAndBadEntriesBecomeTheMarker) {
    lineTopElevation = 100;
    auto view = makeView();
    const QString png = writeImage("p.png", QSize(4, 4), Qt::red, "PNG");
    // Top 100 and bottom -20 as the axis labels them: depths 0 and 120.
    addBackground(*view, png, {"10", "100", "490", "-20"});
    ASSERT_NE(view->backgroundSeries, nullptr);
    EXPECT_DOUBLE_EQ(view->backgroundSeries->xValue(0), 10);
    EXPECT_DOUBLE_EQ(view->backgroundSeries->yValue(0), 0);
    EXPECT_DOUBLE_EQ(view->backgroundSeries->xValue(1), 490);
    EXPECT_DOUBLE_EQ(view->backgroundSeries->yValue(1), 120);
    addBackground(*view, png, {"x", "100", "490", "-20"});
    EXPECT_EQ(view->backgroundSeries->xValue(0), NoValueMarker);
}

TEST(InsertTopography, ColumnsGoDownByTheReliefUnderThem) {
    // A 100 x 100 picture over x 0..100 and depths 0..100; stations at 0, 40 and 80 with
    // elevations 0, 10 and 30: the bottom was lowered by 30.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const arofdoubleM positions{0, 40, 80}, elevations{0, 10, 30};
    const QImage out = InsertTopographyImage(picture, 130, 0, 100, 0, positions, elevations);
    ASSERT_EQ(out.size(), QSize(100, 130));  // 30 units' worth of rows more
    auto whiteRows = [&](int column) {
        int n = 0;
        while (n < out.height() && out.pixel(column, n) == qRgb(255, 255, 255)) ++n;
        return n;
    };
    const std::pair<int, int> expected[] = {{0, 0}, {20, 5}, {40, 10}, {60, 20}, {80, 30}, {99, 30}};
    for (const auto& [column, rows] : expected) {
        EXPECT_EQ(whiteRows(column), rows) << "column " << column;
        // The picture follows, whole while it fits.
        EXPECT_EQ(out.pixel(column, rows), qRgb(0, 0, 0)) << "column " << column;
        EXPECT_EQ(out.pixel(column, std::min(rows + 99, 129)), qRgb(0, 0, 0)) << "column " << column;
    }
    // Below a column's picture: white.
    EXPECT_EQ(out.pixel(0, 100), qRgb(255, 255, 255));
    // Stations given in any order, and one without an elevation, give the same picture.
    EXPECT_EQ(InsertTopographyImage(picture, 130, 0, 100, 0, {80, 0, 60, 40}, {30, 0, NoValueMarker, 10}), out);
    // A picture with no height in section units, or none at all, is returned as it is.
    EXPECT_EQ(InsertTopographyImage(picture, 30, 0, 100, 0, positions, elevations), picture);
    EXPECT_TRUE(InsertTopographyImage(QImage(), 130, 0, 100, 0, positions, elevations).isNull());
    // A relief that would need an enormous picture leaves it as it is.
    EXPECT_EQ(InsertTopographyImage(picture, 1e9 + 1e-3, 0, 100, 0, {0, 1}, {0, 1e9}), picture);
}

TEST_F(SectionPictures, InsertTopographyFromTheDialogLowersTheBottomByTheRelief) {
    setLine({layered(0, {10, 100}, {0, 120}, 0), layered(200, {10, 100}, {0, 120}, 10),
             layered(400, {10, 100}, {0, 120}, 30)});
    auto view = makeView();
    const QString png = writeImage("p.png", QSize(40, 60), Qt::black, "PNG");
    // x 0..400, depths 0..60 as the axis labels them (factor -1): 60 units, 60 rows of 1 unit.
    addBackground(*view, png, {"0", "0", "400", "-60"}, true);
    ASSERT_NE(view->backgroundTool, nullptr);
    EXPECT_EQ(view->bgElevations, (arofdoubleM{0, 10, 30}));
    EXPECT_EQ(view->bgPositions, (arofdoubleM{0, 200, 400}));
    EXPECT_DOUBLE_EQ(view->backgroundSeries->yValue(1), 90);  // lowered by the relief 30
    const QImage& bg = view->backgroundTool->picture;
    ASSERT_EQ(bg.size(), QSize(40, 90));
    // Column 20 lies over the station at elevation 10, column 39 near the one at 30.
    EXPECT_EQ(bg.pixel(20, 9), qRgb(255, 255, 255));
    EXPECT_EQ(bg.pixel(20, 10), qRgb(0, 0, 0));
    EXPECT_EQ(bg.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(bg.pixel(39, 28), qRgb(255, 255, 255));
    EXPECT_EQ(bg.pixel(39, 30), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace quor
