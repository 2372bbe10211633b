/*
 * Builds two grid tables from the project profile and saves them by the extension of the file
 * name. The report table stacks, for each station, a block of header rows, its observed and
 * computed data per curve, and its layer model. The model table has one row per station, with its
 * layers spread over columns shared by all stations. Both are written through RowWriter, which
 * leaves the cells of missing values empty. The menu commands check for stations, ask for a name,
 * force its extension to match the chosen filter and report a failed write.
 */
#include "app/excelexport.h"

#include <QFileInfo>

#include <algorithm>

#include "app/exportguard.h"
#include "ui/grid/gridfiles.h"
#include "ui/modal.h"
#include "core/numerics/numtext.h"
#include "core/project/lines.h"
#include "core/project/model_globals.h"
#include "core/project/project.h"
#include "core/settings/messages.h"
#include "ui/offeredname.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Element of a possibly shorter array; the marker when it is missing.
double at(const arofdoubleM& a, size_t i) { return i < a.size() ? a[i] : NoValueMarker; }

// Entry k of curve `curve` in a curve-by-spacing matrix. A missing curve or a short curve gives
// the marker, so callers can walk all spacings without bounds checks.
double value3(const ararofdoubleM& m, size_t curve, size_t k) {
    return curve < m.size() ? at(m[curve], k) : NoValueMarker;
}

// Writes the cells of one row from column 1 on, growing the table. A value that is missing
// (the marker or NaN) leaves its cell empty, as every cell without a value is in both tables.
struct RowWriter {
    GridTable& t;
    // ReportTable advances the row with ++row. ModelTable sets it directly for each station.
    int row = 1;
    void set(int col, const QString& text) { t.setCellGrow(col, row, text); }
    void num(int col, int digits, double v) {
        if (!IsMissing(v)) set(col, FormatExportNumber(digits, v));
    }
};

// Only a dot inside the file name counts, and not a leading one. For example, "/a.b/report.old"
// gives "/a.b/report.xlsx", and "/a.b/report" gives "/a.b/report.xlsx" because lastIndexOf returns
// -1.
QString changeExtension(const QString& name, const QString& ext) {
    const QFileInfo info(name);
    const QString file = info.fileName();
    const qsizetype dot = file.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(name.size() - (file.size() - dot)) : name;
    return stem + ext;
}

void exportCommand(QWidget* parent, bool report) {
    const QString caption = report ? QStringLiteral("Excel report") : QStringLiteral("Excel map");
    if (!HasStationsToExport(parent, caption, ExportScope::WholeProject)) return;
    const QString filter = QStringLiteral("Excel files|*.xlsx;*.xls|Text files|*.txt");
    // Filter index 1 ("Excel files") is offered first. Index 2 ("Text files") makes the name end
    // in ".txt", and every other index ends it in ".xlsx".
    const FileChoice choice = modal().saveFile(parent, caption, QString(), filter, 1, OfferedSaveName(filter));
    if (!choice.accepted()) return;
    // libxlsxwriter writes the Office Open workbook: ".xlsx", which still contains ".xls".
    const QString name =
        changeExtension(choice.fileName, choice.filterIndex == 2 ? QStringLiteral(".txt") : QStringLiteral(".xlsx"));
    QString error;
    const bool ok = report ? ExportReport(name, error) : ExportModelTable(name, error);
    if (!ok) modal().message(parent, QStringLiteral("Error"), error);
}

}  // namespace

QString FormatExportNumber(int digits, double value) { return qs(FloatToTextDigits(digits, true, value)); }

