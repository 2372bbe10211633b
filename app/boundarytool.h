// The boundary lines tool of the main window: the tool strip (abcToolWindow3) with its five
// buttons, the chart series that show the boundary lines of the core (core/project/
// boundarylines.h) on the model section carrying them, ".bnd" files, and the mouse presses of
// the model sections while a boundary is drawn (ui/viewkit/boundarydrawing.h).
//
// The core's lines are the data; each series shows one line and is owned here, attached to the
// carrying section's chart without being owned by it.
#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

#include "core/project/boundarylines.h"
#include "ui/chart/chart.h"
#include "ui/viewkit/boundarydrawing.h"

class QToolButton;
class QWidget;

namespace quor {

class ChartSeries;
class TMainForm;

class BoundaryTool : public QObject, public BoundaryDrawing {
    Q_OBJECT
public:
    explicit BoundaryTool(TMainForm& form);
    ~BoundaryTool() override;

    QWidget* strip() const { return strip_; }
    // The buttons top to bottom: abcToolbarButton6, 7, 12, 13, 14.
    QToolButton* stripButton(int i) const { return buttons_[static_cast<size_t>(i)]; }

    // ---- commands ----
    // Shows the strip; the first time at the top left of the profile area (clear of the menu bar
    // and the toolbar), later where the user moved it.
    void Setboundaries1Click();
    void abcToolbarButton6Click();    // the mode on / off
    void abcToolbarButton7Click();    // "Add new boundary": the adding state on / off
    void abcToolbarButton12Click();   // deletes every boundary
    void abcToolbarButton13Click();   // saves the boundaries to a ".bnd" file
    void abcToolbarButton14Click();   // loads them from a file, replacing the present ones
    // Puts the boundaries and the working line on the carrying section (mode on only).
    void ChangeBModelmode();
    // Before a layout is rebuilt: no boundaries, no carrying section, a new working line.
    void Reset();

    bool adding() const;
    Chart* boundarySection() const { return section_; }
    // The series of boundary i (in the order of the core's list).
    ChartSeries* boundarySeries(size_t i) const { return i < series_.size() ? series_[i].get() : nullptr; }
    size_t seriesCount() const { return series_.size(); }
    ChartSeries* boundaryWorkingSeries() const { return working_.get(); }

    // ---- BoundaryDrawing ----
    bool drawing() const override;
    void sectionPress(Chart* section, double x, double z, bool rightButton) override;
    void sectionMove(Chart* section, double x, double z) override;

private:
    void buildStrip();
    // A series for a line: its look text applied over the default look, its points.
    std::unique_ptr<ChartSeries> makeSeries(const BoundaryLine& line) const;
    void freeAll();
    void attach(ChartSeries* s);
    void showPoints(size_t i);
    // Takes the look of every series back into the core's list (the chart editors may change it).
    void storeLooks();

    TMainForm& form_;
    QWidget* strip_ = nullptr;
    std::array<QToolButton*, 5> buttons_{};
    QPointer<Chart> section_;
    bool adding_ = false;  // "Add new boundary" is down
    bool placed_ = false;  // the strip was given its first place
    std::vector<std::unique_ptr<ChartSeries>> series_;
    std::unique_ptr<ChartSeries> working_;
};

// Creates the tool of the main window and connects "Set boundaries" and the layout's reset.
BoundaryTool* InstallBoundaryTool(TMainForm& form);
// The main window's tool (null before InstallBoundaryTool).
BoundaryTool* boundaryToolOf(const TMainForm& form);

}  // namespace quor
