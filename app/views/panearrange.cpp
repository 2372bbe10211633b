/*
 * Pure geometry for a window's panes and for tiling a layout's windows: only rectangles and
 * percentages come back, and no widget is touched. Splitter positions are percentages of the free
 * extent. A share stored from a drag by SplitterShare maps back through ArrangePaneRects to the
 * same pixel. TileWindowRects places two or three windows and the model table from the client size
 * and the tiling mode.
 */
#include "app/views/panearrange.h"

#include <algorithm>
#include <cmath>

namespace quor {

namespace {

// A non-finite share gives 0 pixels instead of an undefined cast to int.
int roundShare(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::nearbyint(v));  // half to even
}

// The quotient is floored, so a negative dividend goes down: floorDiv(-1, 3) is -1, not 0.
int floorDiv(long long a, long long b) { return static_cast<int>(std::floor(static_cast<double>(a) / static_cast<double>(b))); }

}  // namespace

// Example: 3 panes with 2 shown gives {50, 0}, and 3 with 3 shown gives {33.33, 66.67}. A single
// pane has no splitter slot, so one entry is pushed and set to 100.
std::vector<double> EqualPaneShares(int paneCount, int shownCount) {
    std::vector<double> p(static_cast<size_t>(std::max(0, paneCount - 1)), 0.0);
    for (int j = 0; j < shownCount - 1 && j < static_cast<int>(p.size()); ++j)
        p[static_cast<size_t>(j)] = (j + 1) / static_cast<double>(shownCount) * 100.0;
    if (p.empty()) p.push_back(0.0);
    if (paneCount <= 1 || shownCount == 1) p[0] = 100.0;
    return p;
}

// Each shown pane after the first has a splitter before it: width 600 with three shown panes gives
// 600 - 3 * 3 = 591.
int FreeExtent(int orientation, QSize client, const std::vector<bool>& visible) {
    int shownSplitters = 0;
    for (size_t i = 1; i < visible.size(); ++i)
        if (visible[i]) ++shownSplitters;
    return (orientation == 0 ? client.width() : client.height()) - SplitterWidth * shownSplitters;
}

PaneRects ArrangePaneRects(int orientation, QSize client, const std::vector<double>& positions,
                           const std::vector<bool>& visible) {
    PaneRects r;
    const size_t n = visible.size();
    r.hosts.assign(n, QRect());
    r.splitters.assign(n > 0 ? n - 1 : 0, QRect());
    int v = 0;
    while (static_cast<size_t>(v) < n && visible[static_cast<size_t>(v)]) ++v;  // the shown panes come first
    // Only the unbroken run of shown panes from index 0 is laid out; a pane after the first hidden
    // one keeps an empty rectangle.
    if (v == 0) return r;
    const bool across = orientation == 0;
    const int length = across ? client.width() : client.height();  // along the arrangement
    const int breadth = across ? client.height() : client.width();
    // A rectangle from a start and an extent along the arrangement.
    auto span = [&](int start, int extent) {
        extent = std::max(0, extent);
        return across ? QRect(start, 0, extent, breadth) : QRect(0, start, breadth, extent);
    };
    // A single shown pane takes the whole length, ignoring positions and splitters.
    if (v == 1) {
        r.hosts[0] = span(0, length);
        return r;
    }
    const int e = FreeExtent(orientation, client, visible);
    const double p0 = positions.empty() ? 0.0 : positions.front();
    const double pLast = positions.empty() ? 0.0 : positions.back();
    // Example: width 600, two shown panes, positions {50, 0}. e is 597, and 298.5 rounds to 298.
    // Pane 0 is 0..298, the splitter is 298..301, and pane 1 takes the 299 pixels left.
    const int first = std::clamp(roundShare(e * p0 / 100.0), 0, std::max(0, length - SplitterWidth));
    r.hosts[0] = span(0, first);
    r.splitters[0] = span(first, SplitterWidth);
    int end = length;  // the end of the space the middle pane fills
    if (v >= 3) {
        // The last pane is measured back from the far end by the share after the last position.
        // Example: width 600, three shown, {33.33, 66.67}. e is 594 and both first and last are
        // 198, so pane 2 starts at 402 and pane 1 fills 201..399.
        const int last = std::clamp(roundShare(e * (100.0 - pLast) / 100.0), 0, length);
        const int lastHost = v - 1;
        r.hosts[static_cast<size_t>(lastHost)] = span(length - last, last);
        r.splitters[static_cast<size_t>(lastHost - 1)] = span(length - last - SplitterWidth, SplitterWidth);
        end = length - last - SplitterWidth;
        // Panes between the second and the last one (never produced by the layouts) share
        // the middle equally.
        const int middle = v - 2;
        const int startMiddle = first + SplitterWidth;
        const int room = std::max(0, end - startMiddle - SplitterWidth * (middle - 1));
        int pos = startMiddle;
        for (int j = 1; j <= middle; ++j) {
            // The last middle pane runs up to end, so the remainder of room / middle goes to it.
            const int w = j == middle ? std::max(0, end - pos) : room / middle;
            r.hosts[static_cast<size_t>(j)] = span(pos, w);
            pos += w;
            if (j < middle) {
                r.splitters[static_cast<size_t>(j)] = span(pos, SplitterWidth);
                pos += SplitterWidth;
            }
        }
        return r;
    }
    r.hosts[1] = span(first + SplitterWidth, end - first - SplitterWidth);
    return r;
}

