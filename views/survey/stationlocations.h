// The "Stations locations" table: names and coordinates of the plan's stations, typed, pasted,
// filled in equal steps, imported by name from a text file, converted from longitude and
// latitude, or a local grid moved onto UTM through one known point.
#pragma once

#include <QDialog>

#include "core/project/linegeometry.h"

class QCheckBox;
class QLabel;
class QToolButton;

namespace quor {

class StringGrid;

class Tcrdfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tcrdfrm(QWidget* parent = nullptr);

    // The positions edited: the plan's own station array (one array shared by reference, not a
    // copy), so every edit in the table changes the plan's stations at once. Coordinates are
    // held in the table's units (the plan's, times the left-axis label factor) while it is open.
    ar3* positions = nullptr;
    // Fills the grid from the positions (coordinates written with the given extra digits).
    void FillGrid(int digits = 2);

    StringGrid* AdvStringGrid1;
    // One line above the table that says why it opened by itself; hidden when it was asked for.
    QLabel* ReasonLabel;
    QCheckBox* CheckBox1;       // "to km"
    QToolButton* SpeedButton1;  // import
    QToolButton* SpeedButton2;  // "UTM"
    QToolButton* SpeedButton3;  // "LL->XY"

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // Imports a coordinates text file; false (with a message) when it cannot be read.
    bool ImportCoordinates(const QString& fileName);
    // Right click on a data cell of X or Y: equal steps below it.
    void SetIncrement(int col, int row);

private:
    p3* position(int row) const;
    void takeXYFromCells(int row);
    bool duplicated(int row) const;
    // Per station, whether another one stands at its X and Y: worked out once for all rows (a
    // sort) after the positions change, not for each cell drawn or measured.
    mutable std::vector<char> sharedPlace_;
    mutable bool sharedPlaceStale_ = true;
};

// Index of the first entry of list whose X and Y both differ from (x, y) by less than 1e-7;
// else (name, x, y, z) is appended and its index returned.
int AddDistinctPosition(const std::string& name, ar3& list, double x, double y, double z);
// The line the table shows when it opens by itself: the first station found at the place of one
// before it (AddDistinctPosition, as the check that opens the table; two stations without X and Y
// share the no-value place) and that one, and that a station whose tick is cleared is left out of
// the project. Empty when no two stations share a place.
QString SharedPlaceReason(const ar3& stations);
// Shows the table over the plan's stations when forced or when two stations share a position
// (and only with at least two stations); coordinates are shown times factor and stored back
// divided by it (unedited values come back exactly). Not forced, it says why it opened
// (SharedPlaceReason). True when the table was shown.
bool EditStationLocations(SurveyPlan& plan, bool force, double factor, QWidget* parent = nullptr);

}  // namespace quor
