/*
 * An MDI child showing several panes of a profile: a caption strip with Options, Next and Previous
 * above a pane area holding one host widget per pane and a draggable splitter between neighbours.
 * CreatePanes builds hosts, views and splitters, then arranges them. After that, every resize,
 * drag or visibility change goes through placeAll, which asks ArrangePaneRects for rectangles from
 * the stored percent positions. The Options popup is rebuilt on each opening, with its slots
 * mapped to panes or chart counts through itemTargets_. Closing only minimizes the window.
 */
#include "app/views/threewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/modal.h"
#include "app/views/layout.h"
#include "app/views/panearrange.h"
#include "ui/viewkit/panes.h"
#include "app/views/viewrefresh.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"
#include "core/settings/messages.h"

namespace quor {

// Indexed by pane kind; the constructor overwrites these captions with message texts 86 onward, so
// each new window reloads them.
std::array<std::string, PaneKindCount> paneKindNames{"Pseudo-section", "Model-section", "MultiCurves plot",
                                                      "ModelCurves plot", "ProfilePlot"};

// One callable shared by all windows; PaneMenuClick calls it only when it has been set.
PaneSetupDialog& paneSetupDialog() {
    static PaneSetupDialog dialog;
    return dialog;
}

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The area below the button strip that holds the pane hosts and splitters.
class PaneArea : public QWidget {
public:
    explicit PaneArea(QWidget* parent) : QWidget(parent) { setObjectName("PaneArea"); }
    // Set by the window to ResizePanes, so every size change of the area places the panes again.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (onResize) onResize();
    }
};

// A 3-pixel silver splitter; dragging it moves the boundary while the mouse moves.
class SplitterHandle : public QWidget {
public:
    // Splitter index sits between pane index and pane index + 1, matching the splitterPositions
    // entry it writes.
    SplitterHandle(QWidget* area, TThreeWindow* window, int index)
        : QWidget(area), window_(window), index_(index) {
        setObjectName(QString("Splitter%1").arg(index));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
        setPalette(p);
    }
    // Side-by-side panes (across) get the horizontal split cursor, stacked panes the vertical one.
    void setVertical(bool across) { setCursor(across ? Qt::SplitHCursor : Qt::SplitVCursor); }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        dragging_ = true;
        // The press offset within the handle is subtracted while moving, so the handle does not
        // jump to the mouse.
        grab_ = window_->orientation == 0 ? e->position().toPoint().x() : e->position().toPoint().y();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        const QPoint at = mapToParent(e->position().toPoint());
        const bool across = window_->orientation == 0;
        // Example: extent 600 limits the handle's start to 1..596, so each neighbour keeps at
        // least one pixel.
        const int extent = across ? parentWidget()->width() : parentWidget()->height();
        // MinSize 1: the panes on either side keep at least one pixel.
        const int pos = std::clamp((across ? at.x() : at.y()) - grab_, 1, std::max(1, extent - SplitterWidth - 1));
        // The pixel is stored as a share first; ResizePanes then derives all rectangles from the
        // shares, so the drag and a later resize agree.
        window_->StoreSplitterPositions(index_, pos);
        window_->ResizePanes();
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

private:
    TThreeWindow* window_;
    int index_;
    bool dragging_ = false;
    int grab_ = 0;
};

int countTrue(const std::vector<bool>& v) { return static_cast<int>(std::count(v.begin(), v.end(), true)); }

}  // namespace

