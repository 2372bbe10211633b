#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "ui/chart/chart.h"
#include "ui/chart/printpreview.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "scripted_dialogs.h"

using namespace quor;

namespace {

class FakePanel : public QWidget, public PrintPanel {
public:
    explicit FakePanel(QColor c, QSize s = QSize(200, 100)) : colour(c) { resize(s); }
    QObject* panelObject() override { return this; }
    QSize panelSize() const override { return size(); }
    void renderPanel(QPainter& p, const QRect& target) override {
        ++renders;
        laidOut = target.size();
        ratio = p.device() ? p.device()->devicePixelRatioF() : 0;
        p.fillRect(target, colour);
    }
    QColor colour;
    int renders = 0;
    qreal ratio = 0;  // device pixels per pixel of the last drawing
    QSize laidOut;    // the size of the last drawing
};

struct Page {
    TTeePreviewPanel preview;
    FakePanel a{Qt::red}, b{Qt::blue};
    Page() {
        preview.resize(510, 600);
        a.printMargins = {10, 10, 50, 50};
        b.printMargins = {30, 30, 10, 10};
        a.printProportional = b.printProportional = false;
        preview.appendPanel(&a);
        preview.appendPanel(&b);
        preview.PaperImage();  // lays out the paper and the panels' places
    }
    QPoint inside(const PrintPanel& p, int dx, int dy) const { return p.previewRect.topLeft() + QPoint(dx, dy); }
};

QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PrintPreview, PressInOverlapMakesTheLowerPanelCurrent) {
    Page page;
    ASSERT_EQ(page.preview.Panel(), &page.a);
    // a spans 10..50 %, b 30..90 %: the overlap is 30..50 %, where a is drawn on top.
    const QRect overlap = page.a.previewRect.intersected(page.b.previewRect);
    ASSERT_FALSE(overlap.isEmpty());
    QTest::mousePress(&page.preview, Qt::LeftButton, {}, overlap.center());
    QTest::mouseRelease(&page.preview, Qt::LeftButton, {}, overlap.center());
    EXPECT_EQ(page.preview.Panel(), &page.b);
    // The picture shows b on top now: its colour in the overlap.
    const QImage img = page.preview.PaperImage();
    const QPoint c = overlap.center() - page.preview.paperRect().topLeft();
    EXPECT_EQ(img.pixelColor(c), QColor(Qt::blue));
}

TEST(PrintPreview, ZonesAndCursors) {
    const QRect place(100, 100, 200, 100);  // edges 100, 300 / 100, 200
    struct Case {
        QPoint p;
        int zone;
        Qt::CursorShape cursor;
    } cases[] = {
        {{101, 102}, 6, Qt::SizeFDiagCursor}, {{98, 199}, 8, Qt::SizeBDiagCursor},
        {{303, 97}, 7, Qt::SizeBDiagCursor},  {{300, 200}, 9, Qt::SizeFDiagCursor},
        {{104, 150}, 1, Qt::SplitHCursor},    {{297, 150}, 3, Qt::SplitHCursor},
        {{200, 96}, 2, Qt::SplitVCursor},     {{200, 204}, 4, Qt::SplitVCursor},
        {{200, 150}, 5, Qt::OpenHandCursor},  {{50, 50}, 0, Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewZone(place, c.p, true, true), c.zone) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(PreviewZoneCursor(c.zone), c.cursor);
    }
    EXPECT_EQ(PreviewZone(place, {104, 150}, true, false), 5);  // no resizing: the edge is inside
    EXPECT_EQ(PreviewZone(place, {200, 150}, false, true), 0);
}

