// The "3D sections viewer" window: a toolbar, the page "Lines" with the sections grid beside the
// plan of the section lines, the page "3D View" with the OpenGL chart and the page "Options"
// with the colour and scale controls. It is filled from the project's lines (embedded mode:
// only the visibility column can be edited, no files are opened or saved) or, in its own file
// mode, from result files loaded into grid rows and kept in a viewer project file (".prj").
// The mouse turns, pans and zooms the 3D view and drags its colour bar; a printout places the
// view with the project's information stamp on a landscape page.
//
// Row r of the grid shows element r of the sections (element 0 is the depth plane and has no
// row). The mouse arithmetic of the 3D view lives in handlers that take plain positions, so tests
// drive it with or without an OpenGL context; the chart itself may stay hidden.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <memory>

#include "core/viewer3d/render3d.h"
#include "ui/viewkit/sectionsviewer.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QAction;
class QWidget;

namespace quor {

class Chart;
class Chart3;
class ChartSeries;
class PrintPanel;
class Sections3DView;
class StringGrid;
class TChartPreview;

class Tsect3dfrm : public QDialog, public SectionsViewer {
    Q_OBJECT
public:
    explicit Tsect3dfrm(QWidget* parent = nullptr);
    ~Tsect3dfrm() override;

    SectionViewerState& viewerState() override { return state_; }
    const SectionViewerState& viewerState() const { return state_; }
    Sections3DView* view() const { return view_; }
    Chart3* chart3() const;
    // The view (and its OpenGL chart) joins the page "3D View" when that page is first shown, or
    // before the window first appears where windows can be composed through OpenGL; until then
    // it lives apart from the window, hidden.
    void placeView();
    // Whether this platform composes windows through OpenGL (not the offscreen one of the tests).
    static bool OpenGLCompositionOffered();
    bool viewPlaced() const;
    bool embedded() const { return embedded_; }
    bool draggingColorBar() const { return draggingColorBar_; }
    QPoint lastMouse() const { return lastMouse_; }
    TChartPreview* previewForm() const { return previewForm_; }

    // ---- controls, named as their object names ----
    QToolBar* ToolBar1 = nullptr;
    QToolButton* SpeedButton4 = nullptr;   // "Open data"
    QToolButton* SpeedButton5 = nullptr;   // "Save data"
    QToolButton* SpeedButton1 = nullptr;   // add a row
    QToolButton* SpeedButton6 = nullptr;   // delete the current row
    QAction* fileSeparator = nullptr;      // after those four
    QToolButton* SpeedButton2 = nullptr;   // "Show print preview dialog"
    QToolButton* SpeedButton11 = nullptr;  // "Rotate image"
    QToolButton* SpeedButton9 = nullptr;   // depth plane on / off
    QLineEdit* Edit1 = nullptr;            // plane level
    QToolButton* SpinUp = nullptr;         // SpinButton1: level / 1.2
    QToolButton* SpinDown = nullptr;       // SpinButton1: level x 1.2
    QWidget* Panel1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;        // "Depth from topo"
    QWidget* Panel2 = nullptr;             // the parameter choice
    QComboBox* ComboBox1 = nullptr;
    QToolButton* SpeedButton3 = nullptr;   // "Settings for Zaxis"
    QTabWidget* PageControl1 = nullptr;
    QSplitter* linesSplitter = nullptr;
    QWidget* viewPage = nullptr;           // the page "3D View"
    StringGrid* AdvStringGrid1 = nullptr;
    Chart* Chart1 = nullptr;
    ChartSeries* Series1 = nullptr;
    QLineEdit* Edit3 = nullptr;            // "Maximal depth for sections"
    QToolButton* SpeedButton7 = nullptr;   // "Apply"
    QCheckBox* CheckBox2 = nullptr;        // "Without topography"
    QToolButton* SpeedButton8 = nullptr;   // "Apply"
    QTimer* Timer2 = nullptr;              // rotation, 100 ms

