#include "app/views/layout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

#include "app/mainform.h"
#include "app/views/modelcommands.h"
#include "app/views/panearrange.h"
#include "ui/chart/chart.h"
#include "ui/viewkit/panes.h"
#include "app/views/viewrefresh.h"
#include "core/project/project.h"
#include "core/settings/host.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"

namespace quor {

std::vector<TThreeWindow*> plotWindows;
TTableWindow* tableForm = nullptr;

namespace {

QPointer<QMdiArea> area;

// The style the windows of plotWindows were built for; -1 while there are none. A project file
// sets ProgramStyle to its own style before its layout is built, so the windows on screen may
// belong to another style than ProgramStyle names.
int32_t builtStyle = -1;

void letEventsRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

int windowState(const QMdiSubWindow* w) {
    if (w->isMinimized()) return 1;
    if (w->isMaximized()) return 2;
    return 0;
}

bool isNormal(const QMdiSubWindow* w) { return !w->isMinimized() && !w->isMaximized(); }

// The bounds a window has in normal state, kept while it is minimised or maximised. The MDI
// window keeps them to itself, and making it normal to read them is no way: a window made
// normal while another is maximised is maximised in its place.
constexpr char normalBoundsProperty[] = "normalBounds";

// The state that counts is the one the window last announced (its state change events): a
// maximised window that the MDI area moves or resizes (its scroll bars coming or going, the area
// scrolling) loses its maximised state for the time of the move or resize, and gets it back only
// once the window has handled the event: read during the event, the area it fills became its
// normal bounds.
class NormalBoundsKeeper : public QObject {
public:
    explicit NormalBoundsKeeper(QMdiSubWindow* w) : QObject(w), window_(w), state_(w->windowState()) {
        w->setProperty(normalBoundsProperty, w->geometry());
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return QObject::eventFilter(watched, event);
        // A change of state sets the new state before the window takes its new geometry.
        const QEvent::Type t = event->type();
        if (t == QEvent::WindowStateChange) state_ = window_->windowState();
        const bool normal = !(state_ & (Qt::WindowMinimized | Qt::WindowMaximized));
        if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show) && normal && isNormal(window_))
            window_->setProperty(normalBoundsProperty, window_->geometry());
        return QObject::eventFilter(watched, event);
    }

private:
    QMdiSubWindow* window_;
    Qt::WindowStates state_;
};

QRect normalBounds(const QMdiSubWindow* w) {
    const QVariant kept = w->property(normalBoundsProperty);
    return isNormal(w) || !kept.isValid() ? w->geometry() : kept.toRect();
}

// The table window first, then the profile windows in their order.
std::vector<QMdiSubWindow*> layoutWindows() {
    std::vector<QMdiSubWindow*> windows;
    if (tableForm != nullptr) windows.push_back(tableForm);
    windows.insert(windows.end(), plotWindows.begin(), plotWindows.end());
    return windows;
}

// Every window of the layout in normal state, each at its own normal bounds: the maximised
// first, so that none is made normal while another is still maximised.
void makeWindowsNormal(const std::vector<QMdiSubWindow*>& windows) {
    for (QMdiSubWindow* w : windows)
        if (w->isMaximized()) w->showNormal();
    for (QMdiSubWindow* w : windows)
        if (w->isMinimized()) w->showNormal();
}

// States (0 normal, 1 minimised, 2 maximised) given to windows that are all normal: the
// minimised first, the maximised last, which the MDI area would otherwise make normal again
// (it keeps one window maximised, the active one). Where nothing is maximised, the model table
// stands in front of the profile windows it overlaps.
void applyWindowStates(const std::vector<QMdiSubWindow*>& windows, const std::vector<int>& states) {
    for (size_t i = 0; i < windows.size(); ++i)
        if (states[i] == 1) windows[i]->showMinimized();
    bool maximised = false;
    for (size_t i = 0; i < windows.size(); ++i)
        if (states[i] == 2) {
            windows[i]->showMaximized();
            maximised = true;
        }
    if (!maximised && tableForm != nullptr && isNormal(tableForm)) tableForm->raise();
}

