/*
 * Tests for the layer table of a station model: its columns, rows, cell states, drawing, popup
 * menus, editing keys, limits dialog, printed picture and stored settings. The fixture installs
 * three stations: two with two parameter kinds and one with a single kind and two layers. It
 * builds a shown, focused table, and a scripted dialog host answers popups and modal dialogs.
 * Edits made through the table are checked against the installed stations and against the changes
 * recorded by the table host. Settings are written when the table is destroyed and read by any new
 * table.
 */
#include "views/station/datatable.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "core/project/layeredit.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "scripted_dialogs.h"
#include "modeltable_fixtures.h"
#include "grid_fit.h"
#include "views/station/limitsdialog.h"
#include "ui/grid/gridpicture.h"

namespace quor {
namespace {

class DataTableTest : public ::testing::Test {
protected:
    // Table host that records reported layer changes and update calls and gives the settings path.
    test::ScopedTableHost h;
    test::ScriptedDialogs dialogs;
    // Installs the scripted dialogs for the fixture's lifetime, so popups and dialogs never block.
    test::ScopedDialogs scope{dialogs};
    std::unique_ptr<TDataTable> grid;

    // Stations A and B have two parameter kinds and three layers. Station C has one kind and two
    // layers. Station 0 is current.
    void SetUp() override {
        language = 0;
        StationData one = test::makeModelStation({30, 40}, {}, {2}, 0, "C");
        test::installProject({test::twoKindStation("A"), test::twoKindStation("B"), one}, 0);
        makeGrid();
    }
    void TearDown() override {
        // The table goes first, while the project is still installed, because destroying it writes
        // its settings.
        grid.reset();
        project = po{};
        language = 0;
    }
    void makeGrid() {
        grid = std::make_unique<TDataTable>();
        // Column widths are set before the profile so that they act as the least widths of the
        // data columns.
        for (int c = 1; c < 5; ++c) grid->setColWidths(c, 80);
        h->grid = grid.get();
        grid->SetProfile(project);
        grid->SetStation(project.currentStation);
        grid->RefreshTable();
        grid->resize(420, 220);
        grid->show();
        grid->activateWindow();
        grid->setFocus();
        // Keyboard and mouse tests need the window shown and focused.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void show(int s) {
        project.currentStation = s;
        grid->SetStation(s);
        grid->RefreshTable();
    }
    QPoint cellCentre(int col, int row) { return grid->cellRect(col, row).center(); }
    // Presses a mouse button on a cell, header cells included.
    void press(int col, int row, Qt::MouseButton button, bool doubleClick = false) {
        QWidget* target = grid->viewport();
        QPoint origin = grid->viewport()->geometry().topLeft();
        if (row == 0) target = grid->horizontalHeader()->viewport(), origin = grid->horizontalHeader()->geometry().topLeft();
        else if (col == 0) target = grid->verticalHeader()->viewport(), origin = grid->verticalHeader()->geometry().topLeft();
        const QPoint p = cellCentre(col, row) - origin;
        if (doubleClick) QTest::mouseDClick(target, button, {}, p);
        else QTest::mouseClick(target, button, {}, p);
    }
    // Answers the popup with an empty choice, so the menu is read but nothing runs. Only visible
    // items are listed.
    QStringList menuTexts(int col, int row) {
        QStringList texts;
        dialogs.onPopup = [&](QMenu* m) {
            for (QAction* a : m->actions())
                if (a->isVisible()) texts << (a->isSeparator() ? QString("-") : a->text());
        };
        dialogs.popupAnswers = {""};
        press(col, row, Qt::RightButton);
        dialogs.onPopup = nullptr;
        return texts;
    }
    void choose(int col, int row, const QString& item) {
        dialogs.popupAnswers = {item};
        press(col, row, Qt::RightButton);
    }
    StationData& st(int i = 0) { return test::lineStation(i); }
    // F2 opens the editor. Selecting all makes the typed text replace the old value rather than
    // add to it.
    void commitTyped(const QString& text) {
        QTest::keyClick(grid.get(), Qt::Key_F2);
        ASSERT_NE(grid->cellEditor(), nullptr);
        grid->cellEditor()->selectAll();
        QTest::keyClicks(grid->cellEditor(), text);
        QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(DataTableTest, ColumnsFollowTheParameterKinds) {
    EXPECT_EQ(grid->colCount(), 5);
    EXPECT_EQ(grid->rowCount(), 4);
    const QStringList twoKinds = {grid->cell(0, 0), grid->cell(1, 0), grid->cell(2, 0), grid->cell(3, 0), grid->cell(4, 0)};
    // The columns are the layer number, one per parameter kind, then thickness and depth.
    EXPECT_EQ(twoKinds, (QStringList{"N", "r", "h", "h", "z"}));
    show(2);
    EXPECT_EQ(grid->colCount(), 4);
    EXPECT_EQ((QStringList{grid->cell(0, 0), grid->cell(1, 0), grid->cell(2, 0), grid->cell(3, 0)}),
              (QStringList{"N", "r", "h", "z"}));
    // The parameter letters are drawn in the Symbol font (rho), the thickness in the grid's font.
    GridCellState header;
    header.fixed = true;
    EXPECT_EQ(grid->cellLook(1, 0, header).font.family(), "symbol");
    EXPECT_NE(grid->cellLook(2, 0, header).font.family(), "symbol");
    // Station C has two layers, so there are three rows counting the header.
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(1, 2), "40");
    EXPECT_EQ(grid->cell(2, 1), "2");
    EXPECT_EQ(grid->cell(3, 2), "2");
}

TEST_F(DataTableTest, ColumnsFitFiveDigitValuesAndThePrintedLimits) {
    StationData big = test::makeModelStation({12345.67, 408.99, 168.55}, {1, 5, 2}, {99999.5, 10}, 0, "D");
    // The range 100.25..50000.5 is printed small beside the value, so the column must hold both.
    big.paramLimits[0][1] = {100.25, 50000.5};  // a bounded cell prints its limits beside the value
    big.thicknessLimits[0] = {1, 99999};
    project.profile.lineStations.push_back(big);
    // Narrow set widths force the drawn widths to grow to fit the text.
    for (int c = 1; c < 5; ++c) grid->setColWidths(c, 35);
    show(3);
    for (int precision : {1, 3, 0}) {
        SCOPED_TRACE(precision);
        grid->precision = precision;
        grid->RefreshTable();
        test::expectTextsFit(*grid, "model table");
        // The value from a pixel in, 3 pixels, the wider limit and 3 pixels to the right edge.
        QFont small = grid->colors.qfont();
        small.setPointSizeF(std::max(1.0, small.pointSizeF() - 2));
        const QFontMetrics sm(small), fm(grid->colors.qfont());
        // Limits are printed with precision + 1 significant digits, and at least one.
        const int digits = std::max(1, precision + 1);
        const int limit = std::max(sm.horizontalAdvance(QString::number(50000.5, 'g', digits)),
                                   sm.horizontalAdvance(QString::number(100.25, 'g', digits)));
        // Drawn width ≥ 1 pixel + value text + 3 + wider limit + 3.
        EXPECT_GE(test::drawnColumnWidth(*grid, 1), 1 + fm.horizontalAdvance(grid->cell(1, 2)) + 3 + limit + 3);
    }
    // Without the printed limits the column needs the value only.
    const int withLimits = test::drawnColumnWidth(*grid, 1);
    grid->showLimits = false;
    grid->refitColumns();
    test::expectTextsFit(*grid, "without limits");
    EXPECT_LT(test::drawnColumnWidth(*grid, 1), withLimits);
    // The set widths are the least widths and are what the settings keep.
    EXPECT_EQ(grid->colWidths(1), 35);
    show(2);
    test::expectTextsFit(*grid, "small values");
    // Short values fit, so the drawn width falls back to the set 35.
    EXPECT_EQ(test::drawnColumnWidth(*grid, 1), 35);
}

TEST_F(DataTableTest, SameShapeKeepsTheCurrentCell) {
    grid->setCurrentCell(2, 3);
    // Station B has the same shape, so the current cell stays at column 2, row 3.
    show(1);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_EQ(grid->row(), 3);
    show(2);  // another layer count
    // A different shape resets the current cell to column 1, row 1.
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(grid->row(), 1);
}

TEST_F(DataTableTest, DepthsRelativeToTheTopAndTypedDepthsAbsolute) {
    // Depths are shown below the station's top of 100, and the top row shows "0/100".
    EXPECT_EQ(grid->cell(4, 1), "0/100");
    EXPECT_EQ(grid->cell(4, 2), "5");
    EXPECT_EQ(grid->cell(4, 3), "15");
    grid->setCurrentCell(4, 3);
    // A digit key opens the editor and becomes its first character.
    QTest::keyClicks(grid.get(), "2");  // opens the editor with the first key
    ASSERT_TRUE(grid->isEditing());
    QTest::keyClicks(grid->cellEditor(), "0");
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(h->changes.size(), 1u);
    const test::LayerChange& c = h->changes[0];
    EXPECT_EQ(c.station, 0);
    EXPECT_EQ(c.field, 0);
    EXPECT_EQ(c.mode, EditMode::WChangeDepth);
    EXPECT_EQ(c.layer, 2);
    // Typing 20 in row 3 stores 100 + 20 = 120 as the absolute depth of layer 2.
    EXPECT_EQ(c.values, (arofdoubleM{100, 105, 120}));
    EXPECT_EQ(grid->cell(4, 3), "20");
    // An absolute depth of 0 keeps its distance from the model top; a limit 0 stays "none".
    EXPECT_EQ(grid->DepthToDisplay(0.0), -100.0);
    EXPECT_EQ(grid->DepthToDisplay(0.0, true), 0.0);
}

TEST_F(DataTableTest, UnchangedTextReportsTheUnroundedValue) {
    st().params[0][0] = 100.123;
    grid->RefreshTable();
    // 100.123 is shown rounded to two decimals.
    EXPECT_EQ(grid->cell(1, 1), "100.12");
    grid->setCurrentCell(1, 1);
    // Committing the text as shown reports the stored 100.123, not the parsed 100.12.
    commitTyped("100.12");
    ASSERT_EQ(h->changes.size(), 1u);
    EXPECT_EQ(h->changes[0].mode, EditMode::WChangeParam);
    EXPECT_EQ(h->changes[0].values[0], 100.123);
    // A changed text is taken.
    commitTyped("7");
    ASSERT_EQ(h->changes.size(), 2u);
    EXPECT_EQ(h->changes[1].values[0], 7);
    EXPECT_EQ(st().params[0][0], 7);
    // Text that is not a number is refused without a report.
    EXPECT_FALSE(grid->editCell(1, 1, "abc"));
    EXPECT_EQ(h->changes.size(), 2u);
    EXPECT_EQ(grid->cell(1, 1), "7");
}

TEST_F(DataTableTest, HalfSpaceThicknessAndTopDepthAreNotSelectable) {
    // The half-space has no thickness, so the cell in the last row of the thickness column is
    // empty.
    EXPECT_EQ(grid->cell(3, 3), "");
    EXPECT_FALSE(grid->canSelectCell(3, 3));
    EXPECT_FALSE(grid->canSelectCell(4, 1));
    EXPECT_TRUE(grid->canSelectCell(4, 2));
    grid->setCurrentCell(2, 2);
    press(3, 3, Qt::LeftButton);
    EXPECT_EQ(grid->col(), 2);
    // A right press on the top depth cell opens no popup and leaves menuKind at -1.
    press(4, 1, Qt::RightButton);
    EXPECT_EQ(dialogs.kinds().count("popup"), 0);
    EXPECT_EQ(grid->menuKind, -1);
    // Keyboard moves skip them too.
    grid->setCurrentCell(3, 2);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    // Moving down from thickness row 2 does not land on the half-space cell.
    EXPECT_FALSE(grid->col() == 3 && grid->row() == 3);
}

TEST_F(DataTableTest, CellStatesHaveTheirColours) {
    st().paramFixed[0][0] = true;
    st().paramLimits[0][0] = {100, 100};
    // 20 is within 0.1% of 20.01, so the value is drawn as at its maximum.
    st().paramLimits[0][1] = {10, 20.01};  // the value 20 lies within 0.1 % of the maximum
    grid->RefreshTable();
    grid->setCurrentCell(2, 3);
    EXPECT_EQ(grid->StateOfCell(1, 1), TDataTable::StateLocked);
    EXPECT_EQ(grid->StateOfCell(1, 2), TDataTable::StateRange);
    EXPECT_EQ(grid->StateOfCell(1, 3), TDataTable::StateFree);
    auto image = [&] { return grid->grab().toImage(); };
    // Text is drawn smoothed: a pixel counts when it is clearly of the colour.
    auto near = [](const QColor& p, const QColor& want) {
        return std::abs(p.red() - want.red()) < 90 && std::abs(p.green() - want.green()) < 90 &&
               std::abs(p.blue() - want.blue()) < 90;
    };
    auto region = [&](const QImage& img, int col, int row, QRect part, QColor want) {
        // Whether any pixel of the part of the cell (relative to its rectangle) has the colour.
        const QRect r = grid->cellRect(col, row);
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                if (near(img.pixelColor(r.left() + x, r.top() + y), want)) return true;
        return false;
    };
    QImage img = image();
    const QRect c11 = grid->cellRect(1, 1);
    // The backgrounds are grey 128 for locked, 192 for a range and white for free.
    EXPECT_EQ(img.pixelColor(c11.left() + 3, c11.bottom() - 3), QColor(128, 128, 128));
    const QRect c12 = grid->cellRect(1, 2);
    EXPECT_EQ(img.pixelColor(c12.left() + 3, c12.top() + 3), QColor(192, 192, 192));
    const QRect c13 = grid->cellRect(1, 3);
    EXPECT_EQ(img.pixelColor(c13.left() + 3, c13.top() + 3), QColor(255, 255, 255));
    const int w = c12.width(), hgt = c12.height();
    const QColor blue(0, 0, 255), red(255, 0, 0);
    // Maximum at the top right in blue, minimum at the bottom right in red, the value (at its
    // maximum) at the left in blue.
    EXPECT_TRUE(region(img, 1, 2, QRect(w / 2, 0, w / 2 - 2, hgt / 3), blue));
    EXPECT_TRUE(region(img, 1, 2, QRect(w / 2, 2 * hgt / 3, w / 2 - 2, hgt / 3 - 1), red));
    EXPECT_TRUE(region(img, 1, 2, QRect(1, hgt / 4, w / 3, hgt / 2), blue));
    // The current cell is framed in the active colour.
    const QRect cur = grid->cellRect(2, 3);
    // The left edge of the current cell is red.
    EXPECT_EQ(img.pixelColor(cur.left(), cur.center().y()), red);
    // Without the limits the range cell shows only its value, centred, in the font colour.
    grid->showLimits = false;
    grid->viewport()->update();
    img = image();
    EXPECT_FALSE(region(img, 1, 2, QRect(1, 1, w - 3, hgt - 3), blue));
    EXPECT_FALSE(region(img, 1, 2, QRect(1, 1, w - 3, hgt - 3), red));
    EXPECT_TRUE(region(img, 1, 2, QRect(w / 3, hgt / 4, w / 3, hgt / 2), QColor(0, 0, 0)));
    EXPECT_EQ(img.pixelColor(c12.left() + 3, c12.top() + 3), QColor(192, 192, 192));
}

TEST_F(DataTableTest, PopupMenusInBothLanguages) {
    // A row header gives menuKind 1, a column header 2 and a data cell 0.
    EXPECT_EQ(menuTexts(0, 2), (QStringList{"Lock row", "Free row", "Default limits row", "Default values row", "-",
                                            "Lock >>>", "Free >>>", "Default limits >>>", "Default values >>>", "-",
                                            "Split row", "Delete row"}));
    EXPECT_EQ(grid->menuKind, 1);
    EXPECT_EQ(menuTexts(4, 0), (QStringList{"Lock col", "Free col", "Default limits col", "-", "Lock >>>",
                                            "Free >>>", "Default limits >>>"}));
    EXPECT_EQ(grid->menuKind, 2);
    EXPECT_EQ(menuTexts(1, 1), (QStringList{"Lock cell", "Free cell", "User limits cell", "Default limits cell",
                                            "Default values cell", "-", "Lock >>>", "Free >>>", "User limits >>>",
                                            "Default limits >>>", "Default values >>>"}));
    EXPECT_EQ(grid->menuKind, 0);
    // A depth cell gets lock, free and user limits only.
    EXPECT_EQ(menuTexts(4, 2), (QStringList{"Lock cell", "Free cell", "User limits cell", "-", "Lock >>>", "Free >>>"}));
    language = 1;
    // The Russian menu keeps "Split row" and "Delete row" in English.
    EXPECT_EQ(menuTexts(0, 2), (QStringList{"Закрепить ряд", "Раскрепиь ряд", "Пределы для ряда(по умолч)",
                                            "Значения для ряда(по умолч)", "-", "Закрепить >>>", "Раскрепить >>>",
                                            "Пределы(по умолч) >>>", "Значения(по умолч) >>>", "-", "Split row",
                                            "Delete row"}));
    EXPECT_EQ(menuTexts(4, 0), (QStringList{"Закрепить колонку", "Раскрепить колонку", "Пределы(по умолч) колонки", "-",
                                            "Закрепить >>>", "Раскрепить >>>", "Пределы(по умолч) >>>"}));
    // Nothing over the corner cell.
    const int popups = dialogs.kinds().count("popup");
    // A right press on the corner opens nothing and sets menuKind to -1.
    grid->MouseDown(0, 0, Qt::RightButton, QPoint());
    EXPECT_EQ(dialogs.kinds().count("popup"), popups);
    EXPECT_EQ(grid->menuKind, -1);
}

TEST_F(DataTableTest, PopupItemsRunTheModelTableEdits) {
    choose(1, 1, "Lock cell");
    EXPECT_TRUE(st().paramFixed[0][0]);
    // Locking a cell also sets both limits to the value 100.
    EXPECT_EQ(st().paramLimits[0][0], (complex{100, 100}));
    choose(1, 1, "Free cell");
    EXPECT_FALSE(st().paramFixed[0][0]);
    choose(0, 2, "Lock row");
    // Locking a row fixes every parameter of that layer and its thickness and depth, on the
    // current station only.
    EXPECT_TRUE(st().paramFixed[0][1] && st().paramFixed[1][1] && st().thicknessFixed[1] && st().depthFixed[1]);
    EXPECT_FALSE(st(1).paramFixed[0][1]);
    choose(3, 0, "Lock >>>");  // the thickness column, from the current station to the line's end
    for (int s = 0; s < 3; ++s)
        for (bool f : st(s).thicknessFixed) EXPECT_TRUE(f) << s;
    choose(2, 3, "Default limits cell");
    // "Default limits cell" sets the default minimum and maximum of the cell's kind.
    EXPECT_EQ(st().paramLimits[1][2], (complex{parametersDefaultMin[1], ParametersDefaultMax[1]}));
    st().params[0][2] = 77;
    choose(1, 3, "Default values cell");
    EXPECT_EQ(st().params[0][2], parametersInitialValues[0]);
    const size_t layers = st().depth.size();
    choose(0, 2, "Split row");
    // A split adds a layer and a table row. Delete removes it again.
    EXPECT_EQ(st().depth.size(), layers + 1);
    EXPECT_EQ(grid->rowCount(), static_cast<int>(layers) + 2);
    choose(0, 2, "Delete row");
    EXPECT_EQ(st().depth.size(), layers);
}

TEST_F(DataTableTest, LimitsDialogSendsRangeOrPercent) {
    dialogs.onExec = [&](QDialog* d) {
        auto* dlg = static_cast<TOKBottomDlg*>(d);
        EXPECT_EQ(dlg->windowTitle(), "Limites dialog ");
        EXPECT_EQ(dlg->Label3->text(), "Set limites for Resistivity");
        // The dialog opens with the default range and a percent of 5.
        EXPECT_EQ(dlg->Edit1->text(), "0.10");
        EXPECT_EQ(dlg->Edit2->text(), "100000");
        EXPECT_EQ(dlg->Edit3->text(), "5");
        dlg->PageControl1->setCurrentIndex(1);
        dlg->Edit3->setText("10");
        return int(QDialog::Accepted);
    };
    choose(1, 1, "User limits cell");
    // On the percent page, 10% around 100 gives 100/1.1 to 100·1.1.
    EXPECT_NEAR(st().paramLimits[0][0].re, 100 / 1.1, 1e-9);
    EXPECT_NEAR(st().paramLimits[0][0].im, 110, 1e-9);
    // The range page; depths are typed as shown (relative) and stored absolute.
    dialogs.onExec = [&](QDialog* d) {
        auto* dlg = static_cast<TOKBottomDlg*>(d);
        dlg->Edit1->setText("3");
        dlg->Edit2->setText("8");
        return int(QDialog::Accepted);
    };
    choose(4, 2, "User limits cell");
    // Depths typed as 3..8 below the top of 100 are stored as 103..108.
    EXPECT_EQ(st().depthLimits[1], (complex{103, 108}));
    // Cancel changes nothing.
    dialogs.onExec = [](QDialog*) { return int(QDialog::Rejected); };
    choose(1, 2, "User limits cell");
    // A rejected dialog leaves the range empty.
    EXPECT_EQ(st().paramLimits[0][1], (complex{}));
}

// On the printed page the layer table keeps the colours of its cell states, but every value is
// centred in its cell and the range limits are not printed.
TEST_F(DataTableTest, PrintedPictureCentresTheValuesInTheirStateColours) {
    st().paramFixed[0][0] = true;
    st().paramLimits[0][0] = {100, 100};
    st().paramLimits[0][1] = {10, 200};
    grid->RefreshTable();
    ASSERT_EQ(grid->StateOfCell(1, 2), TDataTable::StateRange);
    const QRect place(0, 0, 400, 150);
    QImage picture;
    RenderDataTablePicture(*grid, place, picture);
    ASSERT_EQ(picture.size(), place.size());
    std::vector<int> heights, widths;
    for (int r = 0; r < grid->rowCount(); ++r) heights.push_back(grid->rowHeights(r));
    for (int c = 0; c < grid->colCount(); ++c) widths.push_back(grid->shownColWidth(c));
    // Rebuilds the layout the renderer uses, from the table's row heights and shown column widths,
    // to find each cell in the picture.
    const GridPictureLayout layout = LayoutGridPicture(heights, widths, place.size() + QSize(1, 1), 400);
    // A cell's rectangle in the picture, without the lines at its right and bottom.
    auto cellRect = [&](int col, int row) {
        // The grid is centred across the picture width, one pixel in from its left line and two
        // from the top.
        int x = static_cast<int>(std::nearbyint(place.width() / 2.0 - layout.gridSize.width() / 2.0)) + 1;
        int y = 2;
        for (int c = 0; c < col; ++c) x += layout.colWidths[static_cast<size_t>(c)];
        for (int r = 0; r < row; ++r) y += layout.rowHeights[static_cast<size_t>(r)];
        return QRect(x, y, layout.colWidths[static_cast<size_t>(col)] - 1, layout.rowHeights[static_cast<size_t>(row)] - 1);
    };
    struct Case {
        int col, row;
        QRgb background;
    };
    const Case cases[] = {
        {1, 1, qRgb(128, 128, 128)},  // locked
        {1, 2, qRgb(192, 192, 192)},  // with a range
        {1, 3, qRgba(255, 255, 255, 0)},  // free: white, which lets the page show through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        const QRect r = cellRect(c.col, c.row);
        EXPECT_EQ(picture.pixel(r.left() + 1, r.top() + 1), c.background);
        // The text: dark pixels centred both ways; nothing blue or red (the printed limits).
        int left = r.right(), right = r.left(), top = r.bottom(), bottom = r.top(), coloured = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p = picture.pixelColor(x, y);
                // Transparent pixels are skipped. A red-blue difference over 80 would be printed
                // limit text, and grey below 90 counts as value text.
                if (p.alpha() == 0) continue;
                if (std::abs(p.red() - p.blue()) > 80) ++coloured;
                if (qGray(p.rgb()) < 90) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        ASSERT_LE(left, right);
        EXPECT_EQ(coloured, 0);
        // The bounding box of the dark pixels must be centred within 2.5 pixels across and 3.5
        // down.
        EXPECT_NEAR((left + right) / 2.0, r.left() + r.width() / 2.0, 2.5);
        EXPECT_NEAR((top + bottom) / 2.0, r.top() + r.height() / 2.0, 3.5);
    }
}

// The limits dialog of a depth cell shows a saved range as the grid shows depths (below the
// station's top) and, without one, the default range as it stands.
TEST_F(DataTableTest, LimitsDialogOfADepthCellShowsTheDefaultRangeUnshifted) {
    struct Case {
        int row;
        complex range;  // saved, absolute
        QString lower, upper;
    };
    const Case cases[] = {
        {2, {}, "0.010", "100000"},
        {3, {}, "0.010", "100000"},
        {3, {108, 130}, "8", "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Row r holds layer r - 1.
        st().depthRanges[static_cast<size_t>(c.row - 1)] = c.range;
        QString lower, upper;
        dialogs.onExec = [&](QDialog* d) {
            auto* dlg = static_cast<TOKBottomDlg*>(d);
            EXPECT_EQ(dlg->Label3->text(), "Set limites for Depth");
            lower = dlg->Edit1->text();
            upper = dlg->Edit2->text();
            return int(QDialog::Rejected);
        };
        choose(4, c.row, "User limits cell");
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(upper, c.upper);
    }
}

TEST_F(DataTableTest, DoubleClickLocksAndFrees) {
    // A double-click on a column header changes nothing.
    press(2, 0, Qt::LeftButton, true);  // a header: nothing
    // A double-click on a row header locks nothing.
    press(0, 2, Qt::LeftButton, true);
    for (bool f : st().paramFixed[0]) EXPECT_FALSE(f);
    EXPECT_FALSE(st().thicknessFixed[1]);
    st().paramFixed[0][1] = true;
    // A double-click on a data cell toggles its lock and opens no editor.
    press(1, 2, Qt::LeftButton, true);
    EXPECT_FALSE(st().paramFixed[0][1]);
    EXPECT_FALSE(grid->isEditing());
    press(1, 2, Qt::LeftButton, true);
    EXPECT_TRUE(st().paramFixed[0][1]);
}

TEST_F(DataTableTest, TypedModelKeysRunOnceAndEnterNothing) {
    grid->setCurrentCell(1, 2);
    const size_t layers = st().depth.size();
    // The S key splits the current layer and opens no editor.
    QTest::keyClick(grid.get(), Qt::Key_S);
    EXPECT_EQ(st().depth.size(), layers + 1);  // layer 2 split
    EXPECT_FALSE(grid->isEditing());
    EXPECT_TRUE(grid->keyHandled);
    // The commit that follows is rejected and the station refreshed.
    const int updates = h->count("update 0");
    const double before = st().params[0][0];
    // The commit that follows a handled key is refused without a change report, and station 0 is
    // refreshed once.
    EXPECT_FALSE(grid->editCell(1, 1, "55"));
    EXPECT_EQ(st().params[0][0], before);
    EXPECT_EQ(h->count("update 0"), updates + 1);
    EXPECT_TRUE(h->changes.empty());
    // Inside the editor the key is a command too, never part of the number.
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid.get(), Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    QTest::keyClicks(grid->cellEditor(), "4");
    // D inside the editor deletes layer 1 and closes the editor. The typed 4 is dropped.
    QTest::keyClick(grid->cellEditor(), Qt::Key_D);
    EXPECT_EQ(st().depth.size(), layers);  // layer 1 deleted
    EXPECT_FALSE(grid->isEditing());
    // Esc asks a running inversion to stop.
    stopRequested = false;
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_TRUE(stopRequested);
    stopRequested = false;
    // Ctrl+C is the grid's copy, not a model command.
    grid->keyHandled = false;
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(grid->keyHandled);
}

TEST_F(DataTableTest, HintsByCellKind) {
    // Row headers, column headers and cells each get their own hint. Outside the table (-1, -1)
    // the cell hint is kept.
    grid->MouseMove(0, 2);
    EXPECT_EQ(grid->toolTip(), "Click right button to select row options");
    grid->MouseMove(2, 0);
    EXPECT_EQ(grid->toolTip(), "Click right button to select column options");
    grid->MouseMove(2, 2);
    EXPECT_EQ(grid->toolTip(), "Click right button to cell options");
    grid->MouseMove(-1, -1);
    EXPECT_EQ(grid->toolTip(), "Click right button to cell options");
}

TEST_F(DataTableTest, SettingsWrittenAtDestructionAndReadBack) {
    grid->setColWidths(2, 61);
    grid->precision = 3;
    grid->colors.lockColor = 0x123456;
    grid->colors.cellHeight = 30;
    // Destroying the table writes its settings.
    grid.reset();
    IniFile ini(h.settingsPath().toStdString());
    // Column 1 keeps the fixture's width of 80, and every column up to 4 is written.
    EXPECT_EQ(ini.readInteger("table", "Cwidth1", 0), 80);
    EXPECT_EQ(ini.readInteger("table", "Cwidth2", 0), 61);
    EXPECT_TRUE(ini.valueExists("table", "Cwidth4"));
    EXPECT_EQ(ini.readInteger("table", "precis", 0), 3);
    const std::string text = ini.readString("table", "colors", "");
    // The colour text starts with the lock colour in decimal: 0x123456 = 1193046.
    EXPECT_EQ(text.substr(0, 8), "1193046 ");
    EXPECT_EQ(ini.readString("TSUparams", "data", ""), text);
    TDataTable again;
    EXPECT_EQ(again.precision, 3);
    EXPECT_EQ(again.colWidths(2), 61);
    EXPECT_EQ(again.colors.lockColor, 0x123456);
    // The stored cell height becomes the default row height of a new table.
    EXPECT_EQ(again.defaultRowHeight(), 30);
}

// A column dragged wider than a screen (its header allows it) comes back as wide.
TEST_F(DataTableTest, AColumnDraggedWideComesBackAsWide) {
    QHeaderView* header = grid->horizontalHeader();
    const int widest = header->maximumSectionSize();
    // The header must allow 5000 pixels for the test to mean anything.
    ASSERT_GE(widest, 5000);
    header->resizeSection(1, 5000);
    // Header section 1 is read back as column width 2.
    ASSERT_EQ(grid->colWidths(2), 5000);
    grid.reset();
    TDataTable again;
    EXPECT_EQ(again.colWidths(2), 5000);
}

}  // namespace
}  // namespace quor
