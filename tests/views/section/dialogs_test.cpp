/*
 * Tests the "Edit levels" dialog opened by EditLevelsModal by running test code inside each modal
 * exec. ScriptedDialogs hands every executed dialog to onExec, which drives the grid, the header
 * clicks, the file buttons and the nested palette and "Automatic" dialogs. Colour and file pickers
 * take their replies from the colorAnswers and fileAnswers queues, in order. After the modal
 * returns, each test checks what was written back into the PseudoSectionData view and the flag
 * EditLevelsModal returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include "ui/grid/stringgrid.h"
#include "core/files/textfile.h"
#include "scripted_dialogs.h"
#include "views/section/levelsdialog.h"
#include "ui/palette/palettedialog.h"

namespace quor {
namespace {

// Four levels with five band colours and three line colours. The dialogs stay installed while the
// fixture lives.
struct LevelsFixture {
    PseudoSectionData view;
    test::ScriptedDialogs dialogs;
    // Declared after dialogs, so the dialogs member is already built when ScopedDialogs takes it.
    // The scope is also undone before the dialogs member is destroyed.
    test::ScopedDialogs scoped{dialogs};
    Tcontsetfrm* form = nullptr;
    LevelsFixture() {
        view.levelCount = 4;
        view.levels = {10, 20, 30, 40};
        view.levelFillColors = view.palette.GetColors(4);
        view.levelLineColors = view.ipPalette.GetColors(3);
        view.levelLineVisible = {true, false};  // wrong count: made all true
    }
    // Runs "Edit levels" with body acting on the shown window.
    bool run(const std::function<void(Tcontsetfrm*)>& body) {
        // The lambda holds body by reference, which only works because EditLevelsModal runs
        // synchronously inside run.
        dialogs.onExec = [&](QDialog* d) {
            if (auto* f = qobject_cast<Tcontsetfrm*>(d)) {
                form = f;
                body(f);
            }
            // 0 is QDialog::Rejected, yet GridEditsTheView still gets true, so the returned flag
            // comes from the edits rather than from this exec result.
            return 0;
        };
        return EditLevelsModal(view);
    }
};

// Grid cells are addressed (column, row), and row 0 is the header. Column 1 holds band colours,
// column 3 holds level values, and column 4 holds the isoline check boxes.
TEST(EditLevels, GridEditsTheView) {
    LevelsFixture f;
    const bool edited = f.run([&](Tcontsetfrm* form) {
        StringGrid* g = form->AdvStringGrid1;
        EXPECT_EQ(form->windowTitle(), "Edit levels");
        EXPECT_EQ(g->rowCount(), 5);
        EXPECT_EQ(g->cell(1, 0), "C_color");
        EXPECT_EQ(g->cell(3, 2), "20");
        // Level 2 came in as false, but the mismatched visibility count reset every level to true.
        EXPECT_TRUE(g->checkBoxState(4, 2));
        EXPECT_FALSE(form->levelsEdited);
        // Text that isn't a number is refused: the level keeps 10 and the levels stay unedited.
        EXPECT_FALSE(g->editCell(3, 1, "abc"));
        EXPECT_EQ(form->levelSet.levels[0], 10);
        EXPECT_FALSE(form->levelsEdited);
        // A comma is accepted as the decimal separator: "12,5" becomes 12.5.
        EXPECT_TRUE(g->editCell(3, 1, "12,5"));
        EXPECT_EQ(form->levelSet.levels[0], 12.5);
        EXPECT_TRUE(form->levelsEdited);
        // The colour column refuses typed text.
        EXPECT_FALSE(g->editCell(1, 1, "5"));
        // The isoline flag of level 3 by a click on its check box.
        const QRect box = g->cellRect(4, 3);
        // The cell rectangle is in grid coordinates, so the viewport's top-left is subtracted to
        // click inside the viewport.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, box.center() - g->viewport()->geometry().topLeft());
        EXPECT_FALSE(form->levelSet.lineVisible[2]);
    });
    EXPECT_TRUE(edited);
    EXPECT_EQ(f.view.levels, (arofdoubleM{12.5, 20, 30, 40}));
    EXPECT_EQ(f.view.levelLineVisible, (arofboolM{true, true, false, true}));
}

// Clicks dy pixels off the vertical centre of a cell, so a test can pick the cell's upper or lower
// half. Header cells (row 0) are clicked on the header viewport instead.
void rightClick(StringGrid* g, int col, int row, int dy) {
    const QRect r = g->cellRect(col, row);
    const QPoint p(r.center().x(), (r.top() + r.bottom()) / 2 + dy);
    QWidget* target = row == 0 ? static_cast<QWidget*>(g->horizontalHeader()->viewport()) : g->viewport();
    QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(g, p));
}

TEST(EditLevels, RightClicksPickColours) {
    LevelsFixture f;
    // Taken one per colour picker, in the order of the clicks below.
    f.dialogs.colorAnswers = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    f.run([&](Tcontsetfrm* form) {
        StringGrid* g = form->AdvStringGrid1;
        rightClick(g, 1, 2, -4);  // upper half of row 2: the band below level 2
        rightClick(g, 1, 2, +4);  // lower half: the band above it
        rightClick(g, 2, 3, 0);   // isoline colour of level 3
    });
    EXPECT_EQ(f.view.levelFillColors[1], RgbColor(1, 2, 3));
    EXPECT_EQ(f.view.levelFillColors[2], RgbColor(4, 5, 6));
    EXPECT_EQ(f.view.levelLineColors[2], RgbColor(7, 8, 9));
}

TEST(EditLevels, HeaderClicksAndFiles) {
    LevelsFixture f;
    QTemporaryDir dir;
    int palettes = 0;
    f.run([&](Tcontsetfrm* form) {
        StringGrid* g = form->AdvStringGrid1;
        // "L_visible" header: right click all off, left click all on.
        rightClick(g, 4, 0, 0);
        EXPECT_EQ(form->levelSet.lineVisible, arofboolM(4, false));
        EXPECT_FALSE(g->checkBoxState(4, 1));
        const QRect r = g->cellRect(4, 0);
        QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          g->horizontalHeader()->viewport()->mapFrom(g, r.center()));
        EXPECT_EQ(form->levelSet.lineVisible, arofboolM(4, true));
        // "C_color" header: the palette dialog, then as many band colours from its palette.
        f.dialogs.onExec = [&](QDialog* d) {
            if (auto* p = qobject_cast<Tgradfrmsetup*>(d)) {
                ++palettes;
                p->ComboBox1Change(2);  // grey scale
            }
            return 0;
        };
        rightClick(g, 1, 0, 0);
        // Picking a palette refills the bands: four levels give five band colours, running from
        // white down to black.
        EXPECT_EQ(form->levelSet.fillColors.size(), 5u);
        EXPECT_EQ(form->levelSet.fillColors.front(), 0xFFFFFF);
        EXPECT_EQ(form->levelSet.fillColors.back(), 0);
        // Saving "a.txt" writes "a.lvl".
        f.dialogs.fileAnswers.push_back({dir.filePath("a.txt"), 1});
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(palettes, 1);
    EXPECT_EQ(f.view.palette.colors, (arofintM{0xFFFFFF, 0}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.filePath("a.lvl").toStdString(), bytes));
    EXPECT_EQ(SplitTextLines(bytes).size(), 6u);
    // Reading a level file marks the levels edited and takes its palettes.
    ASSERT_TRUE(WriteFileAtomic(dir.filePath("b.clr").toStdString(), "1 255 0 0\n2 0 255 0\n3 0 0 255\n"));
    LevelsFixture g;
    g.dialogs.fileAnswers.push_back({dir.filePath("b.clr"), 1});
    const bool edited = g.run([&](Tcontsetfrm* form) { QTest::mouseClick(form->SpeedButton2, Qt::LeftButton); });
    EXPECT_TRUE(edited);
    EXPECT_EQ(g.view.levelCount, 3);
    EXPECT_EQ(g.view.levels, (arofdoubleM{1, 2, 3}));
    EXPECT_EQ(g.view.palette.colors, (arofintM{0x0000FF, 0x00FF00, 0xFF0000, 0xFF0000}));
}

// Only the first case changes the levels. An empty minimum, a minimum above the maximum, a log
// scale with minimum 0, and a cancelled dialog all leave the ten levels at 5.
TEST(EditLevels, Automatic) {
    struct Case {
        QString min, max;
        bool log, apply;
        arofdoubleM expect;
    } cases[] = {
        {"1", "100", false, true, {1, 10, 20, 30, 40, 60, 70, 80, 90, 100}},
        {"", "100", false, true, arofdoubleM(10, 5)},
        {"100", "1", false, true, arofdoubleM(10, 5)},
        {"0", "100", true, true, arofdoubleM(10, 5)},
        {"1", "100", false, false, arofdoubleM(10, 5)},
    };
    for (const Case& c : cases) {
        PseudoSectionData view;
        view.levelCount = 10;
        view.levels = arofdoubleM(10, 5);
        view.levelFillColors = view.palette.GetColors(10);
        view.levelLineColors = view.ipPalette.GetColors(9);
        view.levelLineVisible = arofboolM(10, true);
        const arofintM colours = view.levelFillColors;
        test::ScriptedDialogs dialogs;
        test::ScopedDialogs scoped(dialogs);
        QString shownMin;
        dialogs.onExec = [&](QDialog* d) {
            if (auto* form = qobject_cast<Tcontsetfrm*>(d)) {
                // The right click on the level header opens "Automatic", whose exec comes back
                // into this same hook.
                rightClick(form->AdvStringGrid1, 3, 0, 0);
                return 0;
            }
            auto* a = qobject_cast<Tmimalevfrm*>(d);
            if (!a) return 0;
            EXPECT_EQ(a->windowTitle(), "Automatic");
            shownMin = a->Edit3->text();
            a->Edit3->setText(c.min);
            a->Edit1->setText(c.max);
            a->CheckBox1->setChecked(c.log);
            // Rejects without pressing the button.
            if (!c.apply) return static_cast<int>(QDialog::Rejected);
            QTest::mouseClick(a->Button1, Qt::LeftButton);
            // After Button1 the dialog's own result becomes the exec result.
            return a->result();
        };
        EditLevelsModal(view);
        // The minimum field starts at 5, the lowest current level.
        EXPECT_EQ(shownMin, "5");
        EXPECT_EQ(view.levels, c.expect) << c.min.toStdString() << " " << c.max.toStdString();
        EXPECT_EQ(view.levelFillColors, colours);
    }
}

}  // namespace
}  // namespace quor
