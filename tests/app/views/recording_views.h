// Views that record every call of the framework into one shared log ("mc1 fillmodel 0 1" ...).
#pragma once

#include <string>
#include <vector>

#include "ui/viewkit/viewinterfaces.h"

namespace quor::test {

// Calls are kept in arrival order. count and has compare by prefix: rfind(prefix, 0) == 0 is true
// only when the entry starts with prefix. So has("cp0 computed") matches "cp0 computed 0 1".
struct CallLog {
    std::vector<std::string> calls;
    void add(const std::string& s) { calls.push_back(s); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    bool has(const std::string& c) const { return count(c) > 0; }
    void clear() { calls.clear(); }
};

// Bool arguments convert to int here, so true appears in the log as "1".
inline std::string num(int v) { return std::to_string(v); }

// Logs each framework call as "<name> <verb> <arguments>". The title colour and the shown flag are
// stored in fields instead of being logged.
class RecModelChart : public ModelChartView {
public:
    // The log is held by reference, so it must outlive the view.
    RecModelChart(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    int32_t titleColor = 0;
    bool shown = true;
    void SetProfile(po&) override { log_.add(name_ + " profile"); }
    void FillModelSeries(int p, bool r) override { log_.add(name_ + " fillmodel " + num(p) + " " + num(r)); }
    void FillObserved(int k) override { log_.add(name_ + " observed " + num(k)); }
    void FillComputed(int k, bool r) override { log_.add(name_ + " computed " + num(k) + " " + num(r)); }
    void FitAxes(int a, bool) override { log_.add(name_ + " fit " + num(a)); }
    void MarkModelLayer(int p, int l) override { log_.add(name_ + " mark " + num(p) + " " + num(l)); }
    void HideLayerMarker() override { log_.add(name_ + " hidemark"); }
    void RefreshEditedLayer(int p, int m, int l) override {
        log_.add(name_ + " edited " + num(p) + " " + num(m) + " " + num(l));
    }
    void SetTitleColor(int32_t c) override { titleColor = c; }
    void SetShown(bool s) override { shown = s; }
    void SetEqualScale(bool on) override { log_.add(name_ + " equal " + num(on)); }

protected:
    // The station-change hook is logged as "show", for example "mc1 show 5".
    void stationChanged(int s) override { log_.add(name_ + " show " + num(s)); }

private:
    CallLog& log_;
    std::string name_;
};

// Follows the same log format as RecModelChart; its station-change hook also logs the flag, as in
// "cp0 show 5 1".
class RecCurvePlot : public CurvePlotView {
public:
    RecCurvePlot(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    int32_t titleColor = 0;
    bool shown = true;
    void SetProfile(po&) override { log_.add(name_ + " profile"); }
    void FillObserved(int k) override { log_.add(name_ + " observed " + num(k)); }
    void FillComputed(int k, bool r) override { log_.add(name_ + " computed " + num(k) + " " + num(r)); }
    void UpdateAxes(int a, bool) override { log_.add(name_ + " axes " + num(a)); }
    void UndoZoom() override { log_.add(name_ + " unzoom"); }
    void SetTitleColor(int32_t c) override { titleColor = c; }
    void SetShown(bool s) override { shown = s; }
    void SetEqualScale(bool on) override { log_.add(name_ + " equal " + num(on)); }

protected:
    void stationChanged(int s, bool f) override { log_.add(name_ + " show " + num(s) + " " + num(f)); }

private:
    CallLog& log_;
    std::string name_;
};

class RecProfileChart : public ProfileChartView {
public:
    RecProfileChart(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    void SetProfile(po&) override { log_.add(name_ + " profile"); }
    void BuildSeries() override { log_.add(name_ + " build"); }
    void SetCurrentStation(int s) override { log_.add(name_ + " current " + num(s)); }
    void UpdateStation(int s) override { log_.add(name_ + " update " + num(s)); }

private:
    CallLog& log_;
    std::string name_;
};

// FindJoinedPseudoSection returns joinedSlot, which stays -1 until a test sets it.
class RecModelSection : public ModelSectionView {
public:
    RecModelSection(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    int joinedSlot = -1;
    void SetProfile(po&) override { log_.add(name_ + " profile"); }
    void SetCurrentStation(int s) override { log_.add(name_ + " current " + num(s)); }
    void HighlightStation(int s, int32_t c) override { log_.add(name_ + " highlight " + num(s) + " " + num(c)); }
    void PaintColumn(int s) override { log_.add(name_ + " column " + num(s)); }
    void RefreshEditedLayer(int s, int m, int l) override {
        log_.add(name_ + " edited " + num(s) + " " + num(m) + " " + num(l));
    }
    int FindJoinedPseudoSection() override { return joinedSlot; }
    void LoadSettings() override { log_.add(name_ + " load"); }

private:
    CallLog& log_;
    std::string name_;
};

// Points are stored in points rather than logged; the other calls are logged.
class RecPseudoSection : public PseudoSectionView {
public:
    RecPseudoSection(CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    struct Point {
        bool first;
        double x, y, value;
        bool flag;
    };
    std::vector<Point> points;  // points[0] stands for the unused point 0
    bool shown = false;
    // Once pointCount exceeds 4500 further points are dropped. Otherwise points is resized to
    // pointCount, so the new point lands at that index. For example, with pointCount 1 and points
    // empty, a blank point 0 is made, the new point goes to index 1, and pointCount becomes 2. A
    // point's flag starts equal to first.
    void AddPoint(bool first, double x, double y, double v) override {
        if (pointCount > 4500) return;
        points.resize(static_cast<size_t>(pointCount));
        points.push_back({first, x, y, v, first});
        ++pointCount;
    }
    // An index outside points is ignored.
    void SetPointFlag(int i, bool f) override {
        if (i >= 0 && static_cast<size_t>(i) < points.size()) points[static_cast<size_t>(i)].flag = f;
    }
    void Retriangulate(bool adj) override { log_.add(name_ + " triangulate " + num(adj)); }
    void UpdateLevels() override { log_.add(name_ + " levels"); }
    void RenderContours() override { log_.add(name_ + " contours"); }
    void Redraw() override { log_.add(name_ + " redraw"); }
    void RefreshImage() override { log_.add(name_ + " image"); }
    void UpdateStationMarkers(int s) override { log_.add(name_ + " markers " + num(s)); }
    void LoadSettings(const std::string& n) override { log_.add(name_ + " load " + n); }
    void SetShown(bool s) override { shown = s; }

private:
    CallLog& log_;
    std::string name_;
};

class RecGrid : public LayerGridView {
public:
    explicit RecGrid(CallLog& log) : log_(log) {}
    void SetProfile(po&) override { log_.add("grid profile"); }
    // The station is kept in station as well as logged, under the fixed "grid" prefix.
    void SetStation(int s) override {
        station = s;
        log_.add("grid station " + num(s));
    }
    void RefreshTable() override { log_.add("grid refresh"); }
    void RefreshEditedLayer(int p, int m, int l) override {
        log_.add("grid edited " + num(p) + " " + num(m) + " " + num(l));
    }

private:
    CallLog& log_;
};

// The table has no log; it only stores and returns its caption.
class RecTable : public ModelTableWindowView {
public:
    std::string caption;
    void SetCaption(const std::string& c) override { caption = c; }
    std::string Caption() const override { return caption; }
};

class RecMtPlot : public MtPlotView {
public:
    explicit RecMtPlot(CallLog& log) : log_(log) {}
    // Logs the station's name, for example "mt P0".
    void DrawMtPlot(StationData& st) override { log_.add("mt " + st.name); }

private:
    CallLog& log_;
};

}  // namespace quor::test