// Together with closeEvent, the window is never deleted by closing.
TThreeWindow::TThreeWindow(DisplayState& display, QWidget* parent) : QMdiSubWindow(parent), display_(display) {
    setObjectName("ThreeWindow");
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (int k = 0; k < PaneKindCount; ++k) paneKindNames[static_cast<size_t>(k)] = MessageText(86 + k);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* strip = new QWidget(client);
    strip->setObjectName("mxCaptionBarButtons1");
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(2, 1, 2, 1);
    stripLayout->setSpacing(2);
    stripLayout->addStretch(1);
    const char* hints[3] = {"Options", "Next", "Previous"};
    const QStyle::StandardPixmap icons[3] = {QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowRight,
                                             QStyle::SP_ArrowLeft};
    // The buttons are created in the order Options, Next, Previous, which the hints, icons,
    // connections and system menu share by index.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(strip);
        b->setObjectName(QString("mxCaptionBarButtons1Buttons%1").arg(i));
        b->setToolTip(hints[i]);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setAutoRaise(true);
        b->setFixedSize(18, 16);
        b->setFocusPolicy(Qt::NoFocus);
        stripLayout->addWidget(b);
        captionButtons_[static_cast<size_t>(i)] = b;
    }
    connect(captionButtons_[0], &QToolButton::clicked, this, [this] { OptionsClick(); });
    connect(captionButtons_[1], &QToolButton::clicked, this, [this] { NextClick(); });
    connect(captionButtons_[2], &QToolButton::clicked, this, [this] { PreviousClick(); });
    layout->addWidget(strip);
    auto* area = new PaneArea(client);
    area->onResize = [this] { ResizePanes(); };
    paneArea_ = area;
    layout->addWidget(area, 1);
    setWidget(client);

    // The system menu entries click the same buttons, so both paths run one handler.
    if (QMenu* sys = systemMenu()) {
        sys->addSeparator();
        for (int i = 0; i < 3; ++i) {
            QAction* a = sys->addAction(hints[i]);
            connect(a, &QAction::triggered, captionButtons_[static_cast<size_t>(i)], &QToolButton::click);
        }
    }

    // Item 0 rotates, item 1 is a separator, and items 2 to 7 are empty slots that BuildPopupMenu
    // captions.
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu1");
    QAction* rotate = popupMenu_->addAction("Change orientation");
    rotate->setObjectName("Rotate90deg1");
    popupMenu_->addSeparator()->setObjectName("N1");
    for (int i = 0; i < 6; ++i) popupMenu_->addAction(QString())->setObjectName(QString("N%1%2").arg(i + 1).arg(1));
    const auto items = popupMenu_->actions();
    // The index m passed on is the action's position in the menu, skipping the separator.
    for (int m = 0; m < items.size(); ++m)
        if (m != 1) connect(items[m], &QAction::triggered, this, [this, m] { PaneMenuClick(m); });
    // -1 marks a slot with no target.
    itemTargets_.fill(-1);
    resize(686, 195);
}

TThreeWindow::~TThreeWindow() {
    // The window leaves the global list first; each view is forgotten in the registry before its
    // widget is deleted.
    std::erase(plotWindows, this);
    // The registry must not keep references to the views that go with this window.
    for (const PaneObject& p : panes) viewRegistry().forget(p.view);
    // The panes save their settings as they go.
    for (const PaneObject& p : panes) delete p.widget;
    panes.clear();
}

