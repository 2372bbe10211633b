/*
 * Tests StringGrid, the program's editable grid widget, and the table files it writes. A shown
 * fixture grid is driven with simulated clicks and keys to cover headers, paint callbacks,
 * validation, key handling, check boxes, hidden columns and the clipboard. GridTable is then saved
 * and read as tbl, padded text and xlsx; workbooks are read back through test::ReadXlsxCells. An
 * edit typed into the cell editor lands only after QApplication::processEvents. The locale tests
 * switch to a decimal-comma locale around a single call and restore the old locale before
 * asserting.
 */
#include "ui/grid/stringgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <string>

#include "ui/grid/gridfiles.h"
#include "grid_fit.h"
#include "xlsx_reader.h"

namespace quor {
namespace {

// A shown 4 x 5 grid with one fixed row and column, editable, cells "c,r".
struct GridFixture : ::testing::Test {
    // gtest builds the fixture anew for each test, so every test starts from this same grid.
    StringGrid grid;
    void SetUp() override {
        // Arguments are columns then rows, 4 by 5, as the "c,r" texts filled in below show; for
        // example, cell(2, 0) is "2,0".
        grid.setGridSize(4, 5);
        grid.setFixedCols(1);
        grid.setFixedRows(1);
        grid.setDefaultColWidth(50);
        grid.setColWidths(0, 30);
        grid.setDefaultRowHeight(22);
        grid.setEditable(true);
        grid.setRangeSelect(true);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) grid.setCell(c, r, QString("%1,%2").arg(c).arg(r));
        // Showing the grid and waiting for it to be exposed gives the later grabs, cellRect
        // positions and simulated clicks a laid-out widget to act on.
        grid.resize(300, 200);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // Samples the grabbed widget 3 pixels inside the cell's top-left corner, plus an optional
    // offset, so that the colour read is the cell's own rather than its border.
    QColor pixelAt(int col, int row, int dx = 0, int dy = 0) {
        const QImage img = grid.grab().toImage();
        const QRect r = grid.cellRect(col, row);
        return img.pixelColor(r.left() + 3 + dx, r.top() + 3 + dy);
    }
};

TEST_F(GridFixture, FixedCellsAreHeadersNeitherEditedNorSelected) {
    // Row 0 and column 0 are fixed, so their cells can't be edited, and editCell on one of them
    // returns false and leaves the text as it was.
    EXPECT_FALSE(grid.canEditCell(0, 2));
    EXPECT_FALSE(grid.canEditCell(2, 0));
    EXPECT_FALSE(grid.editCell(2, 0, "x"));
    EXPECT_EQ(grid.cell(2, 0), "2,0");
    EXPECT_TRUE(grid.canEditCell(2, 2));
    // Pressing a header cell reports it but does not move the current cell.
    grid.setCurrentCell(1, 1);
    int pc = -1, pr = -1;
    grid.onCellMouseDown = [&](int c, int r, Qt::MouseButton, const QPoint&) { pc = c, pr = r; };
    const QRect h = grid.cellRect(2, 0);
    // The header is its own widget. Subtracting its position from the cell's centre gives the
    // point in the header viewport's own coordinates.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      h.center() - grid.horizontalHeader()->geometry().topLeft());
    EXPECT_EQ(pc, 2);
    EXPECT_EQ(pr, 0);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.row(), 1);
    // Row 0 and column 0 are shown in the headers.
    EXPECT_EQ(grid.horizontalHeader()->height(), 22);
    EXPECT_EQ(grid.verticalHeader()->width(), 30);
}

TEST_F(GridFixture, LookAndAlignmentCallbacksReachThePaintedCells) {
    // onGetCellColor may change the look of each painted cell. Cell (2, 3) gets a red background
    // and cell (3, 3) gets blue text at 14 points. Every other cell keeps the default look, so (1,
    // 3) stays white.
    grid.onGetCellColor = [](int c, int r, const GridCellState& s, GridCellLook& look) {
        if (c == 2 && r == 3) look.background = QColor(255, 0, 0);
        if (c == 3 && r == 3) {
            look.fontColor = QColor(0, 0, 255);
            look.font.setPointSize(14);
        }
    };
    grid.onGetAlignment = [](int c, int r, Qt::Alignment& a) {
        if (c == 3) a = Qt::AlignRight | Qt::AlignVCenter;
    };
    // The current cell is moved to (1, 1), away from the cells whose colours are checked.
    grid.setCurrentCell(1, 1);
    grid.setCell(3, 3, "8");
    grid.viewport()->update();
    EXPECT_EQ(pixelAt(2, 3), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(1, 3), QColor(Qt::white));
    // The right-aligned blue text lies in the right half of its cell.
    const QImage img = grid.grab().toImage();
    const QRect r = grid.cellRect(3, 3);
    int blueLeft = INT_MAX, blueRight = -1;
    // Finds the leftmost and rightmost strongly blue pixels inside the cell. The ASSERT shows that
    // some text was found, and a leftmost blue pixel right of the centre shows that the text is
    // right-aligned.
    for (int y = r.top(); y < r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.blue() > 150 && p.red() < 100 && p.green() < 100) {
                blueLeft = std::min(blueLeft, x);
                blueRight = std::max(blueRight, x);
            }
        }
    ASSERT_GE(blueRight, 0);
    EXPECT_GT(blueLeft, r.center().x());
}

