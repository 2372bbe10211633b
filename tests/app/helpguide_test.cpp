// The user's guide is built into QuorIP1D_eng.pdf beside the program, and Help > "Context" opens
// that file.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "mainform_fixture.h"

namespace quor {
namespace {

QString helpPdfPath() { return QFileInfo(QStringLiteral(QUOR_EXECUTABLE)).absolutePath() + "/QuorIP1D_eng.pdf"; }

// Text without its white space, so that line breaks of the layout do not matter.
QString squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// The headings of the Markdown guide, without their '#' marks.
QStringList guideHeadings() {
    QFile f(QStringLiteral(QUOR_HELP_GUIDE));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList headings;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
        if (line.startsWith('#')) headings << QString(line).remove(QRegularExpression(QStringLiteral("^#+"))).trimmed();
    return headings;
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
}

using HelpContext = test::MainFormTest;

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
