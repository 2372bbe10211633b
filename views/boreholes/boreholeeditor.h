// "Add borehole data": the borehole editor. Column boreholes are typed in layer by layer (a
// thickness or depth, a fill and a caption per layer) and drawn as columns over a picture of the
// section; log curves share the list and are handled by the curve mode.
//
// Log curves (kind 0) are drawn as lines between the edges of their column; the "carotage mode"
// button imports them (CarotageMode) or, in curve mode, edits the current curve's settings.
//
// The window works on its own copy of a borehole list. Its callers speak the project's shape:
// SetBoreholes takes a list in the project's (stepped) shape and TakeBoreholes gives one back;
// inside, columns are held in the layer shape (core/geology/boreholes.h). The run-time references
// of the records (`series`, `imageTool`) point to the editor's own chart series and column tools
// while a record is in the editor, and are cleared in every list handed out.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/geology/boreholeedit.h"
#include "core/project/dataconfig.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolButton;

namespace quor {

class BoreholeColumnTool;
class CarotageMode;
class Chart;
class ChartSeries;
class ImageTool;
class StringGrid;

class Tbhfrm1 : public QDialog {
    Q_OBJECT
public:
    explicit Tbhfrm1(QWidget* parent = nullptr);
    ~Tbhfrm1() override;

    // ---- what the main window gives and takes back ----
    // Replaces the list by a copy of `list` (project shape; run-time references ignored),
    // prepares every record, shows borehole 0 and repaints when the list is not empty.
    void SetBoreholes(const arcar& list);
    // A copy of the list in the project's shape, run-time references cleared.
    arcar TakeBoreholes() const;
    // The survey line whose boreholes may be edited (besides those of every line, -1).
    void SetCurrentLine(int line);
    int CurrentLine() const { return currentLine_; }
    // The ground along the line: (position, elevation) pairs.
    void SetRelief(const arofcomplexM& pairs);
    // The relief from the line's stations, a position within 1e-5 of one already taken skipped.
    void SetReliefFromStations(const std::vector<StationData>& stations);
    // The horizontal range of the section (the bottom axis, manual).
    void SetHorizontalRange(double xMin, double xMax);
    // The section's depth axis: range, display offset and factor, logarithmic flag.
    void SetDepthAxis(double minimum, double maximum, double displayOffset, double displayFactor, bool logarithmic);
    // The picture behind the boreholes, its corners at (x1, z1) and (x2, z2). A null picture
    // removes the background.
    void SetBackground(const QImage& picture, double x1, double z1, double x2, double z2);
    bool HasBackground() const;
    // Called before the list is written by "Save project" (the model section attaches the
    // project's boreholes to its stations).
    std::function<void()> beforeCrtSave;
    // Called by "carotage mode": the editor's own curve mode (carotage()->run()) unless a caller
    // puts another handler here.
    std::function<void()> carotageHandler;
    CarotageMode* carotage() const { return carotage_.get(); }
    // The file named on the command line (opened at the first timer tick when it is a ".crt").
    void setCommandLineFile(const QString& fileName) { commandLineFile_ = fileName; }

    // ---- state ----
    arcar boreholes;              // the edited list; columns in the layer shape
    int current = 0;              // the shown borehole
    int32_t rememberedPattern = 0;
    int32_t rememberedColor = 0;
    ImageTool* backgroundTool = nullptr;
    ChartSeries* backgroundSeries = nullptr;
    int lastRow = 0;
    arofcomplexM relief;
    LayerPalette layerPalette;
    int editorMode() const { return editorMode_; }

