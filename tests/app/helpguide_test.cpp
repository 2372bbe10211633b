// The user's guide is built into QuorIP1D_eng.pdf beside the program, and Help > "Context" opens
// that file. The captions the guide names are the program's own: its menus, the first filter of
// "Open data", the layouts' windows, the sections' menus and the "Line settings" window.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/views/layout.h"
#include "app/views/threewindow.h"
#include "mainform_fixture.h"
#include "modelling/engine_registration.h"
#include "test_support.h"
#include "ui/modal.h"
#include "views/section/modelsection.h"
#include "views/section/pseudosection.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"
#include "views/survey/stationplan.h"
#include "drawnline.h"

namespace quor {
namespace {

QString helpPdfPath() { return QFileInfo(QStringLiteral(QUOR_EXECUTABLE)).absolutePath() + "/QuorIP1D_eng.pdf"; }

// Text without its white space, so that line breaks of the layout do not matter.
QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

QString guideText() {
    QFile f(QStringLiteral(QUOR_HELP_GUIDE));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The headings of the Markdown guide, without their '#' marks.
QStringList guideHeadings() {
    QStringList headings;
    for (const QString& line : guideText().split('\n'))
        if (line.startsWith('#')) headings << QString(line).remove(QRegularExpression(QStringLiteral("^#+"))).trimmed();
    return headings;
}

// The lines of the guide under a heading, up to the next heading.
QStringList guideSection(const QString& heading) {
    QStringList lines;
    bool inside = false;
    for (const QString& line : guideText().split('\n')) {
        if (line.startsWith('#')) {
            inside = QString(line).remove(QRegularExpression(QStringLiteral("^#+"))).trimmed() == heading;
            continue;
        }
        if (inside) lines << line;
    }
    return lines;
}

// The guide's paragraph that begins with `start`, its lines joined.
QString guideParagraph(const QString& start) {
    for (const QString& paragraph : guideText().split(QStringLiteral("\n\n")))
        if (paragraph.trimmed().startsWith(start)) return paragraph.simplified();
    return {};
}

bool namesCaption(const QString& text, const QString& caption) {
    return text.contains('"' + caption + '"') || (caption.contains('"') && text.contains(caption));
}

// The captions of a menu's visible items and of its sub-menus' items, without outer blanks.
QStringList menuCaptions(const QMenu* menu) {
    QStringList captions;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        captions << a->text().trimmed();
        if (a->menu()) captions << menuCaptions(a->menu());
    }
    return captions;
}

TEST(HelpGuide, BuiltBesideTheProgramWithEveryHeadingOfTheGuide) {
    const QStringList headings = guideHeadings();
    // The guide covers first steps, every menu, the windows, the file types and the keys.
    for (const char* h : {"First steps", "Open a file", "The layout", "Go through the stations", "Edit a model",
                          "Invert a station and a line", "The sections", "Save", "Menus and commands", "File",
                          "Options", "Buffer", "Window", "Help", "Toolbar", "Windows", "File types", "Keys"})
        EXPECT_TRUE(headings.contains(QString::fromLatin1(h))) << h;

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(helpPdfPath()), QPdfDocument::Error::None) << helpPdfPath().toStdString();
    ASSERT_GE(pdf.pageCount(), 2);
    // A4 pages.
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595.3, 1.0);
    EXPECT_NEAR(pdf.pagePointSize(0).height(), 841.9, 1.0);
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page) text += pdf.getAllText(page).text() + '\n';
    const QString all = squeezed(text);
    qsizetype from = 0;
    for (const QString& h : headings) {
        // Every heading, in the guide's order.
        const qsizetype at = all.indexOf(squeezed(h), from);
        EXPECT_GE(at, 0) << h.toStdString();
        if (at >= 0) from = at;
    }
    // The body is there too, not only the headings.
    EXPECT_TRUE(all.contains(squeezed("A left click on the Inversion button (or the Space key) inverts the current station.")));

    // So are the guide's pictures of the program's windows: the text is black on white, the
    // pictures' sections are coloured.
    int pagesWithPictures = 0;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QImage image = pdf.render(page, QSize(298, 421)).convertToFormat(QImage::Format_RGB32);
        qint64 coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80) ++coloured;
            }
        if (coloured > image.width() * image.height() / 20) ++pagesWithPictures;
    }
    EXPECT_GE(pagesWithPictures, 2);
}