void releaseLayout() {
    viewRegistry().clearLayout();
    letEventsRun();
    // Last to first; the old views save their looks before the new ones read them.
    while (!plotWindows.empty()) {
        TThreeWindow* w = plotWindows.back();
        plotWindows.pop_back();
        delete w;
    }
    letEventsRun();
    delete tableForm;
    tableForm = nullptr;
    letEventsRun();
}

void addWindow(QMdiSubWindow* w) {
    new NormalBoundsKeeper(w);
    if (area) area->addSubWindow(w);
    w->show();
}

// A pane count stored for a chart window; -1 when none (or one outside 1..3) was stored.
int restoredCount(const TThreeWindow* w) { return w->visibleCount >= 1 && w->visibleCount <= 3 ? w->visibleCount : -1; }

// Where the windows of a layout built without a stored placement were tiled; empty once the
// MDI area has changed size since (or when the layout was restored). A window manager
// maximises the main window only after it was shown, often after the first layout was
// tiled over the smaller initial area: the first change of the area tiles that layout again,
// unless a window was moved, resized, minimised or maximised in between.
std::vector<QRect> firstTiledPlaces;

std::vector<QRect> layoutPlaces() {
    std::vector<QRect> places;
    for (const TThreeWindow* w : plotWindows) places.push_back(w->geometry());
    if (tableForm != nullptr) places.push_back(tableForm->geometry());
    return places;
}

class FirstAreaResize : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && !firstTiledPlaces.empty()) {
            const bool untouched = layoutPlaces() == firstTiledPlaces;
            firstTiledPlaces.clear();
            if (untouched) TileWindows(WindowTileMode);
        }
        return QObject::eventFilter(watched, event);
    }
};

// The views of a layout just built hold the current line, but a long line takes them a while to
// draw: their replots are queued, one event each, so that the program keeps answering
// meanwhile. Until every chart has drawn the line and that drawing has been painted, each
// chart shows nothing of what it drew before its data came (the empty axes of a chart just
// made, the previous line's), and the status bar keeps saying "Drawing views...": the texts
// of the current station come once the views that show it are on screen.
class ViewsBeingDrawn : public QObject {
public:
    using QObject::QObject;
    bool active() const { return active_; }
    // A layout is being built: the station's texts wait from now on; a drawing still awaited
    // for the layout being left is forgotten.
    void begin() {
        forget();
        active_ = true;
        Chart::beginHoldingNewCharts();
    }
    // No layout (a line without stations): nothing to wait for, and nothing to tell.
    void end() {
        forget();
        active_ = false;
        for (Chart* c : Chart::endHoldingNewCharts()) {
            c->holdPictureUntilReplot();
            c->replot(QCustomPlot::rpQueuedReplot);
        }
    }
    // A chart of the layout being built shows nothing: the replots of its laying out (its
    // data are not there yet) keep its picture held.
    void holdWhileBuilt(Chart* c) { c->holdPicture(); }
    // The views are filled: each chart shows nothing until its replot, which is queued.
    void watch(std::vector<Chart*> charts) {
        // The charts made for the layout (some may be no view of a pane) are held since their
        // birth: each is waited for as well.
        for (Chart* c : Chart::endHoldingNewCharts())
            if (std::find(charts.begin(), charts.end(), c) == charts.end()) charts.push_back(c);
        for (Chart* c : charts) {
            c->holdPictureUntilReplot();
            waiting_.push_back(c);
            connections_.push_back(connect(c, &QCustomPlot::afterReplot, this, [this, c] { drawn(c); }));
            connections_.push_back(connect(c, &QObject::destroyed, this, [this, c] { drawn(c); }));
            c->replot(QCustomPlot::rpQueuedReplot);
        }
        if (waiting_.empty()) finishAfterPaint();
    }

protected:
    void customEvent(QEvent* event) override {
        if (event->type() != paintedEvent()) return;
        active_ = false;
        ShowStationTexts(project);
    }

private:
    static QEvent::Type paintedEvent() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void forget() {
        for (const QMetaObject::Connection& c : connections_) disconnect(c);
        connections_.clear();
        waiting_.clear();
        QCoreApplication::removePostedEvents(this, paintedEvent());
    }
    void drawn(const QObject* chart) {
        const auto it = std::find(waiting_.begin(), waiting_.end(), chart);
        if (it == waiting_.end()) return;
        waiting_.erase(it);
        if (waiting_.empty()) finishAfterPaint();
    }
    // A replot asks for the paint of its chart: the window's paint event is posted at low
    // priority, and a low-priority event posted after it comes once the paint is done.
    void finishAfterPaint() {
        forget();
        QCoreApplication::postEvent(this, new QEvent(paintedEvent()), Qt::LowEventPriority);
    }