// Call once on a fresh window; it appends hosts, splitters and panes without clearing earlier
// ones.
void TThreeWindow::CreatePanes(int o, int paneRole, const std::vector<int>& kinds, const std::vector<bool>& visible) {
    role = paneRole;
    const size_t n = kinds.size();
    paneKinds = kinds;
    paneVisible = visible;
    // A missing visibility entry means hidden.
    paneVisible.resize(n, false);
    visibleCount = countTrue(paneVisible);
    splitterPositions = EqualPaneShares(static_cast<int>(n), visibleCount);
    // Splitter i is shown only while pane i + 1 is shown.
    for (size_t i = 0; i + 1 < n; ++i) {
        auto* s = new SplitterHandle(paneArea_, this, static_cast<int>(i));
        s->setVisible(paneVisible[i + 1]);
        splitters.push_back(s);
    }
    for (size_t j = 0; j < n; ++j) {
        auto* host = new QWidget(paneArea_);
        host->setObjectName(QString("PaneHost%1").arg(j));
        auto* l = new QVBoxLayout(host);
        l->setContentsMargins(0, 0, 0, 0);
        // A provisional size until the panes are arranged: a chart never sees an empty plot.
        host->setGeometry(QRect(QPoint(0, 0), paneArea_->size().expandedTo(QSize(200, 150))));
        host->setVisible(paneVisible[j]);
        paneHosts.push_back(host);
        PaneObject pane = CreatePane(kinds[j], host, display_);
        if (pane.widget) {
            l->addWidget(pane.widget);
            pane.widget->setVisible(paneVisible[j]);
        }
        if (pane.view) {
            const int kind = kinds[j];
            // These three kinds report the mouse position through ShowStatusText with their own
            // pane index.
            if (kind == PanePseudoSection || kind == PaneModelSection || kind == PaneModelChart) {
                const int index = static_cast<int>(j);
                pane.view->onAfterMouseMove = [this, index] { ShowStatusText(index); };
            }
            if (kind == PaneCurvePlot || kind == PaneModelChart) pane.view->setOrientation(o);
            // plotIndex is the pane's position within this window.
            if (kind == PaneCurvePlot) static_cast<CurvePlotView*>(pane.view)->plotIndex = static_cast<int>(j);
            if (kind == PaneModelChart) static_cast<ModelChartView*>(pane.view)->plotIndex = static_cast<int>(j);
        }
        panes.push_back(pane);
    }
    ArrangePanes(o);
}

// Orientation -1 means not yet arranged; nothing is placed until ArrangePanes sets a real one.
void TThreeWindow::placeAll() {
    if (orientation == -1 || paneHosts.empty()) return;
    const PaneRects r = ArrangePaneRects(orientation, paneArea_->size(), splitterPositions, paneVisible);
    for (size_t j = 0; j < paneHosts.size(); ++j) {
        // A hidden pane keeps its last size, so that it never shows up empty.
        if (paneVisible[j] && !r.hosts[j].isEmpty()) paneHosts[j]->setGeometry(r.hosts[j]);
        paneHosts[j]->setVisible(paneVisible[j] && !r.hosts[j].isEmpty());
    }
    for (size_t i = 0; i < splitters.size(); ++i) {
        // Hidden splitters get the empty rectangle and are hidden; raise keeps the shown ones
        // above the hosts.
        splitters[i]->setGeometry(r.splitters[i]);
        splitters[i]->setVisible(paneVisible[i + 1]);
        static_cast<SplitterHandle*>(splitters[i])->setVertical(orientation == 0);
        splitters[i]->raise();
    }
}

void TThreeWindow::ArrangePanes(int o) {
    if (o == -1 || paneHosts.empty()) return;
    // The orientation is stored before placeAll, which reads it.
    orientation = o;
    placeAll();
    for (const PaneObject& p : panes)
        if (p.view && (p.view->paneKind() == PaneCurvePlot || p.view->paneKind() == PaneModelChart))
            p.view->setOrientation(o);
}

void TThreeWindow::ApplyPaneVisibility() {
    visibleCount = countTrue(paneVisible);
    // Any change of what is shown resets the splitters to equal shares, discarding dragged
    // positions.
    splitterPositions = EqualPaneShares(static_cast<int>(paneHosts.size()), visibleCount);
    // Placed first, shown after: a pane appears with its new size.
    ArrangePanes(orientation);
    for (size_t i = 0; i < splitters.size(); ++i) splitters[i]->setVisible(paneVisible[i + 1]);
    for (size_t j = 0; j < paneHosts.size(); ++j) {
        // Before the first arrangement placeAll does nothing, so the hosts are shown or hidden
        // here directly.
        if (orientation == -1) paneHosts[j]->setVisible(paneVisible[j]);
        if (panes[j].widget) panes[j].widget->setVisible(paneVisible[j]);
    }
}

void TThreeWindow::ResizePanes() {
    if (splitterPositions.empty() || paneHosts.empty() || orientation == -1) return;
    placeAll();
}