using HelpContext = test::MainFormTest;

// Every item of the main menus is named in the guide's part on its menu, and every item the
// guide's bullets begin with is an item of that menu; the Buffer part names what a slot asks.
TEST_F(HelpContext, TheGuidesMenuPartsNameTheMenusItems) {
    TMainForm& f = makeForm();
    const std::pair<const char*, const char*> menus[] = {
        {"File", "File1"}, {"Options", "Options1"}, {"Window", "Window1"}, {"Help", "Help1"}};
    const QRegularExpression head(QStringLiteral("^- ((?:\"[^\"]*\"\\s*(?:,|/)?\\s*)+):"));
    const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (const auto& [heading, name] : menus) {
        const QMenu* menu = f.menu(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr) << name;
        const QStringList lines = guideSection(QString::fromLatin1(heading));
        ASSERT_FALSE(lines.isEmpty()) << heading;
        const QString part = lines.join(' ').simplified();
        const QStringList captions = menuCaptions(menu);
        for (const QString& caption : captions) EXPECT_TRUE(namesCaption(part, caption)) << heading << ": " << caption.toStdString();
        int bullets = 0;
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = head.match(line);
            if (!m.hasMatch()) continue;
            ++bullets;
            for (auto it = quoted.globalMatch(m.captured(1)); it.hasNext();) {
                const QString named = it.next().captured(1);
                EXPECT_TRUE(captions.contains(named)) << heading << ": " << named.toStdString();
            }
        }
        EXPECT_GE(bullets, 2) << heading;
    }

    // Buffer: a slot keeps the models of the whole line; a filled slot asks which way they go.
    RegisterModellingEngine();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(test::dataPath("walkthrough/day.qlf")), 1});
    f.runCommand("Opendatafile1");
    ASSERT_EQ(project.profile.lineStations.size(), 12u);
    const QString buffer = guideSection("Buffer").join(' ').simplified();
    for (const char* caption : {"Model 1", "Model 5", "Open"}) EXPECT_TRUE(namesCaption(buffer, caption)) << caption;
    dialogs.inputAnswers.push_back("first");
    f.action("Model11")->trigger();
    for (const StationData& st : project.profile.lineStations) EXPECT_EQ(st.models[0].name, "first");
    dialogs.buttonAnswers.push_back(-1);
    f.action("Model11")->trigger();
    ASSERT_EQ(dialogs.calls.back().kind, "twoButtons");
    for (const QString& answer : dialogs.calls.back().extra.split('|'))
        EXPECT_TRUE(namesCaption(buffer, answer)) << answer.toStdString();
}

