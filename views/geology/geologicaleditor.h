// "Geological editor": the window in which a geological interpretation is drawn as polygon
// bodies and free lines over a picture of a cross-section. It hosts the polygon chart with the
// picture stretched over a rectangle of the chart (the two points of Series1), chooses the edit
// modes with its toolbar buttons and, while Shift, Ctrl or Alt is held, with a temporary mode on
// the nearer target, opens and saves ".sec" section files (the picture's path, its rectangle,
// then the polygon model block), and takes a fresh model, its box, axes, relief and picture from
// the first open model section.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/geology/polygonedit.h"  // DefaultLineStyle, set by the line-look button

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;

namespace quor {

class ChartSeries;
class ImageTool;
class ModelSectionView;
class TPolygonChart;

// "Model setup": the left and right border and the bottom of the model box.
class Tboxsetup111 : public QDialog {
    Q_OBJECT
public:
    explicit Tboxsetup111(QWidget* parent = nullptr);
    QLineEdit* Edit1 = nullptr;  // left
    QLineEdit* Edit2 = nullptr;  // right
    QLineEdit* Edit3 = nullptr;  // bottom
    QPushButton* Button1 = nullptr;  // "Apply"
};

class Teditboundfrm : public QMainWindow {
    Q_OBJECT
public:
    explicit Teditboundfrm(QWidget* parent = nullptr);
    ~Teditboundfrm() override;

    // ---- state ----
    double x1 = 0, z1 = 0, x2 = 0, z2 = 0;  // the picture rectangle as last read
    QString pictureFile;
    int savedMode = 0;
    // The picture's drawing when it came from a vector file (".svg"); empty for a raster picture.
    QByteArray vectorPicture;

    // Where the editor finds the first open model section (set by the main window; without it
    // InitFromModelSection does nothing). The relief comes from the project's current line.
    std::function<ModelSectionView*()> modelSectionSource;

    // ---- controls ----
    TPolygonChart* PolygonChart1 = nullptr;
    ChartSeries* Series1 = nullptr;  // the two corners of the picture
    ImageTool* ChartTool1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QButtonGroup* modeButtons = nullptr;
    QToolButton* SpeedButton13 = nullptr;  // "UnDo"
    QToolButton* SpeedButton19 = nullptr;  // new lines take the last line's look
    QLabel* StatusPanel0 = nullptr;  // mouse position
    QLabel* StatusPanel1 = nullptr;  // mode text
    QAction* Opensection1 = nullptr;
    QAction* Savesection1 = nullptr;
    QAction* Removepicture1 = nullptr;
    QAction* Printpreview1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Automaticscaling1 = nullptr;
    QAction* Modelsetup1 = nullptr;
    QAction* Deleteallpoly1 = nullptr;
    QAction* Outputsettings1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The mode button of a mode (nullptr for modes without one).
    QToolButton* modeButton(int mode) const;
    // The mode of a button (-1 for the others).
    int buttonMode(const QToolButton* button) const;

    // ---- routines ----
    // Reads a section file; false when nothing was loaded (picture not found, line 2 not four
    // numbers, a damaged model block).
    bool LoadSectionFile(const QString& fileName);
    void OpenSection(const QString& fileName);
    void InitFromModelSection();
    // Writes fileName with the extension ".sec", the picture beside it; false (with a message)
    // when a file could not be written; any previous ".sec" is then kept.
    bool SaveFile(const QString& fileName);
    // The chart as a picture: scaled through the picture settings, or as a drawing (".svg").
    bool SaveMFFile(const QString& fileName);
    void ShowModeHint(int mode);
    void ChooseModeButton(QToolButton* button);
    void ShowMouseCoordinates();
    void ApplyModelSetup(bool keepShape);
    // A mode button: the chart's mode, the button pressed, SetEditMode.
    void ModeButtonClick(QToolButton* button);
    void UndoClick();
    void LineLookClick();
    void OpenSectionClick();
    void SaveSectionClick();
    void RemovePictureClick();
    void PrintPreviewClick();
    void AutomaticScalingClick();
    void ModelSetupClick();
    void DeleteAllPolyClick();
    void OutputSettingsClick();
    // The file named on the command line, opened at the first tick when it is a ".sec" file.
    void setCommandLineFile(const QString& fileName);
    void TimerTick();

    // The modifier-key handling of the window (key preview): true when the key was taken.
    bool handleKeyDown(int key);
    bool handleKeyUp(int key);

    // Loads a picture file into ChartTool1 (a ".svg" drawing also keeps its source); false when
    // it cannot be read.
    bool LoadPicture(const QString& fileName);
    bool chartShown() const;
    Tboxsetup111* modelSetupDialog();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showChartWithPicture(double ax, double az, double bx, double bz);
    // The temporary mode for a modifier key: lineMode on the nearer line vertex, nodeMode else.
    void chooseNearerTarget(int lineMode, int nodeMode);

    std::vector<std::pair<QToolButton*, int>> modeButtonList_;
    Tboxsetup111* setupDialog_ = nullptr;
    QString commandLineFile_;
    bool placed_ = false;  // centred on the screen at the first showing
};

}  // namespace quor