// The share is relative to the free extent, the same base ArrangePaneRects multiplies by, so the
// dragged pixel comes back unchanged.
void TThreeWindow::StoreSplitterPositions(int splitter, int pos) {
    if (splitter < 0 || static_cast<size_t>(splitter) >= splitterPositions.size() || orientation == -1) return;
    splitterPositions[static_cast<size_t>(splitter)] =
        SplitterShare(pos, FreeExtent(orientation, paneArea_->size(), paneVisible));
}

// Only section and model chart panes write to status field 1; other kinds and invalid indices are
// ignored.
void TThreeWindow::ShowStatusText(int pane) {
    if (pane < 0 || static_cast<size_t>(pane) >= panes.size() || !panes[static_cast<size_t>(pane)].view) return;
    PaneView* v = panes[static_cast<size_t>(pane)].view;
    const int kind = v->paneKind();
    if (kind == PanePseudoSection || kind == PaneModelSection || kind == PaneModelChart)
        host().setStatusText(1, v->statusText());
}

std::vector<PaneView*> TThreeWindow::viewsOfKind(int kind) const {
    std::vector<PaneView*> out;
    for (const PaneObject& p : panes)
        if (p.view && p.view->paneKind() == kind) out.push_back(p.view);
    return out;
}

// Each pane gets a setup entry, except that curve plots and model charts get one entry, for the
// first pane of their kind. The chart kinds also get a "number of" entry with target 100 + kind.
void TThreeWindow::BuildPopupMenu() {
    const auto items = popupMenu_->actions();
    itemTargets_.fill(-1);
    size_t k = 0;
    // Captions beyond the available slots are dropped.
    auto add = [&](const std::string& caption, int target) {
        if (k >= itemTargets_.size()) return;
        QAction* a = items[static_cast<int>(k) + 2];
        a->setText(qs(caption));
        a->setVisible(true);
        itemTargets_[k++] = target;
    };
    // A data kind or parameter of 0 or 1 adds its caption as a prefix; any other value adds
    // nothing.
    auto kindName = [](const std::array<std::string, 2>& names, int i) {
        return i >= 0 && i < 2 ? names[static_cast<size_t>(i)] + " " : std::string();
    };
    const std::string setup = MessageText(92);
    bool curvePlots = false, modelCharts = false;
    for (size_t j = 0; j < panes.size(); ++j) {
        PaneView* v = panes[j].view;
        const int kind = j < paneKinds.size() ? paneKinds[j] : -1;
        const std::string name = kind >= 0 && kind < PaneKindCount ? paneKindNames[static_cast<size_t>(kind)] : "";
        const int target = static_cast<int>(j);
        switch (kind) {
            case PanePseudoSection:
                add(kindName(dataKindCaptions, v ? static_cast<PseudoSectionView*>(v)->dataKind : -1) + name + setup, target);
                break;
            case PaneModelSection:
                add(kindName(parameterCaptions, v ? static_cast<ModelSectionView*>(v)->parameter : -1) + name + setup, target);
                break;
            case PaneProfileChart:
                add(kindName(dataKindCaptions, v ? static_cast<ProfileChartView*>(v)->dataKind : -1) + name + setup, target);
                break;
            case PaneCurvePlot:
                if (!curvePlots) add(name + setup, target);
                curvePlots = true;
                break;
            case PaneModelChart:
                if (!modelCharts) add(name + setup, target);
                modelCharts = true;
                break;
            default: break;
        }
    }
    if (curvePlots) add(MessageText(93) + paneKindNames[PaneCurvePlot] + MessageText(91), 100 + PaneCurvePlot);
    if (modelCharts) add(MessageText(93) + paneKindNames[PaneModelChart] + MessageText(91), 100 + PaneModelChart);
    // Slots left over from a longer earlier menu are hidden.
    for (size_t i = k; i < itemTargets_.size(); ++i) items[static_cast<int>(i) + 2]->setVisible(false);
}