    bool active_ = false;
    std::vector<const QObject*> waiting_;
    std::vector<QMetaObject::Connection> connections_;
};

ViewsBeingDrawn& viewsBeingDrawn() {
    static QPointer<ViewsBeingDrawn> watch;
    if (!watch) watch = new ViewsBeingDrawn(QCoreApplication::instance());
    return *watch;
}

// The charts of a window's panes (a pane may hold more than one, a colour scale beside its
// section).
std::vector<Chart*> paneCharts(const TThreeWindow* w) {
    std::vector<Chart*> charts;
    for (const PaneObject& p : w->panes) {
        if (p.widget == nullptr) continue;
        if (auto* c = qobject_cast<Chart*>(p.widget)) charts.push_back(c);
        for (Chart* c : p.widget->findChildren<Chart*>()) charts.push_back(c);
    }
    return charts;
}

std::vector<Chart*> layoutCharts() {
    std::vector<Chart*> charts;
    for (const TThreeWindow* w : plotWindows)
        for (Chart* c : paneCharts(w)) charts.push_back(c);
    return charts;
}

// The kinds a style gives the views of a line of n stations, with the kind menus of its views
// (d1: the project holds data of kind 1, p1: models of parameter 1). The numbers of charts are
// set apart.
void setStyleKinds(DisplayState& display, int style, int n, bool d1, bool p1) {
    const bool many = n > 1;
    const int pseudo0 = many ? 0 : -1;
    switch (style) {
        case 0:
        case 1:
            display.pseudoSectionKinds = {pseudo0, d1 && many ? 1 : -1};
            display.modelSectionKinds = {0, p1 ? 1 : -1};
            display.profileChartKinds = style == 0 ? KindPair{-1, -1} : KindPair{pseudo0, d1 && many ? 1 : -1};
            break;
        default:
            display.pseudoSectionKinds = {pseudo0, -1};
            display.modelSectionKinds = {0, -1};
            display.profileChartKinds = {pseudo0, -1};
            break;
    }
    display.modelChartKinds = {0, p1 ? 1 : -1};
    display.modelChartCurveKinds = {0, d1 ? 1 : -1};
    display.curvePlotKinds = style == 3 ? KindPair{0, d1 ? 1 : -1} : KindPair{-1, -1};
    const bool menus = style >= 2;
    display.pseudoSectionKindMenu = {menus, menus && d1};
    display.profileChartKindMenu = {menus, menus && d1};
    display.modelSectionKindMenu = {menus, menus && p1};
}

// The windows of a style: 0 section, 1 model charts, 2 curve plots. "Standart" and "Profile"
// give the models of parameter 1 a section window of their own.
std::vector<int> styleRoles(int style, bool p1) {
    if (style <= 1) return p1 ? std::vector<int>{0, 0, 1} : std::vector<int>{0, 1};
    if (style == 2) return {0, 1};
    return {0, 1, 2};
}

// The panes of a section window of the style, their views in slot `slot` of the registry.
void buildSectionWindow(TThreeWindow* w, int style, bool many, size_t slot) {
    w->setWindowTitle(QString::fromStdString(MessageText(81)));
    std::vector<int> kinds;
    if (!many) kinds = {PaneModelSection};
    else if (style == 0) kinds = {PanePseudoSection, PaneModelSection};
    else kinds = {PanePseudoSection, PaneModelSection, PaneProfileChart};
    w->CreatePanes(w->orientation, 0, kinds, std::vector<bool>(kinds.size(), true));
    for (const PaneObject& p : w->panes) {
        if (!p.view) continue;
        switch (p.view->paneKind()) {
            case PanePseudoSection: viewRegistry().pseudoSections[slot] = static_cast<PseudoSectionView*>(p.view); break;
            case PaneModelSection: viewRegistry().modelSections[slot] = static_cast<ModelSectionView*>(p.view); break;
            case PaneProfileChart: viewRegistry().profileCharts[slot] = static_cast<ProfileChartView*>(p.view); break;
            default: break;
        }
    }
}

}  // namespace