// The table starts at 30 by 7000 cells and grows as rows are written. The next station's block
// follows its previous model rows with no blank row between.
GridTable ReportTable(const ProfileData& profile) {
    GridTable t(30, 7000);
    RowWriter w{t};
    const auto& st = profile.stations;
    for (size_t i = 0; i < st.size(); ++i) {
        const StationData& s = st[i];
        w.set(1, QStringLiteral("Station #") + QString::number(i + 1) + QStringLiteral(" :"));
        w.set(2, qs(s.name));
        ++w.row;
        w.set(1, QStringLiteral("Distance :"));
        w.num(2, 2, s.linePos);
        ++w.row;
        w.set(1, QStringLiteral("Coordinates XYZ :"));
        w.num(2, 2, s.x);
        w.num(3, 2, s.y);
        w.num(4, 2, s.z);
        ++w.row;
        w.set(1, QStringLiteral("err%"));
        w.num(2, 0, s.misfit);
        ++w.row;
        w.set(1, QStringLiteral("#"));
        w.set(2, qs(spacingColumnTitle));
        for (int k = 0; k < 2; ++k) {
            // For data kind k, the observed value goes in column 3+2k and the computed one in
            // 4+2k, so kind 1 uses columns 5 and 6.
            w.set(3 + 2 * k, qs(dataNames[k]) + QStringLiteral("_o"));
            w.set(4 + 2 * k, qs(dataNames[k]) + QStringLiteral("_c"));
        }
        if (profile.hasMn) w.set(7, QStringLiteral("mn"));
        ++w.row;
        // The number of curves is taken from the first kind's observed matrix.
        const size_t curves = s.observed[0].size();
        for (size_t c = 0; c < curves; ++c) {
            int number = 1;
            for (size_t k = 0; k < profile.sp.size(); ++k) {
                const double o0 = value3(s.observed[0], c, k);
                const double o1 = value3(s.observed[1], c, k);
                // A spacing with neither kind observed gets no row, and numbering counts only
                // written rows. Spacings 1 to 4 with the second missing are numbered 1, 2, 3.
                if (IsMissing(o0) && IsMissing(o1)) continue;
                w.set(1, QString::number(number++));
                w.num(2, 3, profile.sp[k]);
                for (int kind = 0; kind < 2; ++kind) {
                    const double o = kind == 0 ? o0 : o1;
                    // A kind missing at this spacing leaves both its observed and computed cells
                    // empty.
                    if (IsMissing(o)) continue;
                    w.num(3 + 2 * kind, 3, o);
                    w.num(4 + 2 * kind, 3, value3(s.computed[kind], c, k));
                }
                if (profile.hasMn) w.num(7, 3, at(profile.mn, k));
                ++w.row;
            }
            // A blank row separates curves, but none follows the last curve.
            if (c + 1 < curves) ++w.row;
        }
        w.set(1, QStringLiteral("#"));
        w.set(2, qs(parameterCaptions[0]));
        w.set(3, qs(parameterCaptions[1]));
        w.set(4, qs(layerSizeSymbols[0]));
        w.set(5, qs(layerSizeSymbols[1]));
        ++w.row;
        // The count of model rows comes from the first parameter kind. The last layer gets no
        // thickness.
        const size_t n = s.params[0].size();
        for (size_t k = 0; k < n; ++k) {
            w.set(1, QString::number(k + 1));
            // A kind the station's model does not use has no value: its cell stays empty.
            if (s.hasParamKind[0]) w.num(2, 2, s.params[0][k]);
            if (s.hasParamKind[1] && k < s.params[1].size()) w.num(3, 2, s.params[1][k]);
            if (k + 1 < n && k < s.thickness.size()) w.num(4, 2, s.thickness[k]);
            // A missing depth gives no depth below the top (never a difference with the marker).
            if (k < s.depth.size())
                w.num(5, 2, IsMissing(s.depth[k]) || IsMissing(s.depth[0]) ? NoValueMarker : s.depth[k] - s.depth[0]);
            ++w.row;
        }
    }
    return t;
}

// The header is row 1 and station i goes on row i+2. With L layers, columns 6 to 5+L hold the
// first parameter, then L columns the second, then L-1 thicknesses. For L=3 these are 6-8, 9-11
// and 12-13.
GridTable ModelTable(const ProfileData& profile) {
    GridTable t(60, 2000);
    const auto& st = profile.stations;
    size_t layers = 0;
    // With no stations, L is 0 and only the five identifying headers are written.
    for (const StationData& s : st) layers = std::max(layers, s.params[0].size());
    const int L = static_cast<int>(layers);
    RowWriter w{t};
    const char* heads[] = {"#", "station", "X", "Y", "elevation"};
    for (int c = 0; c < 5; ++c) w.set(c + 1, QString::fromLatin1(heads[c]));
    for (int j = 0; j < L; ++j) {
        w.set(6 + j, qs(parameterCaptions[0]) + QString::number(j + 1));
        w.set(6 + L + j, qs(parameterCaptions[1]) + QString::number(j + 1));
        if (j + 1 < L) w.set(6 + 2 * L + j, QStringLiteral("H") + QString::number(j + 1));
    }
    for (size_t i = 0; i < st.size(); ++i) {
        const StationData& s = st[i];
        w.row = static_cast<int>(i) + 2;
        w.set(1, QString::number(i + 1));
        w.set(2, qs(s.name));
        w.num(3, 2, s.x);
        w.num(4, 2, s.y);
        w.num(5, 2, s.z);
        for (int kind = 0; kind < 2; ++kind)
            for (size_t k = 0; s.hasParamKind[kind] && k < s.params[kind].size() && static_cast<int>(k) < L; ++k)
                w.num(6 + kind * L + static_cast<int>(k), 2, s.params[kind][k]);
        for (size_t k = 0; k < s.thickness.size() && static_cast<int>(k) + 1 < L; ++k)
            w.num(6 + 2 * L + static_cast<int>(k), 2, s.thickness[k]);
    }
    return t;
}

bool SaveExportTable(const GridTable& table, const QString& fileName, QString& error) {
    error.clear();
    bool ok = true;
    QString e;
    // The kinds come from the file's own name: a folder called "notes.txt" must not turn a
    // workbook into text written over it.
    const QString own = QFileInfo(fileName).fileName();
    // The workbook holds the numbers as numbers, so that sums and charts work on them.
    if (own.contains(QStringLiteral(".xls")) &&
        !SaveGridXlsx(table, fileName, 1, 1, e, QStringLiteral("Sheet1"), XlsxCells::NumbersAsNumbers)) {
        ok = false;
        error = e;
    }
    if (own.contains(QStringLiteral(".txt")) && !SaveGridText(table, fileName, 1, 1, e)) {
        // When the workbook already failed, its message is the one kept.
        if (ok) error = e;
        ok = false;
    }
    return ok;
}

bool ExportReport(const QString& fileName, QString& error) {
    // The table reads profile.stations, so the line's working copies must be stored before it is
    // built.
    StoreLineStations(project.profile);
    return SaveExportTable(ReportTable(project.profile), fileName, error);
}

bool ExportModelTable(const QString& fileName, QString& error) {
    StoreLineStations(project.profile);
    return SaveExportTable(ModelTable(project.profile), fileName, error);
}

// true builds the report table, and false the model table.
void Report1Click(QWidget* parent) { exportCommand(parent, true); }
void Map1Click(QWidget* parent) { exportCommand(parent, false); }

}  // namespace quor
