/*
 * Builds the pane of a kind through the factory registered for it and checks what comes back; when
 * no factory is registered or its result is unusable, a stub of that kind is built instead. Each
 * stub is a StubWidget showing the kind's name, combined with one of the view interfaces whose
 * methods do nothing, so the window can drive it like any other view. The model table content
 * follows the same pattern, with an empty widget and no grid as its stub. Each stub is created
 * with the host or window as its Qt parent.
 */
#include "ui/viewkit/panes.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace quor {

namespace {

// Indexed by pane kind, so the order must follow the PaneKind values: entry 0 is the
// pseudo-section, entry 4 the profile chart.
const char* const stubNames[PaneKindCount] = {"Pseudo-section", "Model-section", "MultiCurves plot",
                                              "ModelCurves plot", "ProfilePlot"};

// A plain widget with the pane kind's name; its view interface does nothing.
class StubWidget : public QWidget {
public:
    // The object name carries the kind's number, e.g. kind 3 gives "StubPane3"; the label and the
    // layout are children of the stub and go with it.
    StubWidget(QWidget* host, int kind) : QWidget(host) {
        setObjectName(QString("StubPane%1").arg(kind));
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QString::fromLatin1(stubNames[kind]), this);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        setAutoFillBackground(true);
    }
};

// Each stub class uses StubWidget for the widget side and takes paneKind from its interface, so a
// stub always reports the kind it was built for.
class StubModelChart : public StubWidget, public ModelChartView {
public:
    explicit StubModelChart(QWidget* host) : StubWidget(host, PaneModelChart) {}
    void SetProfile(po&) override {}
    void FillModelSeries(int, bool) override {}
    void FillObserved(int) override {}
    void FillComputed(int, bool) override {}
    void FitAxes(int, bool) override {}
    void MarkModelLayer(int, int) override {}
    void HideLayerMarker() override {}
    void RefreshEditedLayer(int, int, int) override {}
    void SetTitleColor(int32_t) override {}

protected:
    void stationChanged(int) override {}
};

class StubCurvePlot : public StubWidget, public CurvePlotView {
public:
    explicit StubCurvePlot(QWidget* host) : StubWidget(host, PaneCurvePlot) {}
    void SetProfile(po&) override {}
    void FillObserved(int) override {}
    void FillComputed(int, bool) override {}
    void UpdateAxes(int, bool) override {}
    void UndoZoom() override {}
    void SetTitleColor(int32_t) override {}

protected:
    void stationChanged(int, bool) override {}
};

class StubProfileChart : public StubWidget, public ProfileChartView {
public:
    explicit StubProfileChart(QWidget* host) : StubWidget(host, PaneProfileChart) {}
    void SetProfile(po&) override {}
    void BuildSeries() override {}
    void SetCurrentStation(int) override {}
    void UpdateStation(int) override {}
};

class StubModelSection : public StubWidget, public ModelSectionView {
public:
    explicit StubModelSection(QWidget* host) : StubWidget(host, PaneModelSection) {}
    void SetProfile(po&) override {}
    void SetCurrentStation(int) override {}
    void HighlightStation(int, int32_t) override {}
    void PaintColumn(int) override {}
    void RefreshEditedLayer(int, int, int) override {}
    int FindJoinedPseudoSection() override { return -1; }
    void LoadSettings() override {}
};

class StubPseudoSection : public StubWidget, public PseudoSectionView {
public:
    explicit StubPseudoSection(QWidget* host) : StubWidget(host, PanePseudoSection) {}
    // Only the count moves: starting at 1, it grows to at most 4501 and then stays, following the
    // interface rule that points beyond the capacity are ignored.
    void AddPoint(bool, double, double, double) override {
        if (pointCount <= 4500) ++pointCount;
    }
    void SetPointFlag(int, bool) override {}
    void Retriangulate(bool) override {}
    void UpdateLevels() override {}
    void RenderContours() override {}
    void Redraw() override {}
    void RefreshImage() override {}
    void UpdateStationMarkers(int) override {}
    void LoadSettings(const std::string&) override {}
};

// The same object goes into both fields, through its QWidget base and its view interface.
template <class T>
PaneObject make(QWidget* host) {
    auto* p = new T(host);
    return PaneObject{p, p};
}

}  // namespace

// Out-of-range kinds give an empty PaneObject. A registered pane is accepted only with both
// pointers set and a view reporting the requested kind; anything else is discarded and the stub is
// used.
PaneObject CreatePane(int kind, QWidget* host, DisplayState& display) {
    if (kind < 0 || kind >= PaneKindCount) return {};
    if (const auto& factory = paneFactories()[static_cast<size_t>(kind)]) {
        PaneObject pane = factory(host, display);
        // A pane of another family would be addressed through the wrong interface.
        if (pane.widget != nullptr && pane.view != nullptr && pane.view->paneKind() == kind) return pane;
        // A rejected widget is deleted here (a null one costs nothing), before the stub takes its
        // place.
        delete pane.widget;
    }
    switch (kind) {
        case PanePseudoSection: return make<StubPseudoSection>(host);
        case PaneModelSection: return make<StubModelSection>(host);
        case PaneCurvePlot: return make<StubCurvePlot>(host);
        case PaneModelChart: return make<StubModelChart>(host);
        // Only kind 4, the profile chart, reaches the default case: every other valid kind has its
        // own case.
        default: return make<StubProfileChart>(host);
    }
}

// A factory result is kept when it has a widget, even with a null grid; the stub is an empty
// widget named "ModelTableStub" with no grid.
ModelTableContent CreateModelTableContent(QWidget* window) {
    if (const auto& factory = modelTableFactory()) {
        ModelTableContent content = factory(window);
        if (content.widget != nullptr) return content;
    }
    auto* w = new QWidget(window);
    w->setObjectName("ModelTableStub");
    return ModelTableContent{w, nullptr};
}

}  // namespace quor