// Rebuilt on every opening, so captions follow the panes' current data kinds and parameters.
void TThreeWindow::OptionsClick() {
    BuildPopupMenu();
    // The chosen item runs through its own triggered signal.
    modal().popup(popupMenu_, QCursor::pos());
}

// m is the action index: 0 toggles between side by side and stacked (from -1 it goes to 0), and 2
// onward map to slot m - 2.
void TThreeWindow::PaneMenuClick(int m) {
    if (m == 0) {
        ArrangePanes(orientation != 0 ? 0 : 1);
        return;
    }
    if (m < 2 || m - 2 >= static_cast<int>(itemTargets_.size())) return;
    const int target = itemTargets_[static_cast<size_t>(m - 2)];
    if (target < 0) return;
    // Targets of 100 and up carry a pane kind, lower ones a pane index.
    if (target >= 100) {
        askChartNumber(target - 100);
        return;
    }
    const PaneObject& p = panes[static_cast<size_t>(target)];
    // The setup dialog is skipped for a pane without a view.
    if (paneSetupDialog() && p.view) paneSetupDialog()(p.widget, p.view);
}

void TThreeWindow::askChartNumber(int kind) {
    const bool curves = kind == PaneCurvePlot;
    int others = 0;
    for (int k : paneKinds)
        if (k != kind) ++others;
    const int stations = static_cast<int>(project.profile.lineStations.size());
    // At most three panes, less one for each pane of another kind, and no more than the line has
    // stations. Example: one model section beside model charts on a 10-station line gives 2.
    const int max = std::min({3 - others, 3, stations});
    if (max < 1) return;
    const int count = curves ? display_.curvePlotCount : display_.modelChartCount;
    const QString caption = qs(MessageText(24) + paneKindNames[static_cast<size_t>(kind)] + MessageText(91));
    const QString prompt = qs(MessageText(26) + std::to_string(max));
    int value = count;
    for (;;) {
        // Each retry offers the current count again; only cancel or a whole value in 1..max ends
        // the loop.
        QString answer = QString::number(count);
        if (!modal().inputQuery(this, caption, prompt, answer)) {
            value = count;  // cancel: the default, which ends the question
            break;
        }
        double v = 0;
        // A fractional entry is rounded, "2.4" giving 2; the 1e9 bound keeps the cast to int
        // defined.
        if (TryParseNumber(answer.trimmed().toStdString(), v) && std::isfinite(v) && std::fabs(v) < 1e9) {
            value = static_cast<int>(std::nearbyint(v));
            if (value >= 1 && value <= max) break;
        }
    }
    // An unchanged count, cancel included, touches nothing.
    if (value == count) return;
    int shown = 0;
    // In pane order, the first value panes of that kind are shown and the rest hidden.
    for (size_t j = 0; j < paneKinds.size(); ++j) {
        if (paneKinds[j] != kind) continue;
        paneVisible[j] = shown < value;
        ++shown;
    }
    ApplyPaneVisibility();
    if (curves) {
        SetCurvePlotCount(project, display_, value);
        // The first registered plot or chart brings the linked ones in line with the new count.
        if (viewRegistry().curvePlots[0]) viewRegistry().curvePlots[0]->SyncLinkedPlots();
    } else {
        SetModelChartCount(project, display_, value);
        if (viewRegistry().modelCharts[0]) viewRegistry().modelCharts[0]->SyncLinkedCharts();
    }
}

// The window stays alive and is only minimized, so its panes and settings survive.
void TThreeWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    showMinimized();
}

// The caption arrows go to the neighbours along the line, as the arrow keys do; at either end
// nothing.
void TThreeWindow::NextClick() {
    const int s = NextStationAlongLine(project.profile.lineStations, project.currentStation);
    // A negative result means the end of the line, and nothing moves.
    if (s >= 0) GotoStation(project, display_, s, false);
}

void TThreeWindow::PreviousClick() {
    const int s = PreviousStationAlongLine(project.profile.lineStations, project.currentStation);
    if (s >= 0) GotoStation(project, display_, s, false);
}

}  // namespace quor