TEST(PrintPreview, DragMovesAndResizesWithinThePaperAndStoresRoundedMargins) {
    Page page;
    const QRect paper = page.preview.paperRect();
    const QPoint start = page.a.previewRect.center();
    QTest::mousePress(&page.preview, Qt::LeftButton, {}, start);
    // Far beyond the paper's left and top: the place stops at the paper.
    QTest::mouseMove(&page.preview, start - QPoint(1000, 1000));
    EXPECT_EQ(page.a.printMargins.left, 0);
    EXPECT_EQ(page.a.printMargins.top, 0);
    EXPECT_EQ(page.a.printMargins.right, 60);  // the 40 % wide place kept its size
    EXPECT_EQ(page.a.printMargins.bottom, 60);
    EXPECT_FALSE(page.a.printProportional);
    QTest::mouseRelease(&page.preview, Qt::LeftButton, {}, start - QPoint(1000, 1000));

    // Right edge dragged far left stops one pixel right of the left edge.
    page.preview.PaperImage();
    const QRect place = page.a.previewRect;
    const QPoint edge(place.left() + place.width(), place.center().y());
    QTest::mousePress(&page.preview, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&page.preview, edge - QPoint(2000, 0));
    EXPECT_EQ(page.a.printMargins.left, 0);
    EXPECT_EQ(page.a.printMargins.right, int(std::nearbyint(100.0 * (paper.width() - 1) / paper.width())));
    QTest::mouseRelease(&page.preview, Qt::LeftButton, {}, edge);
}

TEST(PrintPreview, FormRefusesAMarginPairOfHundredAndRestoresOnReset) {
    FakePanel panel(Qt::green);
    panel.printMargins = {20, 10, 50, 10};
    TChartPreview form;
    form.TeePreviewPanel1->SetPanel(&panel);
    form.refreshControls();
    EXPECT_FALSE(form.BPrint->isEnabled());  // no printer offscreen
    form.SELeftMa->setValue(50);              // 50 + 50 = 100: refused
    EXPECT_EQ(form.SELeftMa->value(), 20);
    EXPECT_EQ(panel.printMargins.left, 20);
    form.SELeftMa->setValue(30);
    EXPECT_EQ(panel.printMargins.left, 30);
    EXPECT_FALSE(panel.printProportional);
    EXPECT_TRUE(form.BReset->isEnabled());
    form.BReset->click();
    EXPECT_EQ(panel.printMargins.left, 20);
    EXPECT_EQ(form.SELeftMa->value(), 20);
}