TEST_F(GridFixture, ValidationRefusesAText) {
    // The validator can refuse a text and can also rewrite it. A number is accepted and wrapped in
    // angle brackets, so "12" becomes "<12>". "abc" and "x1" are refused, leaving both the cell
    // and the change count untouched.
    grid.onCellValidate = [](int, int, QString& text, bool& valid) {
        bool ok = false;
        text.toDouble(&ok);
        valid = ok;
        if (ok) text = "<" + text + ">";
    };
    int changed = 0;
    grid.onCellChanged = [&](int, int) { ++changed; };
    EXPECT_FALSE(grid.editCell(2, 2, "abc"));
    EXPECT_EQ(grid.cell(2, 2), "2,2");
    EXPECT_EQ(changed, 0);
    // Typed through the cell editor.
    grid.setCurrentCell(2, 2);
    // F2 opens the editor on the current cell, and selectAll makes the typed text replace the text
    // already there.
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_NE(grid.cellEditor(), nullptr);
    grid.cellEditor()->selectAll();
    QTest::keyClicks(grid.cellEditor(), "x1");
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    QApplication::processEvents();  // the editor commits through a queued call
    EXPECT_EQ(grid.cell(2, 2), "2,2");
    QTest::keyClick(&grid, Qt::Key_F2);
    ASSERT_NE(grid.cellEditor(), nullptr);
    grid.cellEditor()->selectAll();
    QTest::keyClicks(grid.cellEditor(), "12");
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    QApplication::processEvents();  // the editor commits through a queued call
    EXPECT_EQ(grid.cell(2, 2), "<12>");
    EXPECT_EQ(changed, 1);
}

TEST_F(GridFixture, KeyHandlerSeesEditorKeysFirst) {
    QString seen;
    // onKeyPress sees each key typed into the editor before the editor does, and returning true
    // consumes the key. So "s" never reaches the editor: after the opening "1", typing "s2" leaves
    // "12", while seen gathers all three keys.
    grid.onKeyPress = [&](QKeyEvent* e) {
        seen += e->text();
        return e->text() == "s";  // consumed
    };
    grid.setCurrentCell(2, 2);
    QTest::keyClick(&grid, Qt::Key_1);  // opens the editor with "1"
    ASSERT_TRUE(grid.isEditing());
    QTest::keyClicks(grid.cellEditor(), "s2");
    EXPECT_EQ(grid.cellEditor()->text(), "12");
    EXPECT_EQ(seen, "1s2");
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    QApplication::processEvents();  // the editor commits through a queued call
    EXPECT_EQ(grid.cell(2, 2), "12");
}

