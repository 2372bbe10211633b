/*
 * Drives the palette strip controller and the palette dialog with simulated mouse and key input,
 * checking the palette, the drawn strip and the shared selectedStop and draggedStop indices.
 * markerX maps a stop percentage to a pixel column. Presses in the band at the top of the strip
 * hit markers, which can be selected, dragged, removed with Ctrl or Delete, or added between. The
 * dialog test also saves and reads a palette file through scripted file dialogs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include "core/files/textfile.h"
#include "core/numerics/arrays.h"
#include "scripted_dialogs.h"
#include "ui/grid/stringgrid.h"
#include "ui/palette/palettedialog.h"
#include "ui/palette/palettestrip.h"

namespace quor {
namespace {

// The strip starts at x = 10 and spans 317 pixels: stop 40 lands at round(126.8 + 10) = 137, stop
// 100 at 327.
int markerX(double stop) { return RoundToInt(317 * stop / 100 + 10); }

// Puts a default six-colour palette under the controller and clears the global drag index before
// showing the strip.
struct StripFixture {
    TGradPalette palette;
    PaletteStripController strip;
    StripFixture() {
        palette.SetDefault();
        strip.palette = &palette;
        draggedStop = -1;
        strip.formShow();
    }
    // The controller acts at the last moved-to point, so a press is a move and then a mouse down;
    // the result is the grid cell of a hit marker's colour, if any.
    std::optional<std::pair<int, int>> press(int x, int y, bool left = true, bool ctrl = false) {
        strip.mouseMove(x, y);
        return strip.mouseDown(left, ctrl);
    }
};

TEST(PaletteStrip, DragPastANeighbourKeepsTheMarker) {
    StripFixture f;
    const arofintM before = f.palette.colors;
    // Pressing the marker of stop 40, index 2, both selects it and starts dragging it.
    f.press(markerX(40), 5);
    EXPECT_EQ(draggedStop, 2);
    EXPECT_EQ(selectedStop, 2);
    f.strip.mouseMove(markerX(50), 30);
    // Reaching 70 passes the stop at 60, so colours 2 and 3 swap and both indices follow to 3;
    // pixel rounding leaves the stop within 0.5 of 70.
    f.strip.mouseMove(markerX(70), 30);
    EXPECT_EQ(f.palette.colors, (arofintM{before[0], before[1], before[3], before[2], before[4], before[5]}));
    EXPECT_EQ(draggedStop, 3);
    EXPECT_EQ(selectedStop, 3);
    EXPECT_NEAR(f.palette.stops[3], 70, 0.5);
    f.strip.mouseUp();
    EXPECT_EQ(draggedStop, -1);
}

TEST(PaletteStrip, EndsStayAndCtrlInsertsOrRemoves) {
    StripFixture f;
    const arofintM before = f.palette.colors;
    // The first and last markers: selected, never dragged, never removed.
    f.press(markerX(0), 4);
    EXPECT_EQ(draggedStop, -1);
    EXPECT_EQ(selectedStop, 0);
    // Deleting with the first marker selected changes nothing, nor does a Ctrl press on the last
    // marker or a delete with it selected.
    f.strip.deleteSelected();
    f.press(markerX(100), 4, true, true);
    EXPECT_EQ(f.palette.colors, before);
    selectedStop = 5;
    f.strip.deleteSelected();
    EXPECT_EQ(f.palette.colors, before);
    // Ctrl near an inner marker removes it.
    f.press(markerX(60) + 2, 4, true, true);
    EXPECT_EQ(f.palette.colors.size(), 5u);
    EXPECT_EQ(f.palette.colors[3], before[4]);
    // Ctrl away from the markers inserts the colour already there: the strip changes only by
    // rounding and by the key colour's place on the strip's entries.
    StripFixture g;
    const arofintM strip = g.strip.stripColors;
    // A right-button Ctrl press at 30, between stops 20 and 40, inserts a stop at index 2 and
    // selects it; every channel of every strip entry may differ by at most 3.
    g.press(markerX(30), 4, false, true);
    ASSERT_EQ(g.palette.colors.size(), 7u);
    EXPECT_EQ(selectedStop, 2);
    for (size_t i = 0; i < strip.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_LE(std::abs(((strip[i] >> shift) & 0xFF) - ((g.strip.stripColors[i] >> shift) & 0xFF)), 3) << i;
}

TEST(PaletteStrip, PressesBelowTheMarkerBandAndDelete) {
    StripFixture f;
    const arofintM before = f.palette.colors;
    selectedStop = 1;
    // Presses at y 10 or 30 hit no marker: no cell, and selection, drag and colours stay as they
    // were.
    EXPECT_FALSE(f.press(markerX(40), 10).has_value());
    EXPECT_FALSE(f.press(markerX(40), 30, true, true).has_value());
    EXPECT_EQ(selectedStop, 1);
    EXPECT_EQ(draggedStop, -1);
    EXPECT_EQ(f.palette.colors, before);
    // Delete removes the selected colour; the following one is selected.
    selectedStop = 2;
    // After deleting index 2 the selection stays at 2, which now names the former colour 3.
    f.strip.deleteSelected();
    EXPECT_EQ(f.palette.colors, (arofintM{before[0], before[1], before[3], before[4], before[5]}));
    EXPECT_EQ(selectedStop, 2);
    // A hit tells the grid cell of its colour ($501900 is entry 7 * 16 + 14).
    const auto cell = f.press(markerX(0), 3);
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(*cell, std::make_pair(14, 7));
    // markerX(10) = round(31.7 + 10) = 42 lies between the markers at 10 and 73.
    EXPECT_FALSE(f.press(markerX(10), 3).has_value());  // no marker there
}

TEST(PaletteStrip, DrawnStrip) {
    StripFixture f;
    selectedStop = 2;
    f.strip.DrawPalette();
    const QImage& im = f.strip.image;
    // Each pixel x from 11 to 325 on row 30 shows strip entry x - 10, with red in the colour's low
    // byte.
    ASSERT_EQ(im.size(), QSize(337, 49));
    arofintM expect;
    InterpolateColorsAtStops(317, f.palette.colors, f.palette.stops, expect);
    EXPECT_EQ(f.strip.stripColors, expect);
    EXPECT_EQ(expect[0], f.palette.colors[0]);
    for (int x = 11; x <= 325; ++x) {
        const int32_t c = expect[static_cast<size_t>(x - 10)];
        EXPECT_EQ(im.pixel(x, 30), qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)) << x;
    }
    EXPECT_EQ(im.pixel(10, 30), qRgb(0, 0, 0));  // the frame
    for (int k = 0; k < 6; ++k) {
        const int x = markerX(f.palette.stops[static_cast<size_t>(k)]);
        // Marker tips on row 1 are red for the selected stop and grey otherwise; row 4 is light
        // grey, and the background off the markers is white.
        EXPECT_EQ(im.pixel(x, 1), k == 2 ? qRgb(255, 0, 0) : qRgb(128, 128, 128)) << k;
        EXPECT_EQ(im.pixel(x, 4), qRgb(192, 192, 192)) << k;
    }
    EXPECT_EQ(im.pixel(60, 5), qRgb(255, 255, 255));
}

// Sends a move before press and release, since the strip acts at the last moved-to point.
void moveAndPress(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
}

TEST(PaletteDialog, WidgetsDriveThePalette) {
    TGradPalette palette;
    palette.SetDefault();
    Tgradfrmsetup dialog;
    dialog.palette = &palette;
    dialog.DrawPalette();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Color palette");
    EXPECT_EQ(dialog.ComboBox1->currentText(), "Standart");
    EXPECT_EQ(selectedStop, 0);
    // A marker press moves the grid's current cell to its colour.
    moveAndPress(dialog.Image1, QPoint(markerX(0), 4));
    EXPECT_EQ(dialog.AdvStringGrid1->col(), 14);
    EXPECT_EQ(dialog.AdvStringGrid1->row(), 7);
    // Select an inner marker, recolour it from the grid, remove it with Delete.
    moveAndPress(dialog.Image1, QPoint(markerX(20), 4));
    EXPECT_EQ(selectedStop, 1);
    // Clicking this grid cell recolours the selected stop; Delete then removes it, leaving five
    // colours.
    const QRect cell = dialog.AdvStringGrid1->cellRect(5, 0);  // gridColors[5] = $00FF00
    QTest::mouseClick(dialog.AdvStringGrid1->viewport(), Qt::LeftButton, {},
                      cell.center() - dialog.AdvStringGrid1->viewport()->geometry().topLeft());
    EXPECT_EQ(palette.colors[1], 0x00FF00);
    QTest::keyClick(&dialog, Qt::Key_Delete);
    EXPECT_EQ(palette.colors.size(), 5u);
    // A preset resets the stops evenly.
    dialog.ComboBox1->setCurrentIndex(2);
    dialog.ComboBox1Change(2);
    EXPECT_EQ(palette.colors, (arofintM{0xFFFFFF, 0}));
    EXPECT_EQ(palette.stops, (arofdoubleM{0, 100}));

    // Files through the dialog seam: saving forces ".csf", reading takes it back.
    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    // Each queued answer serves the next file dialog: saving as scale.txt writes scale.csf, whose
    // first line is the count of the preset's two colours.
    dialogs.fileAnswers.push_back({dir.filePath("scale.txt"), 1});
    QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.filePath("scale.csf").toStdString(), bytes));
    EXPECT_EQ(bytes.substr(0, 3), "2\r\n");
    palette.SetDefault();
    // Reading the file back after resetting to the default restores the two-colour preset.
    dialogs.fileAnswers.push_back({dir.filePath("scale.csf"), 1});
    QTest::mouseClick(dialog.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(palette.colors, (arofintM{0xFFFFFF, 0}));
}

}  // namespace
}  // namespace quor