// A margin typed into its field key by key: the value is judged once the typing ends (Enter or
// leaving the field), so a number whose first digit would pass alone ("5" of "50") is not
// taken on the way; a refused value puts the margin in force back into the field.
TEST(PrintPreview, TypedMarginIsJudgedWhenTheTypingEnds) {
    struct Case {
        const char* label;
        PrintMargins start;    // left, top, right, bottom
        const char* field;     // the field typed into
        const char* keys;      // typed over the selected text
        bool leaveByTab;       // the typing ends by leaving the field, else by Enter
        PrintMargins expected;
    };
    const Case cases[] = {
        {"right 50 beside left 60", {60, 10, 10, 10}, "SERightMa", "50", false, {60, 10, 10, 10}},
        {"right 35 beside left 60", {60, 10, 10, 10}, "SERightMa", "35", false, {60, 10, 35, 10}},
        {"left 45 beside right 60", {10, 10, 60, 10}, "SELeftMa", "45", false, {10, 10, 60, 10}},
        {"bottom 45 below top 60", {10, 60, 10, 10}, "SEBotMa", "45", false, {10, 60, 10, 10}},
        {"top 40 above bottom 60", {10, 10, 10, 60}, "SETopMa", "40", false, {10, 10, 10, 60}},
        {"top 39 above bottom 60", {10, 10, 10, 60}, "SETopMa", "39", false, {10, 39, 10, 60}},
        {"right 50 left by Tab", {60, 10, 10, 10}, "SERightMa", "50", true, {60, 10, 10, 10}},
        {"right 100", {60, 10, 10, 10}, "SERightMa", "100", false, {60, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FakePanel panel(Qt::green);
        panel.printMargins = c.start;
        TChartPreview form;
        form.TeePreviewPanel1->SetPanel(&panel);
        form.show();
        form.activateWindow();
        auto* box = form.findChild<QSpinBox*>(QString::fromLatin1(c.field));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::fromLatin1(c.keys));
        if (c.leaveByTab) {
            form.BClose->setFocus();  // the user clicks elsewhere: the field loses the keyboard
            QApplication::processEvents();
        } else {
            QTest::keyClick(box, Qt::Key_Return);
        }
        EXPECT_EQ(panel.printMargins, c.expected);
        EXPECT_EQ(form.SELeftMa->value(), panel.printMargins.left);
        EXPECT_EQ(form.SETopMa->value(), panel.printMargins.top);
        EXPECT_EQ(form.SERightMa->value(), panel.printMargins.right);
        EXPECT_EQ(form.SEBotMa->value(), panel.printMargins.bottom);
        EXPECT_TRUE(form.isVisible());  // Enter in a field closes nothing
        form.hide();
    }
}

TEST(PrintPreview, PanelsSavedAndLoaded) {
    QTemporaryDir dir;
    IniFile ini((dir.path() + "/s.in").toStdString());
    QImage bmp(4, 3, QImage::Format_RGB32);
    bmp.fill(Qt::yellow);
    const QString logo = dir.path() + "/logo.bmp";
    ASSERT_TRUE(bmp.save(logo, "BMP"));
    const QString notBmp = dir.path() + "/fake.bmp";
    {
        QFile f(notBmp);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    {
        Page page;
        page.a.panelId = 0;
        page.b.panelId = 1;
        page.b.pictureFile = logo;
        page.preview.SavePanels(ini, "tabledata");
    }
    EXPECT_EQ(ini.readInteger("tabledata0", "left", -1), 10);
    EXPECT_EQ(ini.readString("tabledata1", "filename", ""), logo.toStdString());

    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    Page page;
    page.a.panelId = 0;
    page.b.panelId = 1;
    page.a.printMargins = {1, 1, 1, 1};
    page.b.printMargins = {2, 2, 2, 2};
    page.preview.LoadPanels(ini, "tabledata");
    EXPECT_EQ(page.a.printMargins, (PrintMargins{10, 10, 50, 50}));
    EXPECT_EQ(page.b.printMargins, (PrintMargins{30, 30, 10, 10}));
    EXPECT_EQ(page.b.picture.size(), QSize(4, 3));
    EXPECT_TRUE(page.a.picture.isNull());

    // One id for both: the second written wins and both read it.
    page.a.panelId = page.b.panelId = 5;
    page.preview.SavePanels(ini, "x");
    page.a.printMargins = {};
    page.preview.LoadPanels(ini, "x");
    EXPECT_EQ(page.a.printMargins, page.b.printMargins);

    // Missing and non-BMP picture files leave the panel without a picture.
    ini.writeString("y0", "filename", (dir.path() + "/missing.bmp").toStdString());
    ini.writeString("y1", "filename", notBmp.toStdString());
    page.a.panelId = 0;
    page.b.panelId = 1;
    page.a.picture = page.b.picture = QImage();
    page.preview.LoadPanels(ini, "y");
    EXPECT_TRUE(page.a.picture.isNull());
    EXPECT_TRUE(page.b.picture.isNull());
    EXPECT_EQ(d.kinds().count("message"), 1);
}

TEST(PrintPreview, ShowChartPrintPreviewLeavesWholePageAndProportional) {
    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    Chart chart;
    chart.resize(300, 200);
    chart.printMargins = {5, 5, 5, 5};
    chart.printProportional = false;
    d.onExec = [&](QDialog* dlg) {
        auto* form = static_cast<TChartPreview*>(dlg);
        EXPECT_EQ(form->TeePreviewPanel1->Panel(), &chart);
        EXPECT_EQ(form->TeePreviewPanel1->panels().size(), 1u);
        EXPECT_EQ(chart.printMargins, (PrintMargins{0, 0, 0, 0}));
        form->SELeftMa->setValue(20);  // the user moves it ...
        return 0;
    };
    ShowChartPrintPreview(nullptr, &chart);
    EXPECT_EQ(chart.printMargins, (PrintMargins{0, 0, 0, 0}));
    EXPECT_TRUE(chart.printProportional);
    EXPECT_EQ(d.kinds().count("exec"), 1);

    d.onExec = [&](QDialog*) -> int { throw std::runtime_error("boom"); };
    EXPECT_THROW(ShowChartPrintPreview(nullptr, &chart), std::runtime_error);
    EXPECT_EQ(chart.printMargins, (PrintMargins{0, 0, 0, 0}));
    EXPECT_TRUE(chart.printProportional);
}

TEST(PrintPreview, SaveWritesBmpOrSixteenBitPng) {
    QTemporaryDir dir;
    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    FakePanel panel(Qt::red);
    TChartPreview form;
    form.TeePreviewPanel1->SetPanel(&panel);
    form.TeePreviewPanel1->resize(510, 600);  // paper 500 pixels wide on a landscape screen
    const QSize paper = form.TeePreviewPanel1->PaperImage().size();
    ASSERT_EQ(paper.width(), 500);

    d.fileAnswers = {FileChoice{dir.path() + "/page.bmp", 2}, FileChoice{dir.path() + "/page2.png", 1}};
    form.Button1Click();
    const QByteArray png = readAll(dir.path() + "/page.png");
    ASSERT_GE(png.size(), 26);
    EXPECT_EQ(png.mid(1, 3), QByteArray("PNG"));
    const int width = (uchar(png[16]) << 24) | (uchar(png[17]) << 16) | (uchar(png[18]) << 8) | uchar(png[19]);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(int(uchar(png[24])), 16);  // bits per sample
    EXPECT_EQ(int(uchar(png[25])), 2);   // colour type RGB
    EXPECT_FALSE(QFile::exists(dir.path() + "/page.bmp"));

    form.Button1Click();
    QImage bmp;
    ASSERT_TRUE(bmp.load(dir.path() + "/page2.bmp", "BMP"));
    EXPECT_EQ(bmp.size(), paper);

    // An unwritable place: a message, nothing written.
    d.fileAnswers = {FileChoice{dir.path() + "/no/such/folder/p.png", 2}};
    form.Button1Click();
    EXPECT_EQ(d.kinds().count("message"), 1);
}

TEST(PrintPreview, PlaceholderRightClickLoadsPictureOrChangesNothing) {
    QTemporaryDir dir;
    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    Page page;
    page.b.placeKind = 3;
    page.b.usePicture = true;
    const QPoint p = page.inside(page.b, page.b.previewRect.width() - 5, page.b.previewRect.height() - 5);
    QTest::mousePress(&page.preview, Qt::RightButton, {}, p);
    EXPECT_TRUE(page.b.picture.isNull());
    EXPECT_TRUE(page.b.pictureFile.isEmpty());
    EXPECT_EQ(page.a.printMargins, (PrintMargins{10, 10, 50, 50}));

    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(dir.path() + "/p.bmp", "BMP"));
    d.fileAnswers = {FileChoice{dir.path() + "/p.bmp", 1}};
    QTest::mousePress(&page.preview, Qt::RightButton, {}, p);
    EXPECT_EQ(page.b.picture.size(), QSize(8, 8));
    EXPECT_EQ(page.b.pictureFile, dir.path() + "/p.bmp");
    EXPECT_EQ(d.calls.back().text, "Pictures|*.bmp");

    // A kind 2 panel hands the right click to its owner.
    int clicks = 0;
    page.a.placeKind = 2;
    page.a.onPanelRightClick = [&](PrintPanel*) { ++clicks; };
    QTest::mousePress(&page.preview, Qt::RightButton, {}, page.a.previewRect.topLeft() + QPoint(3, 3));
    EXPECT_EQ(clicks, 1);
}

TEST(PrintPreview, PrintsEveryPanelIntoAPdf) {
    QTemporaryDir dir;
    Page page;
    page.b.usePicture = true;
    page.b.picture = QImage(10, 10, QImage::Format_RGB32);
    page.b.picture.fill(Qt::black);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/out.pdf");
    const int before = page.a.renders;
    QString error;
    ASSERT_TRUE(page.preview.Print(printer, &error)) << error.toStdString();
    EXPECT_EQ(page.a.renders, before + 1);  // the picture panel is not rendered
    EXPECT_GT(QFileInfo(dir.path() + "/out.pdf").size(), 100);
}

TEST(PrintPreview, PrintToPdfFileWritesThePageAsPlacedOnThePreview) {
    QTemporaryDir dir;
    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    struct Case {
        int orientation;
        QSizeF points;  // the page without a printer
    };
    // No orientation chosen yet: the form ticks "Landscape", and the page is in it.
    const Case cases[] = {{1, QSizeF(595.3, 841.9)}, {2, QSizeF(841.9, 595.3)}, {0, QSizeF(841.9, 595.3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        FakePanel chart(Qt::red);
        chart.printMargins = {10, 10, 50, 50};
        chart.printProportional = false;
        PicturePanel logo;
        logo.picture = QImage(4, 4, QImage::Format_RGB32);
        logo.picture.fill(Qt::green);
        logo.printMargins = {60, 60, 10, 10};
        logo.printProportional = false;
        TChartPreview form;
        form.TeePreviewPanel1->SetPanel(&chart);
        form.TeePreviewPanel1->appendPanel(&logo);
        form.TeePreviewPanel1->Orientation = c.orientation;
        form.TeePreviewPanel1->resize(510, 600);
        form.refreshControls();
        if (form.TeePreviewPanel1->printer()) GTEST_SKIP() << "a printer is installed: its page is the paper";
        EXPECT_EQ(form.RBLandscape->isChecked(), c.orientation != 1);
        EXPECT_TRUE(form.BPdf->isEnabled());  // also without a printer
        EXPECT_TRUE(form.RBPortrait->isEnabled());

        // A name without an extension gets ".pdf".
        const QString name = dir.path() + QStringLiteral("/page%1").arg(c.orientation);
        d.fileAnswers = {FileChoice{name, 1}};
        form.BPdf->click();
        ASSERT_EQ(d.calls.back().kind, "save");
        EXPECT_EQ(d.calls.back().text, "PDF files|*.pdf");
        // The panel is drawn as sharp as the paper allows (40 % of a 300 dpi page for a panel of
        // 200 pixels), not at its screen size.
        EXPECT_GT(chart.ratio, 2.5);
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(name + ".pdf"), QPdfDocument::Error::None);
        // Without a page name the document is titled with the file's name.
        EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("page%1").arg(c.orientation));
        ASSERT_EQ(pdf.pageCount(), 1);
        const QSizeF page = pdf.pagePointSize(0);
        EXPECT_NEAR(page.width(), c.points.width(), 1.0);
        EXPECT_NEAR(page.height(), c.points.height(), 1.0);
        // Each panel where its margins put it on the paper, white around them.
        // The page is rendered onto white paper (what the PDF leaves unpainted is transparent).
        const QImage rendered = pdf.render(0, (page * 1.5).toSize());
        ASSERT_FALSE(rendered.isNull());
        QImage image(rendered.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, rendered);
        auto at = [&](double fx, double fy) { return QColor(image.pixel(int(fx * image.width()), int(fy * image.height()))); };
        struct Spot {
            double fx, fy;
            QColor colour;
        } spots[] = {{0.30, 0.30, Qt::red},   {0.12, 0.12, Qt::red},   {0.48, 0.48, Qt::red},
                     {0.75, 0.75, Qt::green}, {0.62, 0.62, Qt::green}, {0.88, 0.88, Qt::green},
                     {0.05, 0.05, Qt::white}, {0.55, 0.55, Qt::white}, {0.95, 0.95, Qt::white},
                     {0.75, 0.30, Qt::white}, {0.30, 0.75, Qt::white}};
        for (const Spot& s : spots) {
            const QColor got = at(s.fx, s.fy);
            EXPECT_NEAR(got.red(), s.colour.red(), 40) << s.fx << "," << s.fy;
            EXPECT_NEAR(got.green(), s.colour.green(), 40) << s.fx << "," << s.fy;
            EXPECT_NEAR(got.blue(), s.colour.blue(), 40) << s.fx << "," << s.fy;
        }
    }
}

// The PDF is what the preview shows: a proportional chart keeps its proportions on the page, a
// chart stretched by its margins is laid out at the place's proportions (never drawn at its own
// and then stretched), and the document is titled with the caption of the chart's window.
TEST(PrintPreview, PdfKeepsTheChartsProportionsAndTheChosenOrientation) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool proportional;
        int orientation;
    };
    const Case cases[] = {{"proportional, landscape", true, 2}, {"proportional, portrait", true, 1},
                          {"stretched, landscape", false, 2}, {"stretched, portrait", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Model section"));
        auto* chart = new FakePanel(Qt::red, QSize(400, 100));
        chart->setParent(&window);
        chart->printMargins = {10, 10, 10, 10};
        chart->printProportional = c.proportional;
        TChartPreview form;
        form.TeePreviewPanel1->SetPanel(chart);
        form.TeePreviewPanel1->resize(600, 600);
        form.TeePreviewPanel1->Orientation = c.orientation;
        form.refreshControls();
        if (form.TeePreviewPanel1->printer()) GTEST_SKIP() << "a printer is installed: its page is the paper";
        const QImage shown = form.TeePreviewPanel1->PaperImage();
        const QString name = dir.path() + "/chart.pdf";
        QString error;
        ASSERT_TRUE(form.TeePreviewPanel1->PrintToPdf(name, &error)) << error.toStdString();
        // A proportional chart is laid out at its own size, as it looks on the screen; a stretched
        // one with the proportions of its place on the page.
        const QRect place = chart->previewRect;
        ASSERT_FALSE(place.isEmpty());
        if (c.proportional)
            EXPECT_EQ(chart->laidOut, QSize(400, 100));
        else
            EXPECT_NEAR(double(chart->laidOut.width()) / chart->laidOut.height(), double(place.width()) / place.height(), 0.02);

        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(name), QPdfDocument::Error::None);
        EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Model section"));
        const QSizeF page = pdf.pagePointSize(0);
        EXPECT_EQ(page.width() > page.height(), c.orientation == 2);
        const QImage rendered = pdf.render(0, page.toSize() * 2);
        QImage image(rendered.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, rendered);
        // The red area on the page and on the preview's paper: the same share of the paper.
        auto redBox = [](const QImage& img) {
            QRect box;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor q(img.pixel(x, y));
                    if (q.red() > 200 && q.green() < 60 && q.blue() < 60) box |= QRect(x, y, 1, 1);
                }
            return box;
        };
        const QRect onPage = redBox(image), onPaper = redBox(shown);
        ASSERT_FALSE(onPage.isEmpty());
        ASSERT_FALSE(onPaper.isEmpty());
        const double pageRatio = double(onPage.width()) / onPage.height();
        // Margins are whole percent of the paper: a few percent of rounding at most.
        if (c.proportional) EXPECT_NEAR(pageRatio, 4.0, 0.2);
        EXPECT_NEAR(pageRatio, double(onPaper.width()) / onPaper.height(), 0.1);
        EXPECT_NEAR(double(onPage.left()) / image.width(), double(onPaper.left()) / shown.width(), 0.01);
        EXPECT_NEAR(double(onPage.top()) / image.height(), double(onPaper.top()) / shown.height(), 0.01);
    }
}

