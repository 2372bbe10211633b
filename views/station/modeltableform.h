// The model table window: the layer parameter grid of the current station ("Model table"), the
// ranges and fixed flags of one quantity as a grid and a chart ("Limits"), and the option menu
// with the table settings, the analysis windows, the start model and the ".mdl" table files.
//
// The layout code creates the window for every layout; this widget is its content (registered
// with the model table factory) and can also stand alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/viewkit/viewinterfaces.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace quor {

class Chart;
class ChartSeries;
class StringGrid;
class TDataTable;

// The ".mdl" text of a grid: the unit line ("units km" in the MT variant, else "units m"), then
// for every row 1 .. n one blank and the cell text per column 1 .. ColCount - 1 (two blanks for
// an empty cell); CR LF line ends.
QByteArray ModelTableFileBytes(const StringGrid& grid, bool mtVariant);

// Reads ".mdl" lines into station s of the current line for a grid of colCount columns. Rows
// of colCount - 1 numbers (with a thickness) and colCount - 2 numbers (the half-space, after
// at least one row with a thickness) are used, the j-th value going to the j-th parameter kind
// the station uses; text from "/" on is cut; "units" lines set the thickness factor. With at
// least two layers and enough thicknesses the station gets the model (n - 1 thicknesses, depths
// from them, every limit and range cleared) and true is returned; otherwise nothing changes.
bool ReadModelTableLines(const std::vector<std::string>& lines, int colCount, int station, bool mtVariant);

class TableFormContent : public QWidget {
    Q_OBJECT
public:
    // captionWindow: the window whose caption the page changes set (this widget when null).
    explicit TableFormContent(QWidget* captionWindow = nullptr, QWidget* parent = nullptr);
    // Saves the looks of the limits chart's series.
    ~TableFormContent() override;

    // ---- model table page ----
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    TDataTable* DataTable1 = nullptr;

    // ---- option menu and the caption buttons (tool buttons in the tab bar's corner) ----
    QMenu* abcSystemMenu1 = nullptr;
    QAction* action(const QString& objectName) const;
    QToolButton* captionButton(int i) const { return captionButtons_[static_cast<size_t>(i)]; }

    // An analysis window's opener (object name of its item: "Correlationmatrix1",
    // "Correlationplot1", "Equalenceplot1", "Refoc1"); the item stays disabled without one.
    static void setAnalysisCommand(const QString& item, std::function<void(TableFormContent*)> open);
    // The command an analysis item runs (empty: none).
    static std::function<void(TableFormContent*)> analysisCommand(const QString& item);

    // ---- handlers ----
    void PageControl1Change();
    void Dataprecision1Click();
    void Displaylimits1Click();
    void Options1Click();
    void Returntostartmodel1Click();
    void Savetabletofile1Click();
    void Opentable1Click();
    void OptionsButtonClick();   // caption button 0
    void NextButtonClick();      // caption button 1
    void PreviousButtonClick();  // caption button 2

    // ---- limits page ----
    int dragLayer = -1;
    int limitQuantity = 0;  // 0, 1 the parameter kinds, 2 the thickness
    int dragLine = 0;       // 0 the minimum series, 1 the maximum series
    StationData station;    // copy of the current station, taken when the page is shown
    ChartSeries* clickedSeries = nullptr;

    QComboBox* ComboBox2 = nullptr;
    QToolButton* abcToolbarButton6 = nullptr;  // "Auto"
    QLineEdit* Edit2 = nullptr;
    StringGrid* AdvStringGrid2 = nullptr;
    Chart* Chart3 = nullptr;
    ChartSeries* Series8 = nullptr;   // minimum
    ChartSeries* Series9 = nullptr;   // maximum
    ChartSeries* Series10 = nullptr;  // value
    QMenu* PopupMenu1 = nullptr;

    void TabSheet2Show();
    // The limits of a station's model in the page's grid and chart (the quantity kept when the
    // station has it).
    void ShowLimitsOf(const StationData& shown);
    void ComboBox2Change();
    void FillLimitsGrid();
    void FillLimitsChart();
    void abcToolbarButton6Click();
    void AdvStringGrid2CellValidate(int col, int row, QString& text, bool& valid);
    void AdvStringGrid2CheckBoxClick(int col, int row, bool state);
    void Chart3ClickSeries(ChartSeries* series, QMouseEvent* event);
    void Chart3MouseMove(QMouseEvent* event);
    void Chart3MouseUp(QMouseEvent* event);

    // The model table column of the quantity shown, for the station's parameter kinds.
    int limitColumn() const;
    // Series look names: ProgramStyle + "table_lim_" + i.
    static std::string seriesLookName(int i);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLimitsPage();
    void updateAnalysisItems();
    void setCaption(const QString& caption);
    void takeStation();
    // The shown quantity of the station copy: values, ranges, fixed flags (null when absent).
    const arofdoubleM* limitValues() const;
    const arofcomplexM* limitRanges() const;
    const arofboolM* limitFixed() const;
    void sendRange(int element, double lower, double upper);

    QWidget* captionWindow_ = nullptr;
    std::vector<QToolButton*> captionButtons_;
    bool dragMoved_ = false;
    bool filling_ = false;
    bool ownEdit_ = false;  // an edit of this page is being applied
};

}  // namespace quor