    // ---- controls ----
    QMenuBar* MainMenu1 = nullptr;
    QToolButton* SpeedButton8 = nullptr;   // open
    QToolButton* SpeedButton9 = nullptr;   // save
    QToolButton* AddBoreholeButton = nullptr;
    QToolButton* RemoveBoreholeButton = nullptr;
    QToolButton* AddLayerButton = nullptr;
    QToolButton* DeleteLayerButton = nullptr;
    QToolButton* ColumnModeButton = nullptr;
    QToolButton* CarotageModeButton = nullptr;
    QToolButton* PrevButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* RepaintButton = nullptr;
    QToolButton* SortButton = nullptr;
    QLineEdit* Edit1 = nullptr;     // x
    QSpinBox* SpinEdit1 = nullptr;  // line index (shown only)
    QLineEdit* Edit2 = nullptr;     // title
    QLineEdit* Edit3 = nullptr;     // angle
    StringGrid* StringGrid1 = nullptr;      // the palette strip
    QToolButton* abcToolbarButton1 = nullptr;  // chart background colour
    QToolButton* SpeedButton10 = nullptr;      // "Options"
    StringGrid* AdvStringGrid1 = nullptr;      // the layer grid
    Chart* Chart1 = nullptr;
    ChartSeries* Series1 = nullptr;  // the mouse position
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel = nullptr;
    QMenu* OptionsPopup = nullptr;   // "Load default palette ", "Save default palette", "Set percent"
    QMenu* ExchangePopup = nullptr;  // "Exchange P&&C", "Exchange P", "Exchange C"
    QTimer* Timer1 = nullptr;

    // ---- routines ----
    void ShowBorehole(int i);
    void SetEditorMode(int mode);
    void AddBorehole();
    void ThicknessesToDepths(int i);
    void DepthsToThicknesses(int i);
    void InsertLayer(int k);
    void DeleteLayer(int k);
    bool SetLayerDepth(int k, double value);
    void PrepareBoreholeSeries(int i);
    // Whether borehole i may change its layers, be removed or moved.
    bool Editable(int i) const;
    // fromButton: the "Repaint" button itself (which keeps the user's depth zoom when there are
    // several boreholes).
    void Repaint(bool fromButton = false);
    // Columns as pictures, log curves as lines (one series per curve, in its colour, the first
    // point labelled with its title).
    void DrawColumns(Chart* chart, double xLow, double xHigh);
    void RedrawAfterZoom();
    void LayerPictureClick(BoreholeColumnTool* tool, Qt::MouseButton button, QPointF position);
    bool OpenCrtFile(const QString& fileName);
    bool SaveCrtFile(const QString& fileName);
    bool LoadBackgroundPicture(const QString& fileName);
    // Writes one ".bmp" per column borehole into the folder of `chosenFile`; the number written.
    int SaveColumnBitmaps(const QString& chosenFile);

    // ---- commands ----
    void OpenClick();    // SpeedButton8, "Open project"
    void SaveClick();    // SpeedButton9, "Save project"
    void AddBoreholeClick();
    void RemoveBoreholeClick();
    void AddLayerClick();
    void DeleteLayerClick();
    void ColumnModeClick();
    void CarotageButtonClick();
    void PrevClick();
    void NextClick();
    void RepaintClick();
    void SortClick();
    void OptionsClick();  // pops up OptionsPopup at the mouse
    void LoadDefaultPaletteClick();
    void SaveDefaultPaletteClick();
    void SetPercentClick();
    void ChartColorClick();
    void ExchangeClick(FillExchange what);
    void TimerTick();
    // The layer grid's "C" cell and palette strip mouse handlers.
    void LayerCellMouseDown(int col, int row, Qt::MouseButton button, const QPoint& globalPos);
    void PaletteMouseDown(int col, Qt::MouseButton button);
    // The status text for a chart pixel: x and depth.
    QString MouseReadout(QPointF pixel) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void releaseRunTime(carotagedata& b);
    void releaseAll();
    BoreholeColumnTool* toolOf(const carotagedata& b) const;
    ChartSeries* seriesOf(const carotagedata& b) const;
    carotagedata* shown();
    int selectedLayer() const;
    bool editFill(LayerFill& fill);
    void layerCellValidate(int col, int row, QString& text, bool& valid);
    bool layerCellEditable(int col, int row) const;
    void paintLayerCell(QPainter& painter, const QRect& rect, int col, int row);
    void updateModeButtons();
    // The series of a log curve: its line in the curve's colour, no column picture.
    void setCurveLook(carotagedata& b);
    void xEdited(const QString& text);
    void titleEdited(const QString& text);
    void angleEdited(const QString& text);
    static double widenedLow(double lo, double hi);
    static double widenedHigh(double lo, double hi);

    int currentLine_ = 0;
    int editorMode_ = 0;
    int selectedRow_ = 1;
    bool firstTick_ = true;
    QString commandLineFile_;
    std::unique_ptr<CarotageMode> carotage_;
};

}  // namespace quor