TEST_F(GridFixture, CheckBoxesToggleByClickAndSpace) {
    // A check box turns cell (3, 2) into a toggle. A click and a Space each flip it and report the
    // new state. Once the grid is made non-editable, a click leaves the box as it is.
    grid.addCheckBox(3, 2, false);
    std::vector<bool> clicks;
    grid.onCheckBoxClick = [&](int c, int r, bool state) {
        EXPECT_EQ(c, 3);
        EXPECT_EQ(r, 2);
        clicks.push_back(state);
    };
    // Subtracting the viewport's position from the cell rectangle gives the point in the
    // viewport's own coordinates, where the click is delivered.
    const QRect r = grid.cellRect(3, 2).translated(-grid.viewport()->geometry().topLeft());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(grid.checkBoxState(3, 2));
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_FALSE(grid.checkBoxState(3, 2));
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(grid.canEditCell(3, 2));  // no text editor on a check box
    grid.setEditable(false);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(grid.checkBoxState(3, 2));
}

TEST_F(GridFixture, HiddenColumnsKeepTheirNumbersAndText) {
    // Hiding column 2 moves column 3 left by column 2's width of 50 but keeps its number. cellAt
    // at column 3's new place still reports 3, and showing column 2 again restores the old
    // position.
    const int x3 = grid.cellRect(3, 1).left();
    grid.setGridColumnHidden(2, true);
    EXPECT_TRUE(grid.gridColumnHidden(2));
    EXPECT_EQ(grid.cell(2, 1), "2,1");
    EXPECT_EQ(grid.cellRect(3, 1).left(), x3 - 50);
    int c = -1, r = -1;
    ASSERT_TRUE(grid.cellAt(grid.cellRect(3, 1).center(), c, r));
    EXPECT_EQ(c, 3);
    grid.setGridColumnHidden(2, false);
    EXPECT_EQ(grid.cellRect(3, 1).left(), x3);
}

TEST_F(GridFixture, CopyAndPasteATwoByThreeBlock) {
    // Arguments are column, row, column, row: columns 1 to 2 and rows 1 to 3. The copy separates
    // cells with tabs and ends every row, including the last, with CRLF.
    grid.selectRange(1, 1, 2, 3);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1,1\t2,1\r\n1,2\t2,2\r\n1,3\t2,3\r\n");
    // The grid is enlarged to 6 x 7 so the block pasted at (3, 4) fits in columns 3 to 4 and rows
    // 4 to 6, leaving column 5 empty.
    grid.setGridSize(6, 7);
    grid.selectRange(3, 4, 3, 4);
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.cell(3, 4), "1,1");
    EXPECT_EQ(grid.cell(4, 4), "2,1");
    EXPECT_EQ(grid.cell(3, 6), "1,3");
    EXPECT_EQ(grid.cell(4, 6), "2,3");
    EXPECT_EQ(grid.cell(5, 6), "");
    // Pasting at the edge drops what lies beyond the grid; refused cells stay as they were.
    grid.onCellValidate = [](int c, int, QString&, bool& valid) { valid = c != 5; };
    grid.selectRange(4, 6, 4, 6);
    EXPECT_EQ(grid.pasteText("a\tb\tc\r\nd\te\r\n"), 1);
    EXPECT_EQ(grid.cell(4, 6), "a");
    EXPECT_EQ(grid.cell(5, 6), "");
}

// ---- the grid's files ----

GridTable sampleTable() {
    // A 3 x 4 table holding a comma, a newline, a backslash and a non-ASCII letter, all of which
    // the tbl form must carry through. Column 1 keeps the default width, which the file shows as
    // 64.
    GridTable t(3, 4);
    t.setColWidth(0, 250);
    t.setColWidth(2, 40);
    t.setCell(0, 0, "Company, Ltd");
    t.setCell(1, 3, "two\nlines \\ here");
    t.setCell(2, 1, "Б");
    return t;
}

