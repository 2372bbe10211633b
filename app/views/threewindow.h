// A profile window: an MDI child showing one to three views of the current line side by side
// or stacked, separated by thin splitters of our own; three small buttons at its top
// ("Options", "Next", "Previous"), also in the window's system menu; the popup for the
// orientation, the pane settings and the number of linked charts.
#pragma once

#include <QMdiSubWindow>

#include <array>
#include <string>
#include <vector>

#include "ui/viewkit/panefactory.h"

class QMenu;
class QAction;
class QToolButton;

namespace quor {

// Names of the pane kinds in the interface language (messages 86 to 90), reloaded whenever a
// profile window is created.
extern std::array<std::string, PaneKindCount> paneKindNames;

// The plot settings dialog of a pane (the dialog's own code connects it).
using PaneSetupDialog = std::function<void(QWidget* pane, PaneView* view)>;
PaneSetupDialog& paneSetupDialog();

class TThreeWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // The window's panes show what display says (kept by reference: it must outlive them).
    explicit TThreeWindow(DisplayState& display, QWidget* parent = nullptr);
    ~TThreeWindow() override;

    // Builds the panes once: kinds and visibility per pane; role 0 section window, 1 model
    // chart window, 2 curve plot window.
    void CreatePanes(int orientation, int role, const std::vector<int>& kinds, const std::vector<bool>& visible);
    // Lays the panes out side by side (0) or stacked (1); -1 or no panes: nothing.
    void ArrangePanes(int orientation);
    // After paneVisible changed: equal shares again, then arranged.
    void ApplyPaneVisibility();
    // On every resize of the pane area.
    void ResizePanes();
    // A splitter was moved to pos (pixels along the arrangement).
    void StoreSplitterPositions(int splitter, int pos);
    // A pane's status text to status panel 1 (after the pane's mouse move).
    void ShowStatusText(int pane);

    // The popup of the "Options" button: captions are built now; it is shown by the button.
    QMenu* popupMenu() const { return popupMenu_; }
    void BuildPopupMenu();
    // Runs popup item m (0 "Change orientation", 2.. the items built by BuildPopupMenu).
    void PaneMenuClick(int m);
    void NextClick();
    void PreviousClick();
    void OptionsClick();

    // ---- fields ----
    std::vector<double> splitterPositions;
    std::vector<int> paneKinds;
    std::vector<bool> paneVisible;
    std::vector<QWidget*> paneHosts;
    std::vector<PaneObject> panes;
    std::vector<QWidget*> splitters;
    int orientation = -1;
    int role = 0;
    int visibleCount = -1;

    QWidget* paneArea() const { return paneArea_; }
    QToolButton* captionButton(int i) const { return captionButtons_[static_cast<size_t>(i)]; }
    // The views of the panes of a kind, in pane order.
    std::vector<PaneView*> viewsOfKind(int kind) const;

protected:
    // Closing a profile window minimises it: the layout owns its windows.
    void closeEvent(QCloseEvent* event) override;

private:
    void askChartNumber(int kind);

    DisplayState& display_;
    void placeAll();

    QWidget* paneArea_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    std::array<QToolButton*, 3> captionButtons_{};
    // What each popup item does: -1 none, 0..n-1 pane setup of pane j, 100 + kind the number
    // of that pane kind.
    std::array<int, 6> itemTargets_{};
};

}  // namespace quor