bool LayoutViewsBeingDrawn() { return viewsBeingDrawn().active(); }

// ---- the model table window ----

TTableWindow::TTableWindow(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName("TableForm");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle("Model table");
    ModelTableContent content = CreateModelTableContent(this);
    setWidget(content.widget);
    grid_ = content.grid;
    resize(400, 250);
}

TTableWindow::~TTableWindow() {
    if (viewRegistry().tableForm == this) viewRegistry().tableForm = nullptr;
    if (grid_ != nullptr && viewRegistry().dataTable == grid_) viewRegistry().dataTable = nullptr;
    if (tableForm == this) tableForm = nullptr;
}

void TTableWindow::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

std::string TTableWindow::Caption() const { return windowTitle().toStdString(); }

void TTableWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    showMinimized();
}

// ---- layouts ----

std::function<void()>& boundaryToolReset() {
    static std::function<void()> reset;
    return reset;
}

QMdiArea* layoutArea() { return area; }

void CreateLayout(DisplayState& display, int style) {
    firstTiledPlaces.clear();
    // Building and drawing the views of a long line takes a while. Until they are on screen the
    // status bar says so (the windows are released first, which serves the paint events, so
    // the text is shown before the work); the misfit of the station shown goes with its views.
    // The texts of the current station come once the new views have been painted.
    viewsBeingDrawn().begin();
    host().setStatusText(3, "");
    host().setStatusText(5, MessageText(124));
    // The layout being left, its windows' places and its views' looks, is stored under the style
    // it was built for, even when a project file just read has named another one; style -1
    // (the settings file being reset) stores nothing.
    if (ProgramStyle >= 0 && builtStyle >= 0 && !plotWindows.empty()) ProgramStyle = builtStyle;
    SaveWindowLayout();
    if (boundaryToolReset()) boundaryToolReset()();
    releaseLayout();
    builtStyle = -1;
    ProgramStyle = style;
    const int n = static_cast<int>(project.profile.lineStations.size());
    if (n == 0) {
        viewsBeingDrawn().end();
        host().setStatusText(5, "");  // no views, and no station to tell of
        return;
    }
    builtStyle = style;

    tableForm = new TTableWindow;
    viewRegistry().tableForm = tableForm;
    viewRegistry().dataTable = tableForm->grid();
    addWindow(tableForm);

    const bool p1 = project.profile.hasParamKind[1];
    const bool many = n > 1;
    setStyleKinds(display, style, n, project.profile.hasDataKind[1], p1);
    display.modelChartCount = std::min(3, n);
    display.curvePlotCount = style == 3 ? std::min(3, n) : 0;

    const std::vector<int> roles = styleRoles(style, p1);
    for (size_t i = 0; i < roles.size(); ++i) {
        auto* w = new TThreeWindow(display);
        w->role = roles[i];
        plotWindows.push_back(w);
        addWindow(w);
    }
    LoadWindowLayout();

    int section = 0;
    for (TThreeWindow* w : plotWindows) {
        // Its charts show nothing until they have drawn the line (the windows are laid out and
        // may be painted before their data come).
        const auto holdCharts = qScopeGuard([w] {
            for (Chart* c : paneCharts(w)) viewsBeingDrawn().holdWhileBuilt(c);
        });
        const int role = w->role;
        if (role == 0) {
            buildSectionWindow(w, style, many, static_cast<size_t>(section++));
        } else {
            const bool charts = role == 1;
            w->setWindowTitle(QString::fromStdString(MessageText(charts ? 82 : 83)));
            int32_t& count = charts ? display.modelChartCount : display.curvePlotCount;
            const int chosen = restoredCount(w) != -1 ? restoredCount(w) : 3;
            if (restoredCount(w) != -1) count = std::min(chosen, n);
            std::vector<bool> visible(3);
            for (int k = 0; k < 3; ++k) visible[static_cast<size_t>(k)] = k < count;
            const int kind = charts ? PaneModelChart : PaneCurvePlot;
            w->CreatePanes(w->orientation, role, {kind, kind, kind}, visible);
            // The window keeps the number chosen for it, not the one a line of fewer stations
            // allows: a longer line shows that many again.
            w->visibleCount = chosen;
            for (size_t k = 0; k < 3 && k < w->panes.size(); ++k) {
                PaneView* v = w->panes[k].view;
                if (charts) viewRegistry().modelCharts[k] = static_cast<ModelChartView*>(v);
                else viewRegistry().curvePlots[k] = static_cast<CurvePlotView*>(v);
            }
        }
    }
    if (!LoadWindowLayout()) {
        TileWindows(WindowTileMode);
        firstTiledPlaces = layoutPlaces();
    }
    AttachViewsToProfile(project, display);
    viewsBeingDrawn().watch(layoutCharts());
}