// What "First steps" says the program shows after opening the day's survey: the first filter of
// "Open data" as the dialog shows it, the windows of the layouts, and the sections' menus, which
// a double click beside the plot opens (a right click inside the plot opens none).
TEST_F(HelpContext, TheGuidesFirstStepsNameWhatTheProgramShows) {
    RegisterModellingEngine();
    const QString guide = guideText();
    TMainForm& f = makeForm();
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(test::dataPath("walkthrough/day.qlf")), 1});
    f.runCommand("Opendatafile1");
    ASSERT_EQ(project.profile.lineStations.size(), 12u);
    QApplication::processEvents();

    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls[0].kind, "open");
    const QString firstFilter = FileFilterList(dialogs.calls[0].text).value(0);
    const QString shown = firstFilter.left(firstFilter.indexOf(QStringLiteral(" (")));
    EXPECT_EQ(shown, "Quor&IPI data files");
    EXPECT_TRUE(guideParagraph("Choose File > \"Open data\"").contains('"' + shown + '"'));

    auto titles = [] {
        QStringList t;
        for (TThreeWindow* w : plotWindows) t << w->windowTitle();
        return t;
    };
    EXPECT_EQ(titles(), (QStringList{"Pseudo&section", "Pseudo&section", "Model editor"}));
    ASSERT_NE(tableForm, nullptr);
    EXPECT_TRUE(tableForm->windowTitle().startsWith("Model table Err=")) << tableForm->windowTitle().toStdString();
    const QString layout = guideSection("The layout").join(' ').simplified();
    for (const char* caption : {"Pseudo&section", "Model editor", "Model table", "Model table Err="})
        EXPECT_TRUE(namesCaption(layout, QString::fromLatin1(caption))) << caption;

    // The sections' menus: every item named in the guide's paragraph on that menu.
    auto* pseudo = dynamic_cast<TPseudoSection*>(viewRegistry().pseudoSections[0]);
    auto* model = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
    ASSERT_NE(pseudo, nullptr);
    ASSERT_NE(model, nullptr);
    QStringList items;
    dialogs.onPopup = [&](QMenu* m) { items = menuCaptions(m); };
    const QRect pr = pseudo->plotRect();
    const qsizetype popups = dialogs.kinds().count("popup");
    QTest::mouseClick(pseudo, Qt::RightButton, {}, pr.center());
    QTest::mouseClick(model, Qt::RightButton, {}, model->plotRect().center());
    EXPECT_EQ(dialogs.kinds().count("popup"), popups);
    QTest::mouseDClick(pseudo, Qt::LeftButton, {}, QPoint(pr.right() + 30, pr.center().y()));
    ASSERT_EQ(dialogs.kinds().count("popup"), popups + 1);
    const QString pseudoPart = guideParagraph("The pseudo-section's menu holds");
    EXPECT_TRUE(items.contains("Save XYZ file"));
    for (const QString& item : items) EXPECT_TRUE(namesCaption(pseudoPart, item)) << item.toStdString();
    items.clear();
    QTest::mouseDClick(model, Qt::LeftButton, {}, QPoint(model->plotRect().left() / 2, model->plotRect().center().y()));
    ASSERT_EQ(dialogs.kinds().count("popup"), popups + 2);
    const QString modelPart = guideParagraph("The model section's menu holds");
    EXPECT_FALSE(items.contains("Save XYZ file"));
    EXPECT_FALSE(modelPart.contains("Save XYZ file"));
    for (const QString& item : items) EXPECT_TRUE(namesCaption(modelPart, item)) << item.toStdString();

    // The charts' menus, named in the guide's part on their windows.
    const QString windows = guideSection("Windows").join(' ').simplified();
    auto chartMenu = [&](Chart* chart) {
        items.clear();
        const QPoint beside(chart->plotRect().left() / 2, chart->plotRect().center().y());
        QTest::mouseMove(chart, beside);
        QTest::mouseDClick(chart, Qt::LeftButton, {}, beside);
        return items;
    };
    auto* editor = dynamic_cast<TModelChart*>(viewRegistry().modelCharts[0]);
    ASSERT_NE(editor, nullptr);
    const QStringList editorItems = chartMenu(editor);
    EXPECT_TRUE(editorItems.contains("Left axis Resistivity")) << editorItems.join('|').toStdString();
    for (const QString& item : editorItems) EXPECT_TRUE(namesCaption(windows, item)) << item.toStdString();

    // The other layouts' windows.
    f.action("QuorInterpretation1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(titles(), (QStringList{"Pseudo&section", "Model editor", "Graphics"}));
    EXPECT_TRUE(namesCaption(layout, "Graphics"));
    auto* curves = dynamic_cast<TMultiCurvePlot*>(viewRegistry().curvePlots[0]);
    ASSERT_NE(curves, nullptr);
    const QStringList curveItems = chartMenu(curves);
    EXPECT_TRUE(curveItems.contains("Display weights")) << curveItems.join('|').toStdString();
    for (const QString& item : curveItems) EXPECT_TRUE(namesCaption(windows, item)) << item.toStdString();
    dialogs.onPopup = nullptr;
}