// Turning the page fits a proportional chart again from the margins the user gave, not from the
// last fit: after Landscape, Portrait, Landscape, Portrait the chart has the place a freshly opened
// preview gives it in that orientation, the fields show the user's margins, and the PDF printed
// then has the chart as large as a fresh one.
TEST(PrintPreview, TurningThePageFitsAProportionalChartFromTheUsersMargins) {
    QTemporaryDir dir;
    const PrintMargins cases[] = {{0, 0, 0, 0}, {10, 5, 20, 15}};
    for (const PrintMargins& m : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(m.left).arg(m.top).arg(m.right).arg(m.bottom).toStdString());
        // The place a fresh preview gives the chart in each orientation.
        QRect fresh[3];
        for (int orientation : {1, 2}) {
            FakePanel chart(Qt::red, QSize(400, 100));
            chart.printMargins = m;
            TChartPreview form;
            form.TeePreviewPanel1->SetPanel(&chart);
            form.TeePreviewPanel1->resize(600, 600);
            form.TeePreviewPanel1->Orientation = orientation;
            form.refreshControls();
            if (form.TeePreviewPanel1->printer()) GTEST_SKIP() << "a printer is installed: its page is the paper";
            form.TeePreviewPanel1->PaperImage();
            fresh[orientation] = chart.previewRect;
        }
        ASSERT_NE(fresh[1], fresh[2]);

        FakePanel chart(Qt::red, QSize(400, 100));
        chart.printMargins = m;
        TChartPreview form;
        form.TeePreviewPanel1->SetPanel(&chart);
        form.TeePreviewPanel1->resize(600, 600);
        form.refreshControls();
        ASSERT_TRUE(form.RBLandscape->isChecked());
        form.TeePreviewPanel1->PaperImage();
        EXPECT_EQ(chart.previewRect, fresh[2]);
        for (QRadioButton* turn : {form.RBPortrait, form.RBLandscape, form.RBPortrait, form.RBLandscape}) {
            turn->click();
            const int orientation = turn == form.RBPortrait ? 1 : 2;
            ASSERT_EQ(form.TeePreviewPanel1->Orientation, orientation);
            form.TeePreviewPanel1->PaperImage();
            EXPECT_EQ(chart.previewRect, fresh[orientation]) << orientation;
            EXPECT_EQ(chart.printMargins, m);
            EXPECT_TRUE(chart.printProportional);
            EXPECT_TRUE(form.CBProp->isChecked());
            EXPECT_EQ(form.SELeftMa->value(), m.left);
            EXPECT_EQ(form.SETopMa->value(), m.top);
            EXPECT_EQ(form.SERightMa->value(), m.right);
            EXPECT_EQ(form.SEBotMa->value(), m.bottom);
        }
        EXPECT_FALSE(form.BReset->isEnabled());

        // The PDF printed now: the chart spans the share of the page it spans on a fresh preview.
        const QString name = dir.path() + "/turned.pdf";
        QString error;
        ASSERT_TRUE(form.TeePreviewPanel1->PrintToPdf(name, &error)) << error.toStdString();
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(name), QPdfDocument::Error::None);
        const QImage rendered = pdf.render(0, pdf.pagePointSize(0).toSize());
        QImage image(rendered.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, rendered);
        QRect red;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor q(image.pixel(x, y));
                if (q.red() > 200 && q.green() < 60 && q.blue() < 60) red |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(red.isEmpty());
        const QRect paper = form.TeePreviewPanel1->paperRect();
        EXPECT_NEAR(double(red.width()) / image.width(), double(fresh[2].width()) / paper.width(), 0.02);
        EXPECT_NEAR(double(red.height()) / image.height(), double(fresh[2].height()) / paper.height(), 0.02);
    }
}