namespace {

// Takes into kinds each entry of now that kinds lacks (-1) and does not show in its other
// entry; true when one was taken. An entry the user or the layout set stays as it is (a view
// switched to the other kind keeps it).
bool takeNewKinds(KindPair& kinds, const KindPair& now) {
    bool taken = false;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == -1 && now[i] != -1 && kinds[1 - i] != now[i]) {
            kinds[i] = now[i];
            taken = true;
        }
    return taken;
}

}  // namespace

bool ShowAddedData(po& state, DisplayState& display, int station) {
    const int n = static_cast<int>(state.profile.lineStations.size());
    if (tableForm == nullptr || plotWindows.empty() || builtStyle < 0 || builtStyle != ProgramStyle || n == 0) return false;
    const int style = builtStyle;
    const bool p1 = state.profile.hasParamKind[1];
    DisplayState now = display;
    setStyleKinds(now, style, n, state.profile.hasDataKind[1], p1);
    // A view of the first slot that showed nothing would take the first slot from the view of
    // the second: a layout without views of the first slot is not this line's (it is built
    // anew, as for a line of one station).
    for (const auto& [kinds, fresh] : {std::pair{&display.pseudoSectionKinds, &now.pseudoSectionKinds},
                                       {&display.modelSectionKinds, &now.modelSectionKinds},
                                       {&display.profileChartKinds, &now.profileChartKinds},
                                       {&display.modelChartKinds, &now.modelChartKinds},
                                       {&display.modelChartCurveKinds, &now.modelChartCurveKinds},
                                       {&display.curvePlotKinds, &now.curvePlotKinds}})
        if ((*kinds)[0] == -1 && (*fresh)[0] != -1) return false;
    // The one window an add may bring: the section window of the models of parameter 1 in
    // "Standart" and "Profile", after the first section window.
    std::vector<int> roles;
    for (const TThreeWindow* w : plotWindows) roles.push_back(w->role);
    const std::vector<int> wanted = styleRoles(style, p1);
    const bool newSectionWindow = roles != wanted;
    if (newSectionWindow && !(roles == std::vector<int>{0, 1} && wanted == std::vector<int>{0, 0, 1})) return false;

    firstTiledPlaces.clear();
    AddedDataViews added;
    added.station = station;
    // The views whose kind entry an add fills: a kind the project did not hold. Their slots are
    // the second ones (the first entries stay).
    const auto bring = [&added](KindPair& kinds, const KindPair& fresh, const PaneView* secondSlot) {
        if (takeNewKinds(kinds, fresh) && secondSlot != nullptr) added.brought.push_back(secondSlot);
    };
    ViewRegistry& views = viewRegistry();
    if (newSectionWindow) {
        // The windows are arranged as a project of both kinds is when it is opened: the style's
        // placement stored with this window among them, else tiled. Each window keeps its
        // views and their looks; the model charts keep the number they show.
        auto* w = new TThreeWindow(display);
        w->role = 0;
        w->orientation = plotWindows[0]->orientation;
        plotWindows.insert(plotWindows.begin() + 1, w);
        addWindow(w);
        buildSectionWindow(w, style, n > 1, 1);
        for (const PaneObject& p : w->panes)
            if (p.view) added.brought.push_back(p.view);
        std::vector<int> counts;
        for (const TThreeWindow* x : plotWindows) counts.push_back(x->visibleCount);
        if (!LoadWindowLayout()) TileWindows(WindowTileMode);
        for (size_t i = 0; i < plotWindows.size(); ++i) plotWindows[i]->visibleCount = counts[i];
    }
    bring(display.pseudoSectionKinds, now.pseudoSectionKinds, views.pseudoSections[1]);
    bring(display.modelSectionKinds, now.modelSectionKinds, views.modelSections[1]);
    bring(display.profileChartKinds, now.profileChartKinds, views.profileCharts[1]);
    // The charts' slots of a new kind get their axes.
    bool modelChartSlots = takeNewKinds(display.modelChartKinds, now.modelChartKinds);
    modelChartSlots = takeNewKinds(display.modelChartCurveKinds, now.modelChartCurveKinds) || modelChartSlots;
    if (modelChartSlots)
        for (ModelChartView* c : views.modelCharts)
            if (auto* chart = dynamic_cast<TModelChart*>(c)) chart->SetupAxesForKinds();
    if (takeNewKinds(display.curvePlotKinds, now.curvePlotKinds))
        for (CurvePlotView* c : views.curvePlots)
            if (auto* plot = dynamic_cast<TMultiCurvePlot*>(c)) plot->SlotKindsChanged();
    for (size_t k = 0; k < 2; ++k) {
        display.pseudoSectionKindMenu[k] = display.pseudoSectionKindMenu[k] || now.pseudoSectionKindMenu[k];
        display.profileChartKindMenu[k] = display.profileChartKindMenu[k] || now.profileChartKindMenu[k];
        display.modelSectionKindMenu[k] = display.modelSectionKindMenu[k] || now.modelSectionKindMenu[k];
    }
    AttachViewsToProfile(state, display, &added);
    return true;
}