// "Draw a line": a line drawn in "Line settings" has no stations until "Select" gives it those
// inside its rectangle; "Goto Interpretation mode" makes it a line of the line selector.
TEST_F(HelpContext, ALineDrawnAsTheGuideSaysGetsItsStationsWithSelect) {
    RegisterModellingEngine();
    const QString part = guideSection("Draw a line").join(' ').simplified();
    TMainForm& f = makeForm();
    f.resize(1280, 800);
    f.show();
    dialogs.fileAnswers.push_back(FileChoice{QString::fromStdString(test::dataPath("walkthrough/day.qlf")), 1});
    f.runCommand("Opendatafile1");
    ASSERT_EQ(project.profile.lines.size(), 2u);
    int drawn = -1, selected = -1;
    dialogs.onExec = [&](QDialog* d) {
        auto* lines = dynamic_cast<TFormsurv*>(d);
        if (!lines) return int(QDialog::Rejected);
        EXPECT_TRUE(namesCaption(part, lines->windowTitle()));
        for (QToolButton* b : {lines->SpeedButton1, lines->SpeedButton3, lines->SpeedButton4})
            EXPECT_TRUE(namesCaption(part, b->text())) << b->text().toStdString();
        bool heightNamed = false;
        for (QLabel* l : lines->findChildren<QLabel*>())
            if (l->text() == "Height of selection rectangle,%") heightNamed = namesCaption(part, l->text());
        EXPECT_TRUE(heightNamed);
        lines->resize(1000, 650);
        QApplication::processEvents();
        lines->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        std::tie(drawn, selected) = test::DrawAlongTheFirstLineAndSelect(*lines);
        EXPECT_TRUE(lines->StatusPanels[1]->text().startsWith("12/22 selected")) << lines->StatusPanels[1]->text().toStdString();
        QTest::mouseClick(lines->SpeedButton4, Qt::LeftButton);
        return d->result();
    };
    f.action("Setlines1")->trigger();
    dialogs.onExec = nullptr;
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(selected, 12);
    ASSERT_EQ(project.profile.lines.size(), 3u);
    EXPECT_EQ(project.profile.lines[2].stations.size(), 12u);
    ASSERT_EQ(f.lineSelector()->count(), 3);
    EXPECT_EQ(f.lineSelector()->itemText(2), "Line3");
    EXPECT_TRUE(namesCaption(guideParagraph("The current station is the one"), f.lineSelector()->itemText(0)));
}

// "Open a file": the kinds the guide says the program opens from the command line are exactly
// those its first tick opens, out of every kind "Open data" reads and the viewer's and editors'.
TEST_F(HelpContext, TheGuideNamesTheKindsTheCommandLineOpens) {
    const QString paragraph = guideParagraph("A file can also be given on the command line");
    const qsizetype end = paragraph.indexOf("as soon as it has started");
    ASSERT_GT(end, 0) << paragraph.toStdString();
    const QRegularExpression quotedKind(QStringLiteral("\"\\.(\\w+)\""));
    QStringList said;
    for (auto it = quotedKind.globalMatch(paragraph.left(end)); it.hasNext();) said << it.next().captured(1);
    EXPECT_TRUE(said.contains("qlf") && said.contains("qlp")) << said.join('|').toStdString();
    QStringList kinds;
    const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    for (auto it = pattern.globalMatch(TMainForm::OpenDataFilter()); it.hasNext();) kinds << it.next().captured(1);
    kinds << "prj" << "q2d" << "sec" << "crt" << "txt";
    kinds.removeDuplicates();
    for (const QString& kind : said) EXPECT_TRUE(kinds.contains(kind)) << kind.toStdString();
    for (const QString& kind : kinds) {
        form.reset();
        TMainForm& f = makeForm();
        bool opened = false;
        f.setOpenRoutine([&](int, const std::string&) { return opened = true; });
        f.setCommandLineFile("/data/a." + kind);
        f.Timer1Timer();
        EXPECT_EQ(opened, said.contains(kind)) << kind.toStdString();
    }
}

TEST_F(HelpContext, ContextOpensTheBuiltGuide) {
    ASSERT_TRUE(QFileInfo::exists(helpPdfPath()));
    TMainForm& f = makeForm();
    const QString old = QDir::currentPath();
    QDir::setCurrent(QFileInfo(helpPdfPath()).absolutePath());
    f.action("Context1")->trigger();
    QDir::setCurrent(old);
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(QFileInfo(openedUrls[0].toLocalFile()).canonicalFilePath(), QFileInfo(helpPdfPath()).canonicalFilePath());
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(HelpContext, WithoutAViewerAMessageNamesTheGuide) {
    ASSERT_TRUE(QFileInfo::exists(helpPdfPath()));
    TMainForm& f = makeForm();
    urlOpenerAnswer = false;  // no program takes PDF files
    const QString old = QDir::currentPath();
    QDir::setCurrent(QFileInfo(helpPdfPath()).absolutePath());
    f.action("Context1")->trigger();
    QDir::setCurrent(old);
    ASSERT_EQ(openedUrls.size(), 1u);
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "message");
    EXPECT_TRUE(dialogs.calls[0].text.contains(QDir::toNativeSeparators(openedUrls[0].toLocalFile())))
        << dialogs.calls[0].text.toStdString();
}

}  // namespace
}  // namespace quor
