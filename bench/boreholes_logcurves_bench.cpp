// Log curve import: a LAS file of 20 000 rows and 6 columns loaded into the column window's grid
// (aim: 0.5 s at most) and into the bare table, the curves built from it (aim: 50 ms at most),
// and their norming.
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "core/geology/logcurves.h"
#include "ui/grid/stringgrid.h"
#include "views/boreholes/logimportdialog.h"

namespace {

constexpr int Rows = 20000;

// The LAS file: a header, then depth and five curves, every 97th value NULL.
std::string lasFile() {
    static const std::string path = QDir::temp().filePath(QStringLiteral("logcurves_bench_%1.las")
                                                              .arg(QCoreApplication::applicationPid()))
                                        .toStdString();
    static bool written = false;
    if (!written) {
        std::ofstream f(path, std::ios::binary);
        f << "~Version information\r\n VERS.   2.0 : CWLS LOG ASCII STANDARD\r\n"
             " NULL.   -999.2500: NULL VALUE\r\n~Curve information\r\n DEPT.M : depth\r\n"
             " RES .OHMM : resistivity\r\n GR .API : gamma\r\n SP .MV : potential\r\n"
             " CAL .MM : caliper\r\n DEN .G/C3 : density\r\n~A  DEPT  RES  GR  SP  CAL  DEN\r\n";
        char line[160];
        for (int r = 0; r < Rows; ++r) {
            const double depth = 100.0 + 0.1 * r;
            const bool null = r % 97 == 0;
            std::snprintf(line, sizeof line, " %.2f  %.4f  %.3f  %.3f  %.2f  %.4f\r\n", depth,
                          null ? -999.25 : 10.0 + (r % 500) * 0.37, 40.0 + (r % 321) * 0.11, -20.0 - (r % 77) * 0.5,
                          216.0 + (r % 13), 2.1 + (r % 50) * 0.01);
            f << line;
        }
        written = true;
    }
    return path;
}

void BM_LasFileIntoGrid(benchmark::State& state) {
    const QString path = QString::fromStdString(lasFile());
    for (auto _ : state) {
        quor::Texpdfrmlog form;
        if (!form.LoadFile(path)) state.SkipWithError("LAS file not read");
        form.AdvStringGrid1->fitColumns();  // the column widths the grid measures when shown
        benchmark::DoNotOptimize(form.AdvStringGrid1->rowCount());
    }
}
BENCHMARK(BM_LasFileIntoGrid)->Unit(benchmark::kMillisecond);

// The same without the grid: the file read into the column table.
void BM_LasFileIntoTable(benchmark::State& state) {
    const std::string path = lasFile();
    for (auto _ : state) {
        quor::LogImportTable table;
        if (!table.LoadFile(path)) state.SkipWithError("LAS file not read");
        benchmark::DoNotOptimize(table.rows.data());
    }
}
BENCHMARK(BM_LasFileIntoTable)->Unit(benchmark::kMillisecond);

void BM_BuildColumns(benchmark::State& state) {
    quor::LogImportTable table;
    table.LoadFile(lasFile());
    table.SetColumnType(1, "Z");
    table.SetColumnType(2, "par1");
    table.SetColumnUnit(2, "log");
    table.SetColumnType(3, "par2");
    table.SetColumnType(5, "par3");
    const double null = quor::ReadLasNull(lasFile());
    for (auto _ : state) {
        table.BuildColumns(null, -1);
        benchmark::DoNotOptimize(table.curves.data());
    }
    size_t points = 0;
    for (const auto& curve : table.curves) points += curve.size();
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_BuildColumns)->Unit(benchmark::kMillisecond);

// Norming the three curves of that import (robust means of 20 000 values each).
void BM_NormalizeImportedCurves(benchmark::State& state) {
    quor::LogImportTable table;
    table.LoadFile(lasFile());
    table.SetColumnType(1, "Z");
    table.SetColumnType(2, "par1");
    table.SetColumnUnit(2, "log");
    table.SetColumnType(3, "par2");
    table.SetColumnType(5, "par3");
    table.BuildColumns(quor::ReadLasNull(lasFile()), -1);
    quor::arcar list(table.curves.size());
    for (size_t c = 0; c < list.size(); ++c) {
        list[c].curve = table.curves[c];
        list[c].logScale = table.logFlags[static_cast<size_t>(table.parameterOfCurve[c])] == 1;
    }
    for (auto _ : state) {
        quor::NormalizeCurves(list);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_NormalizeImportedCurves)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::remove(lasFile().c_str());
    return 0;
}