// "Print to PDF file" offers the page's name, else the caption of the chart's window, as a PDF
// file in the folder of the project's data file.
TEST(PrintPreview, PrintToPdfFileOffersThePagesNameInTheDataFolder) {
    QTemporaryDir dir;
    const QString data = dir.filePath("day.qlf");
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data\n");
    }
    struct Case {
        const char* title;    // the page's name
        const char* caption;  // the caption of the chart's window
        bool withData;
        QString offered;
    };
    const Case cases[] = {
        {"day - station S1", "Model editor", true, dir.filePath("day - station S1.pdf")},
        {"", "Pseudo&section", true, dir.filePath("Pseudosection.pdf")},
        {"", "Section: line 1/2", true, dir.filePath("Section_ line 1_2.pdf")},
        {"", "Model editor", false, QStringLiteral("Model editor.pdf")},
    };
    const std::string savedData = project.profile.fileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered.toStdString());
        project.profile.fileName = c.withData ? data.toStdString() : std::string();
        test::ScriptedDialogs d;
        test::ScopedDialogs scope(d);
        QWidget window;
        window.setWindowTitle(QString::fromUtf8(c.caption));
        auto* chart = new FakePanel(Qt::red);
        chart->setParent(&window);
        TChartPreview form;
        form.TeePreviewPanel1->SetPanel(chart);
        form.TeePreviewPanel1->Title = QString::fromUtf8(c.title);
        form.refreshControls();
        form.BPdfClick();
        ASSERT_EQ(d.kinds(), QStringList{"save"});
        EXPECT_EQ(d.calls.back().extra, c.offered);
    }
    project.profile.fileName = savedData;
}

TEST(PrintPreview, PrintToPdfFileCancelledOrUnwritableLeavesNothing) {
    QTemporaryDir dir;
    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    FakePanel chart(Qt::red);
    TChartPreview form;
    form.TeePreviewPanel1->SetPanel(&chart);
    form.refreshControls();
    form.BPdfClick();  // cancelled
    EXPECT_EQ(d.kinds(), QStringList{"save"});

    d.fileAnswers = {FileChoice{dir.path() + "/no/such/folder/p.pdf", 1}};
    form.BPdfClick();
    EXPECT_EQ(d.kinds().count("message"), 1);
    EXPECT_TRUE(d.calls.back().text.startsWith("Cannot create file "));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Without a panel there is nothing to print.
    TChartPreview empty;
    empty.refreshControls();
    EXPECT_FALSE(empty.BPdf->isEnabled());
}

TEST(PrintPreview, DestroyedPanelIsForgotten) {
    TTeePreviewPanel preview;
    auto* a = new FakePanel(Qt::red);
    FakePanel b(Qt::blue);
    preview.SetPanel(a);
    preview.appendPanel(&b);
    delete a;
    ASSERT_EQ(preview.panels().size(), 1u);
    EXPECT_EQ(preview.Panel(), &b);
}