TEST(GridColumns, WidenToTheirWidestTextAndNeverBelowTheirSetWidth) {
    StringGrid grid;
    grid.setGridSize(5, 4);
    grid.setFixedCols(1);
    grid.setFixedRows(1);
    grid.setDefaultColWidth(35);
    grid.setColWidths(0, 20);
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Five-digit values, a long header, a long row header and a short column.
    const char* cells[4][5] = {{"N", "Resistivity", "h", "x", "c"},
                               {"1", "408.99", "12345.67", "5", "1"},
                               {"200", "168.55", "99999.99", "5", "2"},
                               {"1000", "1.5", "1", "5", "3"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) grid.setCell(c, r, cells[r][c]);
    grid.addCheckBox(4, 2, true);
    // The shown width of a column grows to fit its widest text, but colWidths keeps the set width,
    // and a column of short texts stays at that set width.
    EXPECT_EQ(test::expectTextsFit(grid, "filled"), 20);
    EXPECT_GT(grid.shownColWidth(2), 35);
    EXPECT_EQ(grid.shownColWidth(3), 35);  // short texts keep the set width
    EXPECT_EQ(grid.colWidths(2), 35);      // the set width stays what it was
    EXPECT_EQ(grid.colWidths(0), 20);
    const int before = grid.shownColWidth(2);

    // A larger font widens the columns again; a smaller precision narrows them.
    QFont big = grid.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    grid.setFont(big);
    test::expectTextsFit(grid, "larger font");
    EXPECT_GT(grid.shownColWidth(2), before);
    // Once the long values in column 2 are replaced by "1.5" and the font is reset, the column
    // falls back to its set width of 35. This shows the widths are measured afresh rather than
    // only grown.
    for (int r = 1; r < 3; ++r) grid.setCell(2, r, "1.5");
    grid.setFont(QFont());
    test::expectTextsFit(grid, "shorter texts");
    EXPECT_EQ(grid.shownColWidth(2), 35);

    // Edits, pastes and a new table are measured too; the picture of the grid uses the widths shown.
    grid.setEditable(true);
    ASSERT_TRUE(grid.editCell(3, 1, "123456.789"));
    test::expectTextsFit(grid, "edited");
    GridTable t(3, 2);
    t.setDefaultColWidth(30);
    t.setCell(1, 1, "77777.77");
    grid.setTable(t);
    test::expectTextsFit(grid, "new table");
    // renderImage is as wide as the sum of the shown column widths, not the set ones.
    int width = 0;
    for (int c = 0; c < grid.colCount(); ++c) width += grid.shownColWidth(c);
    EXPECT_EQ(grid.renderImage().width(), width);
}

TEST(GridTblFile, RoundTripAndForm) {
    QTemporaryDir dir;
    const QString path = dir.filePath("info.tbl");
    QString error;
    const GridTable t = sampleTable();
    ASSERT_TRUE(SaveGridTbl(t, path, error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The size comes first as "cols,rows", then a "cw index,width" line for every column, then
    // "col,row,text" for each non-empty cell in row order. Newlines and backslashes in the text
    // become \n and \\, and a comma inside the text is written as it is.
    EXPECT_EQ(f.readAll(), QByteArray("3,4\r\ncw 0,250\r\ncw 1,64\r\ncw 2,40\r\n0,0,Company, Ltd\r\n2,1,\xD0\x91\r\n"
                                      "1,3,two\\nlines \\\\ here\r\n"));
    // back starts at 2 x 2, so the equality also shows that loading resizes the table to the
    // file's size.
    GridTable back(2, 2);
    ASSERT_TRUE(LoadGridTbl(back, path, error)) << error.toStdString();
    EXPECT_EQ(back, t);
}

TEST(GridTblFile, LargerSizeEnlargesTheGrid) {
    StringGrid grid;
    grid.setGridSize(2, 4);
    GridTable t = grid.table();
    QString error;
    // ParseGridTbl works on bytes already in memory; the name it is given appears in the error
    // message. A size of 5 x 7 larger than the grid's 2 x 4 enlarges the table, and setTable then
    // enlarges the grid.
    ASSERT_TRUE(ParseGridTbl(t, "5,7\r\n4,6,corner\r\n", "x.tbl", error));
    grid.setTable(t);
    EXPECT_EQ(grid.colCount(), 5);
    EXPECT_EQ(grid.rowCount(), 7);
    EXPECT_EQ(grid.cell(4, 6), "corner");
}

TEST(GridTblFile, BadFilesFailCleanly) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"no size", "abc\r\n"},
        {"truncated size", "3"},
        {"zero size", "0,0\r\n"},
        {"huge size", "100000,100000\r\n"},
        {"too many rows", "2,1001\r\n"},
        {"negative column", "2,2\r\n-1,0,x\r\n"},
        {"row out of range", "2,2\r\n0,2,x\r\n"},
        {"column out of range", "2,2\r\n2,0,x\r\n"},
        {"truncated cell", "2,2\r\n1,0,a\r\n1"},
        {"bad width index", "2,2\r\ncw 5,10\r\n"},
        {"negative width", "2,2\r\ncw 1,-10\r\n"},
        {"not a number", "2,2\r\n1x,0,a\r\n"},
    };
    // In each case the parse fails with the same message and leaves the table equal to the sample,
    // so no half-read table is left behind.
    for (const auto& c : cases) {
        GridTable t = sampleTable();
        QString error;
        EXPECT_FALSE(ParseGridTbl(t, c.bytes, "bad.tbl", error)) << c.name;
        EXPECT_EQ(error, "File contains no data or corrupt file bad.tbl") << c.name;
        EXPECT_EQ(t, sampleTable()) << c.name;
    }
    GridTable t = sampleTable();
    QString error;
    EXPECT_FALSE(LoadGridTbl(t, "/nonexistent/folder/x.tbl", error));
    EXPECT_EQ(error, "Cannot open file /nonexistent/folder/x.tbl");
    EXPECT_FALSE(SaveGridTbl(t, "/nonexistent/folder/x.tbl", error));
    EXPECT_EQ(error, "Cannot Create /nonexistent/folder/x.tbl");
}