    // ---- the main window's filling (SectionsViewer) ----
    // The grid: header cell of column 1 := nameHeader, one row per section with its number, name,
    // line ends and check box.
    void SetSectionRows(const std::string& nameHeader, const std::vector<SectionGridRow>& rows) override;
    // The parameter choice: hidden, or shown with the items and item 0 selected.
    void SetParameterChoice(bool shown, const arofstrM& items) override;
    // Hides open, save, add and delete; only the visibility column stays editable. For good.
    void SetEmbeddedMode() override;
    // Shows open, save, add and delete again; a viewer filled from the project before starts
    // again from a blank first row.
    void SetFileMode() override;
    // A viewer project (".prj") or a result file (".q2d") named on the command line: once the
    // program's event loop runs, the viewer opens it in its file mode and shows itself. Other
    // files are not the viewer's.
    void setCommandLineFile(const QString& fileName);
    void OpenCommandLineFile();
    void FreeCachedPicture() override;
    void ComputeSectionExtents() override;
    void UpdateColorLimits() override;
    void ApplyAxisScales() override;
    // The plan of the section lines: each section's vertices, the first labelled with its
    // number, the last coloured "none" (no line to the next section), red for the current row.
    void DrawLinesPlan() override;
    void ShowModal() override;

    // ---- grid ----
    // A press on cell (col, row): a press beyond column 0 selects the row; a right press on
    // column 0 or 1 of a data row (file mode) loads a result file into that row.
    void AdvStringGrid1MouseDown(int col, int row, Qt::MouseButton button);
    // Loads a result file into grid row `row` (the sections grow to reach it); false when the
    // file cannot be read (nothing changed).
    bool LoadSectionIntoRow(int row, const QString& fileName);
    void AddRow();     // SpeedButton1
    void DeleteRow();  // SpeedButton6

    // ---- toolbar ----
    void OpenData();                         // SpeedButton4
    // The folder the viewer's file dialogs start in: that of the viewer project in use (opened or
    // saved), else of the result file loaded last, else of the project's data file; empty when
    // there is none.
    QString dialogFolder() const;
    void SaveData();                         // SpeedButton5
    void ParameterChange(int index);         // ComboBox1
    void SpeedButton9Click();                // depth plane
    void SpinButton1Click(bool up);          // level / 1.2 (up) or x 1.2 (down)
    void Edit1Change();
    void CheckBox1Click();
    void ApplyClick();                       // SpeedButton7, SpeedButton8
    void SpeedButton3Click();                // z axis settings
    void SpeedButton11Click();               // rotation on / off
    void Timer2Timer();

    // ---- 3D view mouse (positions in the chart's pixels) ----
    void Chart3MouseDown(Qt::MouseButton button, const QPoint& pos);
    void Chart3MouseMove(Qt::MouseButtons buttons, const QPoint& pos);
    void Chart3MouseUp();
    // Notches: positive up (zoom + 2 each), negative down; the zoom stays within 1..2000.
    void Chart3Wheel(int notches);

    // ---- printout ----
    // The preview with the 3D view (panel 0) and the project's stamp (panel 2); the placements
    // are read from and kept in the settings under "sectdata3d" + panel id.
    void ShowPrintPreview(QWidget* owner);
    // The stamp panel's picture from the project's information table.
    static void PaintStampPanel(PrintPanel* panel);
    // The information table as a stamp picture of the rectangle's size.
    static void PaintInfoStamp(const StringGrid& grid, const QRect& rect, QImage& picture);
    static void ShowProjectInfo(PrintPanel* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolBar();
    void buildPages();
    void FormCreate();
    void afterSectionsChanged();
    void setRowTexts(int row, const fdata& section, int extraDigits);
    void ensureGridRows(int rows);
    // Columns 2..5: a number sets that line end and the section is rebuilt; other text is refused.
    bool CellValidate(int col, int row, const QString& text);
    void onProjectOpened(const std::vector<SectionGridRow>& rows);
    void repaint3D();
    bool savePicture(const QString& fileName);

    SectionViewerState state_;
    Sections3DView* view_ = nullptr;
    bool embedded_ = false;
    QPoint lastMouse_;
    QPoint rotateFrom_;
    bool rotating_ = false;
    bool draggingColorBar_ = false;
    TChartPreview* previewForm_ = nullptr;
    QAction* panel2Action_ = nullptr;
    QString commandLineFile_;
    QString projectInUse_;
    QString resultFileInUse_;
};

}  // namespace quor
