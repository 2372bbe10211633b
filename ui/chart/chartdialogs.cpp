/*
 * Keeps one replaceable dialog runner; RunChartDialog calls it when set, otherwise the program's
 * modal seam.
 */
#include "ui/chart/chartdialogs.h"

#include <QDialog>
#include <QFont>

#include "ui/chart/lookmap.h"
#include "ui/modal.h"

namespace quor {

namespace {
std::function<int(QDialog&)>& runner() {
    static std::function<int(QDialog&)> r;
    return r;
}
}  // namespace

int RunChartDialog(QDialog& dialog) {
    // An empty std::function tests false, so passing nullptr restores the default path.
    if (runner()) return runner()(dialog);
    return modal().execDialog(&dialog);
}

void SetChartDialogRunner(std::function<int(QDialog&)> r) { runner() = std::move(r); }

}  // namespace quor