void SaveWindowLayout() {
    if (plotWindows.empty() || ProgramStyle < 0 || builtStyle < 0) return;
    IniFile ini(SettingsFilePath());
    IniFile::Batch batch(ini);
    const std::string section = programName;
    const std::string s = "Style" + std::to_string(builtStyle);
    // Each window's own state and its normal bounds, whatever the states of the others; the
    // windows stay as they are.
    const auto writePlace = [&](const std::string& key, const char* left, const char* top, const char* width,
                                const char* height, const QMdiSubWindow* w) {
        const QRect g = normalBounds(w);
        ini.writeInteger(section, key + left, g.left());
        ini.writeInteger(section, key + top, g.top());
        ini.writeInteger(section, key + width, g.width());
        ini.writeInteger(section, key + height, g.height());
    };
    ini.writeString(section, s, "Present");
    if (tableForm != nullptr) ini.writeInteger(section, s + "WindowState", windowState(tableForm));
    ini.writeInteger(section, s + "NumbWin", static_cast<int32_t>(plotWindows.size()) - 1);
    if (tableForm != nullptr) writePlace(s, "Tableleft", "Tabletop", "Tablewidth", "Tableheight", tableForm);
    for (size_t i = 0; i < plotWindows.size(); ++i) {
        const TThreeWindow* w = plotWindows[i];
        const std::string k = s + "Window" + std::to_string(i);
        ini.writeInteger(section, k + "WindowState", windowState(w));
        writePlace(k, "left", "top", "width", "height", w);
        ini.writeInteger(section, k + "orientation", w->orientation);
        ini.writeInteger(section, k + "Number", w->visibleCount);
        ini.writeInteger(section, k + "Orientation", w->orientation);
    }
}