// Example: pos 298 of 597 gives 49.92, which ArrangePaneRects rounds back to 298. A zero extent
// gives NaN for pos 0 (returned as 0), or an infinity that ends as 100 or 0.
double SplitterShare(int pos, int freeExtent) {
    const double p = static_cast<double>(pos) / static_cast<double>(freeExtent) * 100.0;
    if (std::isnan(p) || p < 0) return 0.0;
    return std::min(p, 100.0);
}

TileResult TileWindowRects(const std::vector<int>& roles, const std::vector<int>& paneCounts, int mode, int cw, int sb,
                           int tb) {
    TileResult t;
    int s = 0, c = 0;
    for (int role : roles) (role == 0 ? s : c) += 1;
    // A rule exists only for one section with one chart, two sections with one chart, or one
    // section with two charts; any other mix returns ok false with empty vectors.
    if (!((s == 1 && c == 1) || (s == 2 && c == 1) || (s == 1 && c == 2))) return t;
    // One pixel per window and two more come off both sizes, and the toolbar height also comes off
    // the height.
    const int h = sb - s - c - tb - 2;
    const int w = cw - s - c - 2;
    t.windows.assign(roles.size(), QRect());
    // Tile vertical keeps arrangement 1 for every window; tile horizontal overwrites each entry
    // below.
    t.arrangement.assign(roles.size(), mode == 1 ? 1 : 0);
    QRect prev;
    int sectionIndex = 0, chartIndex = 0;
    for (size_t i = 0; i < roles.size(); ++i) {
        const bool section = roles[i] == 0;
        const bool lastWindow = i + 1 == roles.size();
        QRect r;
        // Each later window starts where prev ends, so the order of the roles decides the
        // placement. Example: cw 902, sb 602, tb 30, roles {0, 1}. w is 898 and h is 568; the
        // section is 598 by 568, the chart at x 598 is 299 by 378, and the table below it is 299
        // by 189.
        if (mode == 1) {
            if (section) {
                if (s == 1 && c == 1) r = QRect(0, 0, floorDiv(2LL * w, 3), h);
                else if (s == 2) r = QRect(0, sectionIndex == 0 ? 0 : prev.top() + prev.height(), floorDiv(2LL * w, 3), floorDiv(h, 2));
                else r = QRect(0, 0, floorDiv(w, 2), h);
            } else if (c == 1) {
                r = QRect(prev.left() + prev.width(), 0, floorDiv(w, 3), floorDiv(2LL * h, 3));
            } else {
                r = QRect(prev.left() + prev.width(), 0, floorDiv(w, 4), lastWindow ? floorDiv(2LL * h, 3) : h);
            }
        } else {
            if (section) {
                t.arrangement[i] = 1;
                if (s == 1 && c == 1) {
                    r = QRect(0, 0, w, floorDiv(2LL * h, 3));
                } else if (s == 2) {
                    r = QRect(sectionIndex == 0 ? 0 : prev.left() + prev.width(), 0, floorDiv(w, 2), floorDiv(2LL * h, 3));
                } else {
                    r = QRect(0, 0, w, floorDiv(h, 3));
                    // A single section above two charts is side by side (0) when it has more than
                    // two panes, otherwise stacked (1); a missing count counts as stacked.
                    t.arrangement[i] = paneCounts.size() > i && paneCounts[i] > 2 ? 0 : 1;
                }
            } else {
                t.arrangement[i] = 0;
                if (c == 1) r = QRect(0, prev.top() + prev.height(), floorDiv(2LL * w, 3), floorDiv(h, 3));
                else r = QRect(0, prev.top() + prev.height(), lastWindow ? floorDiv(2LL * w, 3) : w, floorDiv(h, 3));
            }
        }
        (section ? sectionIndex : chartIndex) += 1;
        t.windows[i] = r;
        prev = r;
    }
    const QRect& last = t.windows.back();
    if (mode == 1) t.table = QRect(last.left(), last.top() + last.height(), last.width(), floorDiv(h, 3));
    else t.table = QRect(last.width(), last.top(), floorDiv(w, 3), last.height());
    t.ok = true;
    return t;
}

}  // namespace quor
