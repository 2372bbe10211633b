// "Edit levels": a level set in a grid (band colours, isoline colours, levels, isoline flags),
// edited in place without OK or Cancel; right clicks pick colours or open the palette dialog and
// "Automatic"; level files saved and read. "Automatic" recomputes evenly or logarithmically
// spaced levels between two limits.
#pragma once

#include <QDialog>

#include "ui/section/levelset.h"
#include "ui/section/sectiondata.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace quor {

class StringGrid;

class Tmimalevfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tmimalevfrm(QWidget* parent = nullptr);
    QLineEdit* Edit3 = nullptr;      // "  Minimal value"
    QLineEdit* Edit1 = nullptr;      // "  Maximal value"
    QCheckBox* CheckBox1 = nullptr;  // "  Logarithmic"
    QPushButton* Button1 = nullptr;  // "Apply"
};

class Tcontsetfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tcontsetfrm(QWidget* parent = nullptr);

    structlev levelSet;
    bool levelsEdited = false;
    const std::vector<scr>& namedColors;

    StringGrid* AdvStringGrid1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // save a level file
    QToolButton* SpeedButton2 = nullptr;  // read a level file

    void FillGrid();
    void LoadLevelFile(const std::string& fileName);
    void SyncPalettes() { quor::SyncPalettes(levelSet); }
    int32_t ColorFromName(std::string_view text) const { return quor::ColorFromName(text); }
    void SpeedButton1Click();
    void SpeedButton2Click();
    // The mouse press on a grid cell; localY is the press's row in the grid widget.
    void AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button, int localY);
    // The "Automatic" dialog on the level set; true when "Apply" changed the levels.
    bool RunAutomatic();

private:
    bool validate(int col, int row, QString& text);
};

// The one "Edit levels" window, created on first use.
Tcontsetfrm* contsetfrm(QWidget* mainWindow = nullptr);

// Opening "Edit levels" from the plot settings dialog for a pseudo-section: the view's levels,
// band and line colours, line flags (made all true when their count differs from the levels),
// level count and palettes go into the window; it runs modally through the dialog seam; then
// everything comes back into the view. Returns whether levels were edited (the caller then makes
// the user limits follow the first and last level).
bool EditLevelsModal(PseudoSectionData& view, QWidget* mainWindow = nullptr);

}  // namespace quor