bool LoadWindowLayout() {
    if (plotWindows.empty() || ProgramStyle < 0) return false;
    IniFile ini(SettingsFilePath());
    const std::string section = programName;
    const std::string s = "Style" + std::to_string(ProgramStyle);
    if (ini.readString(section, s, "") != "Present") return false;
    if (ini.readInteger(section, s + "NumbWin", 0) != static_cast<int32_t>(plotWindows.size()) - 1) return false;
    // Places and sizes a window system can show; a value beyond them (a damaged file) reads as
    // the window's present one, as a missing key does.
    constexpr int32_t Farthest = 32767, Smallest = 40;
    const auto storedPlace = [&](const std::string& key, const char* left, const char* top, const char* width,
                                 const char* height, const QMdiSubWindow* w) {
        const QRect g = normalBounds(w);
        return QRect(ini.readInteger(section, key + left, g.left(), -Farthest, Farthest),
                     ini.readInteger(section, key + top, g.top(), -Farthest, Farthest),
                     ini.readInteger(section, key + width, g.width(), Smallest, Farthest),
                     ini.readInteger(section, key + height, g.height(), Smallest, Farthest));
    };
    const std::vector<QMdiSubWindow*> windows = layoutWindows();
    std::vector<QRect> places;
    std::vector<int> states;
    if (tableForm != nullptr) {
        places.push_back(storedPlace(s, "Tableleft", "Tabletop", "Tablewidth", "Tableheight", tableForm));
        states.push_back(ini.readInteger(section, s + "WindowState", windowState(tableForm), 0, 2));
    }
    for (size_t i = 0; i < plotWindows.size(); ++i) {
        const std::string k = s + "Window" + std::to_string(i);
        places.push_back(storedPlace(k, "left", "top", "width", "height", plotWindows[i]));
        states.push_back(ini.readInteger(section, k + "WindowState", windowState(plotWindows[i]), 0, 2));
    }
    // A placement in which a profile window lies wholly within another window, both shown in
    // normal state, would leave it hidden under that window: it is not used (the windows are
    // tiled instead). The model table may lie within a profile window: it stands in front.
    for (size_t inner = 0; inner < windows.size(); ++inner) {
        if (windows[inner] == tableForm || states[inner] != 0) continue;
        for (size_t outer = 0; outer < windows.size(); ++outer)
            if (outer != inner && states[outer] == 0 && places[outer].contains(places[inner])) return false;
    }
    // The stored bounds are the normal ones: every window is made normal before they are set,
    // and takes its stored state once all are placed.
    makeWindowsNormal(windows);
    for (size_t i = 0; i < windows.size(); ++i) windows[i]->setGeometry(places[i]);
    for (size_t i = 0; i < plotWindows.size(); ++i) {
        TThreeWindow* w = plotWindows[i];
        const std::string k = s + "Window" + std::to_string(i);
        w->ArrangePanes(ini.readInteger(section, k + "orientation", 0) == 1 ? 1 : 0);
        const int number = ini.readInteger(section, k + "Number", w->visibleCount);
        if (number >= 1 && number <= 3) w->visibleCount = number;
        const int orientation = ini.readInteger(section, k + "Orientation", w->orientation);
        if (orientation == 0 || orientation == 1) w->orientation = orientation;
    }
    applyWindowStates(windows, states);
    return true;
}

void TileWindows(int mode) {
    WindowTileMode = mode;
    if (plotWindows.empty()) return;
    makeWindowsNormal(layoutWindows());
    std::vector<int> roles, paneCounts;
    for (TThreeWindow* w : plotWindows) {
        roles.push_back(w->role);
        paneCounts.push_back(static_cast<int>(w->paneHosts.size()));
    }
    const QWidget* viewport = area ? area->viewport() : nullptr;
    const int cw = viewport ? viewport->width() : 0;
    const int sb = viewport ? viewport->height() : 0;
    const TileResult t = TileWindowRects(roles, paneCounts, mode, cw, sb, 0);
    if (!t.ok) return;
    for (size_t i = 0; i < plotWindows.size(); ++i) {
        plotWindows[i]->setGeometry(t.windows[i]);
        plotWindows[i]->ArrangePanes(t.arrangement[i]);
    }
    if (tableForm != nullptr) tableForm->setGeometry(t.table);
}

void InstallLayout(TMainForm* mainForm) {
    area = mainForm ? mainForm->mdiArea() : nullptr;
    if (area) area->viewport()->installEventFilter(new FirstAreaResize(area));
    LayoutCommands& c = layoutCommands();
    // The layouts fill the main window's display state and hand it to their views.
    c.createLayout = nullptr;
    if (mainForm) c.createLayout = [mainForm](int style) { CreateLayout(mainForm->displayState(), style); };
    c.tileWindows = [](int mode) { TileWindows(mode); };
    c.saveWindowLayout = [] { SaveWindowLayout(); };
    ConnectModelCommands(mainForm);
}

}  // namespace quor
