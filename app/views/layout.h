// Window layouts: the four styles ("Standart", "Profile", "User", "Interpretation") decide the
// profile windows and their panes; the model table window belongs to every style. A style's
// placement is kept in the settings file and comes back the next time the style is built; a
// style never saved is tiled.
#pragma once

#include <QMdiSubWindow>

#include <functional>
#include <vector>

#include "app/views/threewindow.h"

class QMdiArea;

namespace quor {

class TMainForm;

// The model table window of the layout: its content comes from the registered factory (a stub
// until the station views provide it); the framework writes its caption.
// The model table window of every layout: an MDI child whose content (the model table and
// limits pages, TTableForm) comes from the station views.
class TTableWindow : public QMdiSubWindow, public ModelTableWindowView {
    Q_OBJECT
public:
    explicit TTableWindow(QWidget* parent = nullptr);
    ~TTableWindow() override;
    void SetCaption(const std::string& caption) override;
    std::string Caption() const override;
    LayerGridView* grid() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    LayerGridView* grid_ = nullptr;
};

// The windows of the current layout, in creation order, and its model table window.
extern std::vector<TThreeWindow*> plotWindows;
extern TTableWindow* tableForm;

// Builds the layout of a style (0..3) for the current line; display gets what its views show
// and is handed to them.
void CreateLayout(DisplayState& display, int style);
// Data added to the project, the current line of state, go to the layout shown: the views of a
// kind of data or model the project did not hold join it (in "Standart" and "Profile" the
// section window of the models of parameter 1), the views and windows it shows keep their
// looks, places and kinds, and station `station` (the first when -1) becomes current. False,
// nothing changed, when no layout is shown or it cannot take the line (it is then built anew).
bool ShowAddedData(po& state, DisplayState& display, int station);
// True from the start of CreateLayout until every view of the new layout has drawn the line
// and that drawing has been painted: meanwhile the status bar says "Drawing views..." and the
// texts of the current station wait (the layout writes them once the views are on screen).
bool LayoutViewsBeingDrawn();
// Stores the placement of the layout's windows under the style they were built for, which a
// project file just read may have changed in ProgramStyle (nothing without windows or while
// ProgramStyle is -1).
void SaveWindowLayout();
// Restores the placement of the current style; false when it was not saved with the same
// number of windows.
bool LoadWindowLayout();
// Tiles the layout's windows: 1 vertical, 0 horizontal.
void TileWindows(int mode);

// Resets the boundary-line tool of the main window before a layout is torn down (the tool's
// own code fills it).
std::function<void()>& boundaryToolReset();

// Connects the layout routines to the main window's Window menu, makes the MDI area the home
// of the layout's windows and connects the model commands of the toolbar.
void InstallLayout(TMainForm* mainForm);
// The MDI area the layout's windows go into (null before InstallLayout).
QMdiArea* layoutArea();

}  // namespace quor
