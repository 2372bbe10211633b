// The "Color palette" dialog: edits one palette in place (no OK or Cancel): presets, key colours
// recoloured from a 16 x 16 colour grid, stops dragged, added (Ctrl) and removed (Ctrl, Delete)
// on the preview strip, ".csf" colour scale files read and written.
#pragma once

#include <QDialog>
#include <QWidget>

#include "ui/palette/gradpalette.h"
#include "ui/palette/palettestrip.h"

class QComboBox;
class QToolButton;

namespace quor {

class StringGrid;

// The strip picture; its mouse events go to the controller.
class PaletteStripView : public QWidget {
    Q_OBJECT
public:
    explicit PaletteStripView(PaletteStripController* controller, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {PaletteStripController::kWidth, PaletteStripController::kHeight}; }
    std::function<void(std::optional<std::pair<int, int>>)> onPressed;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    PaletteStripController* controller_;
};

class Tgradfrmsetup : public QDialog {
    Q_OBJECT
public:
    explicit Tgradfrmsetup(QWidget* parent = nullptr);

    // The palette edited in place; set by the caller before DrawPalette.
    TGradPalette* palette = nullptr;
    void DrawPalette();
    int FindGridColor(int32_t color) const { return quor::FindGridColor(color); }

    QComboBox* ComboBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // read a ".csf" file
    QToolButton* SpeedButton2 = nullptr;  // save a ".csf" file
    PaletteStripView* Image1 = nullptr;
    StringGrid* AdvStringGrid1 = nullptr;
    PaletteStripController& strip() { return strip_; }

    void FormShow();
    void ComboBox1Change(int index);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void AdvStringGrid1ClickCell(int row, int col);
    void deleteKey();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void followCell(std::optional<std::pair<int, int>> cell);
    PaletteStripController strip_;
};

// The calling order of every user: the dialog on palette, run modally through the dialog seam.
void EditPaletteModal(TGradPalette& palette, QWidget* parent = nullptr);

}  // namespace quor
