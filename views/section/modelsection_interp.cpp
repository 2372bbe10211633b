// Models along the line filled in by interpolation: between two stations chosen in the
// interpolation dialog, or over every station whose misfit exceeds a threshold. Each station
// is recorded for undo before its model is replaced, then recomputed and shown again.
#include <algorithm>
#include <limits>
#include <vector>

#include <QSpinBox>

#include "core/numerics/numtext.h"
#include "core/project/lineinterp.h"
#include "ui/modal.h"
#include "ui/viewkit/editroute.h"
#include "views/section/interpdialog.h"
#include "views/section/modelsection.h"

namespace quor {

int TModelSection::placeAlongLine(int station) const {
    if (station >= 0 && static_cast<size_t>(station) < lineRank.size() && lineRank.size() == profile.lineStations.size())
        return lineRank[static_cast<size_t>(station)];
    return station;
}

void TModelSection::InterpolateModels(int a, int b) {
    auto& line = profile.lineStations;
    const int n = static_cast<int>(line.size());
    if (a < 0 || b >= n || b - a < 2) return;
    const size_t first = static_cast<size_t>(StationAlongLine(static_cast<size_t>(a)));
    const size_t last = static_cast<size_t>(StationAlongLine(static_cast<size_t>(b)));
    for (int k = a + 1; k < b; ++k) {
        const int i = StationAlongLine(static_cast<size_t>(k));
        editRoute().recordStationUndo(i);
        InterpolateStationModel(line[static_cast<size_t>(i)], line[first], line[last]);
        editRoute().updateStationViews(i, StationViewUpdate{});
    }
    ResizeImage();
}

void TModelSection::InterpDialogChange() { HighlightStation(0, 0); }

void TModelSection::ModelInterpolation() {
    const int n = static_cast<int>(profile.lineStations.size());
    if (n == 0) return;
    Tinterpfrm dialog(this);
    interpfrm() = &dialog;
    // The stations are numbered along the line.
    const int current = placeAlongLine(std::clamp(currentStation, 0, n - 1)) + 1;
    for (QSpinBox* spin : {dialog.SpinEdit1, dialog.SpinEdit2}) {
        spin->setRange(1, n);
        spin->setValue(current);
    }
    interpolationMarks = [&dialog](int& first, int& second) {
        first = dialog.SpinEdit1->value();
        second = dialog.SpinEdit2->value();
        return true;
    };
    dialog.OnStationsChange = [this] { InterpDialogChange(); };
    const int result = modal().execDialog(&dialog);
    interpolationMarks = nullptr;
    interpfrm() = nullptr;
    if (result == QDialog::Accepted) {
        const int p = dialog.SpinEdit1->value(), q = dialog.SpinEdit2->value();
        InterpolateModels(std::min(p, q) - 1, std::max(p, q) - 1);
    }
    HighlightStation(currentStation, 0);
}

void TModelSection::BadDataInterpolation() {
    const auto& line = profile.lineStations;
    // The misfits along the line: the runs of bad stations are runs along it.
    std::vector<double> misfits;
    double largest = 0.0;
    for (size_t k = 0; k < line.size(); ++k) {
        const StationData& st = line[static_cast<size_t>(StationAlongLine(k))];
        misfits.push_back(st.misfit);
        if (st.misfit > largest) largest = st.misfit;
    }
    QString answer = QString::fromStdString(FloatToTextDigits(0, true, largest));
    if (!modal().inputQuery(this, QStringLiteral("Set error RMS threshold for model interpolation"), QString(), answer))
        return;
    const double low = -std::numeric_limits<double>::max();
    const double high = largest > 0.0 ? largest : std::numeric_limits<double>::max();
    const double threshold = TextToFloatChecked(answer.trimmed().toStdString(), true, low, high);
    if (threshold == NoValueMarker) return;
    // A run of bad stations between two good ones is interpolated once.
    for (const auto& [before, after] : BadStationRuns(misfits, threshold)) InterpolateModels(before, after);
}

}  // namespace quor
