// The arithmetic of a profile window's panes and of the tiling of a layout's windows: pure
// functions of sizes, shares and visibility, so that the pixels follow the layout's rules
// exactly (Qt's own splitter distribution does not).
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace quor {

inline constexpr int SplitterWidth = 3;

// Splitter shares after a change of the shown panes: with v shown panes entry j is
// (j + 1) / v * 100 for j < v - 1, later entries 0; one entry of 100 when there is a single
// shown pane or no splitter.
std::vector<double> EqualPaneShares(int paneCount, int shownCount);

// Free extent: the client width (orientation 0, side by side) or height (1, stacked) less the
// shown splitters.
int FreeExtent(int orientation, QSize client, const std::vector<bool>& visible);

// Rectangles of the pane hosts and the splitters (an empty rectangle for a hidden one). The
// first pane takes its share from the first position, the last of three the rest after the
// last position, a middle or second pane fills the space between.
struct PaneRects {
    std::vector<QRect> hosts;
    std::vector<QRect> splitters;
};
PaneRects ArrangePaneRects(int orientation, QSize client, const std::vector<double>& positions,
                           const std::vector<bool>& visible);

// Share in percent of a splitter placed at pixel pos of the free extent (0..100; 0 for
// anything that is not a number).
double SplitterShare(int pos, int freeExtent);

// ---- tiling ----
struct TileResult {
    std::vector<QRect> windows;   // in the order of the roles given
    std::vector<int> arrangement; // orientation for each window's panes
    QRect table;                  // the model table window
    bool ok = false;              // false for a combination of roles without a rule
};
// roles: 0 section window, 1 model chart window, 2 curve plot window; paneCounts: panes of
// each window; mode 1 "Tile vertical", 0 "Tile horizontal"; cw the client width, sb the top of
// the status bar, tb the toolbar height.
TileResult TileWindowRects(const std::vector<int>& roles, const std::vector<int>& paneCounts, int mode, int cw, int sb,
                           int tb);

}  // namespace quor