TEST(GridTextFile, ColumnsPaddedToTheirWidestText) {
    GridTable t(5, 5);
    t.setCell(1, 1, "Station #1 :");
    t.setCell(2, 1, "A");
    t.setCell(1, 2, "#");
    t.setCell(2, 2, "sp,m");
    t.setCell(3, 2, "x");
    t.setCell(1, 3, "");
    // Output starts at column 1 and row 1. Each column is padded to its widest text plus one
    // space, so "#" is followed by 12 spaces to match "Station #1 :". The last text on a line gets
    // no padding, and rows and columns holding no text are left out.
    EXPECT_EQ(GridTextBytes(t, 1, 1), QByteArray("Station #1 : A\r\n#            sp,m x\r\n"));
    QString error;
    EXPECT_FALSE(SaveGridText(t, "/nonexistent/folder/x.txt", 1, 1, error));
    EXPECT_EQ(error, "Cannot create file /nonexistent/folder/x.txt");
}

TEST(GridXlsxFile, EveryCellAStringFromA1) {
    GridTable t(4, 3);
    t.setCell(1, 1, "Station #1 :");
    t.setCell(2, 1, "12.5");
    t.setCell(3, 2, "Сопротивление");
    t.setCell(0, 0, "left out");
    QTemporaryDir dir;
    const QString path = dir.filePath("report.xlsx");
    QString error;
    // Starting at (1, 1), grid cell (1, 1) becomes A1 and cell (0, 0) is left out. In this mode
    // every cell, even "12.5", is written as a string.
    ASSERT_TRUE(SaveGridXlsx(t, path, 1, 1, error)) << error.toStdString();
    const QJsonObject book = test::ReadXlsxCells(path, &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    const QJsonObject cells = book["cells"].toObject();
    EXPECT_EQ(cells.size(), 3);
    EXPECT_EQ(cells["A1"], QJsonArray({"s", "Station #1 :"}));
    EXPECT_EQ(cells["B1"], QJsonArray({"s", "12.5"}));
    EXPECT_EQ(cells["C2"], QJsonArray({"s", "Сопротивление"}));
    // No file is left behind beside it, and a folder that does not exist is reported.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.xlsx"});
    EXPECT_FALSE(SaveGridXlsx(t, "/nonexistent/folder/x.xlsx", 1, 1, error));
    EXPECT_EQ(error, "Cannot create file /nonexistent/folder/x.xlsx");
}

// A table saved again over a file its owner keeps private (or shares) keeps those permissions,
// whichever of the grid's file kinds it is written as; the workbook, which the spreadsheet
// library writes under a scratch name first, too.
TEST(GridFiles, ATableSavedAgainKeepsTheFilesPermissions) {
    // Each writer saves once, the file's mode is set to 0600 or 0640, and the writer saves again
    // over the file. The mode must come through unchanged; masking with perms::all compares only
    // the permission bits.
    GridTable t(3, 3);
    t.setCell(1, 1, "x");
    t.setCell(2, 2, "1.5");
    QTemporaryDir dir;
    struct Writer {
        const char* name;
        std::function<bool(const QString&, QString&)> save;
    };
    const std::vector<Writer> writers = {
        {"report.xlsx", [&](const QString& p, QString& e) { return SaveGridXlsx(t, p, 1, 1, e); }},
        {"table.tbl", [&](const QString& p, QString& e) { return SaveGridTbl(t, p, e); }},
        {"table.txt", [&](const QString& p, QString& e) { return SaveGridText(t, p, 1, 1, e); }},
    };
    for (const Writer& w : writers)
        for (const std::filesystem::perms mode : {std::filesystem::perms(0600), std::filesystem::perms(0640)}) {
            SCOPED_TRACE(std::string(w.name) + " " + std::to_string(static_cast<int>(mode)));
            const QString path = dir.filePath(QString::fromLatin1(w.name));
            // encodeName gives the path in the local file-name encoding, so std::filesystem opens
            // the same file that Qt wrote.
            const std::filesystem::path file(QFile::encodeName(path).toStdString());
            QString error;
            ASSERT_TRUE(w.save(path, error)) << error.toStdString();
            std::filesystem::permissions(file, mode);
            ASSERT_TRUE(w.save(path, error)) << error.toStdString();
            EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, mode);
        }
    // Nothing is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"report.xlsx", "table.tbl", "table.txt"}));
}

