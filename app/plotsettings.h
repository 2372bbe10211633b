// The plot settings dialog of the five chart classes of a profile window: the pseudo-section,
// the model section, the curve plot, the model chart and the profile plot. Bound to one chart,
// it shows the page of that chart's class, loads its controls from the chart and writes them
// back on "Apply" and "Close". For the curve plots and the model charts the settings are common:
// applying them to one applies them to all three of the project's plots of that kind.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

namespace quor {

class Chart;
class ModelSectionView;
class TModelChart;
class TMultiCurvePlot;
class TProfileChart;
class TPseudoSection;

class TSetupObjectsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetupObjectsForm(QWidget* parent = nullptr);

    Chart* boundChart = nullptr;
    TModelChart* modelChart = nullptr;
    TMultiCurvePlot* curvePlot = nullptr;
    ModelSectionView* modelSection = nullptr;
    TPseudoSection* pseudoSection = nullptr;
    TProfileChart* profileChart = nullptr;
    int kind = -1;  // 0 pseudo-section, 1 model section, 2 curve plot, 3 model chart, 4 profile plot
    bool initializing = false;

    void InitFromChart(Chart* chart);
    void ApplySettings();

    // Buttons and immediate actions (public so callers and tests run them as the controls do).
    void ApplyClick();
    void CloseClick();
    void CheckBox1Click();          // "Fixed"
    void PSLevNumTyped();           // the level count typed by the user
    void PSuseExternalClick();
    void MSuseextClick();
    void MSCommonCBClick();
    void MSCommonSizesClick();
    void BitBtn6Click();            // "Axis font "
    void BitBtn2Click();            // "Marks font "
    void BitBtn3Click();            // "ColorBar font "
    void BitBtn1Click();            // "Palette"
    void BitBtn7Click();            // "Observed "
    void BitBtn8Click();            // "Calculated "
    void BitBtn4Click();            // "Settings" (contour levels)

    QStackedWidget* PageControl1 = nullptr;
    QWidget* TabPseudo = nullptr;
    QWidget* TabModel = nullptr;
    QWidget* TabProfile = nullptr;
    QWidget* TabCurveModel = nullptr;

    // "Pseudo-section"
    QSpinBox* PSLeftval = nullptr;
    QSpinBox* PStopval = nullptr;
    QSpinBox* PSRightval = nullptr;
    QSpinBox* PSBottomval = nullptr;
    QSpinBox* PSLevNum = nullptr;
    QCheckBox* PSLinesVisible = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QGroupBox* PSLimitsGroup = nullptr;
    QCheckBox* PSuseExternal = nullptr;
    QLineEdit* PSExtMin = nullptr;
    QLineEdit* PSExtMax = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn6 = nullptr;

    // "Model-section"
    QSpinBox* MSLeft = nullptr;
    QSpinBox* MSTop = nullptr;
    QSpinBox* MSRight = nullptr;
    QSpinBox* MSBottom = nullptr;
    QSpinBox* MSNumLevels = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* MSuseext = nullptr;
    QLineEdit* MSextmin = nullptr;
    QLineEdit* MSextmax = nullptr;
    QCheckBox* MSCommonSizes = nullptr;
    QCheckBox* MSCommonCB = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

    // "Profile plot"
    QComboBox* pplabelstyle = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;

    // "Curve&&Model plot"
    QComboBox* MCLabelStyle = nullptr;
    QLineEdit* MCMargin = nullptr;
    QComboBox* ComboBox1 = nullptr;  // "  Image type", shown inert

    QPushButton* applyButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    void showPage(QWidget* page);
    void updatePseudoEnabling();
    void updateModelEnabling();
};

// The dialog kept for the pane menus of the profile windows (created on first use).
TSetupObjectsForm* paneSetupForm(QWidget* mainWindow);
// Connects the pane menus and the views' own "Setup" commands to the dialog.
void InstallPlotSettingsDialog(QWidget* mainWindow);

}  // namespace quor