TEST(GridXlsxFile, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    GridTable t(3, 3);
    t.setCell(1, 1, "21.6");
    t.setCell(2, 1, "-0.7327");
    t.setCell(1, 2, "Скв-1");
    t.setCell(2, 2, "150");
    QTemporaryDir dir;
    const QString path = dir.filePath("Профиль 1.xlsx");
    QString error;
    // The locale in force is saved before switching and restored before any assertion, so a
    // failing check can't leave the decimal-comma locale behind.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    // With NumbersAsNumbers, texts that read as numbers become numeric cells read with a decimal
    // point, while "Скв-1" stays a string. B1 gets the format "0.0000", which matches the four
    // decimals of "-0.7327".
    const bool written = SaveGridXlsx(t, path, 1, 1, error, QStringLiteral("Sheet1"), XlsxCells::NumbersAsNumbers);
    const std::string during = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(written) << error.toStdString();
    // Reading the locale back inside the switched section shows that the save restored the locale
    // the process had.
    EXPECT_EQ(during, "de_DE.UTF-8");  // the process' locale is left as it was
    const QJsonObject book = test::ReadXlsxCells(path, &error);
    ASSERT_FALSE(book.isEmpty()) << error.toStdString();
    const QJsonObject cells = book["cells"].toObject();
    EXPECT_EQ(cells["A1"], QJsonArray({"n", 21.6}));
    EXPECT_EQ(cells["B1"], QJsonArray({"n", -0.7327}));
    EXPECT_EQ(cells["A2"], QJsonArray({"s", "Скв-1"}));
    EXPECT_EQ(cells["B2"], QJsonArray({"n", 150}));
    EXPECT_EQ(book["formats"].toObject()["B1"], "0.0000");
}

TEST(GridTable, GrowsForCellsBeyondItsSize) {
    GridTable t(2, 2);
    t.setCell(1, 1, "a");
    // setCellGrow enlarges the table at least enough to hold (40, 9000) and keeps the cells
    // already there. A negative index is refused. lastUsedRow and lastUsedCol then report the
    // furthest non-empty cell.
    EXPECT_TRUE(t.setCellGrow(40, 9000, "far"));
    EXPECT_GE(t.colCount(), 41);
    EXPECT_GE(t.rowCount(), 9001);
    EXPECT_EQ(t.cell(1, 1), "a");
    EXPECT_EQ(t.cell(40, 9000), "far");
    EXPECT_FALSE(t.setCellGrow(-1, 0, "x"));
    EXPECT_EQ(t.lastUsedRow(), 9000);
    EXPECT_EQ(t.lastUsedCol(), 40);
}

}  // namespace
}  // namespace quor
