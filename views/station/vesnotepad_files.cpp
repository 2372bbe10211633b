// The VES notepad's sheets, its three text files (the database of sheets, the one-station table
// and the station file for interpretation) and its toolbar buttons.
//
// Reads are transactional: a file is parsed into scratch sheets or rows first and replaces the
// window's content only when the whole file was understood. Writes are atomic (a temporary file
// beside the file, renamed over it once it is whole).
#include "views/station/vesnotepad.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "ui/chart/chart.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "core/files/filetypes.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/settings/messages.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

// The filter order matters: choosing the second entry makes the open and save buttons take the
// one-station table. Both entries match *.txt, so only the chosen entry tells the two formats
// apart.
const QString databaseOpenFilter = QStringLiteral("Database text file|*.txt|One station text file|*.txt");
const QString databaseSaveFilter = QStringLiteral("Database|*.txt|One station text file|*.txt");

// Returns the Russian text when the global language setting is 1 and the English text otherwise;
// both literals are UTF-8.
QString tr2(const char* english, const char* russian) {
    return QString::fromUtf8(language == 1 ? russian : english);
}

// Every cell and edit text in this file is read through this one call, so the database, the
// station table and the interpretation rows agree on what counts as a number; a failed read is
// tested with IsMissing.
double readAny(const std::string& text) { return TextToFloatChecked(text, true, 0, 0); }

// A number of a file as the notepad writes it: the shortest text that reads back to the same
// number ('.' decimal point), "*" for an empty or unreadable cell.
std::string cellToFileText(const std::string& cell) {
    const double v = readAny(cell);
    // A cell holding text that is not a number is also written as "*", and LoadDatabase turns "*"
    // back into an empty cell. Such text is therefore lost on a save and reload.
    return IsMissing(v) ? std::string("*") : FloatToShortText(v);
}

// Writes text atomically; false with the reason when anything fails.
bool writeAtomic(const QString& fileName, const std::string& text, QString& error) {
    // errno is read right after the failed save, so the message carries the system's reason for
    // that failure.
    if (SaveBytesAtomically(fileName, QByteArray::fromStdString(text))) return true;
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The column names of each station-file block; each name matches one word that the same array type
// writes in SaveInterpretationFile. For example, type 5 writes six positions plus resistivity and
// chargeability, which gives eight names. Types 0 and 2 fall to the default: spacing and MN.
const char* interpretationHeader(int type) {
    switch (type) {
    case 1: return "a sp m n ro_a eta_a";
    case 3: return "a b m n ro_a eta_a";
    case 4: return "a m ro_a eta_a";
    case 5: return "a b m n sp mn ro_a eta_a";
    default: return "ab/2 mn ro_a eta_a";
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// sheets

void Tfrmeditor::StoreSheet(datasheet& sheet) const {
    // A coordinate or Binf edit whose text is not a number leaves the sheet's stored value in
    // place, so a cleared edit does not wipe it. A fresh sheet keeps 0 and 500.
    auto number = [](const QLineEdit* e, double& field) {
        const double v = readAny(e->text().toStdString());
        if (!IsMissing(v)) field = v;
    };
    number(Edit1, sheet.x);
    number(Edit2, sheet.y);
    number(Edit3, sheet.z);
    number(Edit5, sheet.binf);
    sheet.name = Edit4->text().toStdString();
    // The columns are rebuilt as 7 × 49 empty strings before copying, so a stored sheet always has
    // the full grid. AddSheet relies on this when it indexes columns 3, 4, 6 and 7.
    sheet.columns.assign(DataCols, arofstrM(DataRows));
    for (int c = 1; c <= DataCols; ++c)
        for (int r = 1; r <= DataRows; ++r)
            sheet.columns[size_t(c - 1)][size_t(r - 1)] = AdvStringGrid1->cell(c, r).toStdString();
    sheet.arrayType = arrayType();
}

// A sheet that was never stored (columns empty) or has short columns shows empty cells. Showing
// only fills the screen: sheets[currentSheet] changes at the next StoreSheet.
void Tfrmeditor::ShowSheet(const datasheet& sheet) {
    // The exact values: a coordinate typed to the millimetre keeps it when the sheets are stepped.
    auto number = [](double v) { return QString::fromStdString(FloatToShortText(v)); };
    Edit1->setText(number(sheet.x));
    Edit2->setText(number(sheet.y));
    Edit3->setText(number(sheet.z));
    Edit5->setText(number(sheet.binf));
    Edit4->setText(QString::fromStdString(sheet.name));
    for (int c = 1; c <= DataCols; ++c) {
        const arofstrM* column = size_t(c - 1) < sheet.columns.size() ? &sheet.columns[size_t(c - 1)] : nullptr;
        for (int r = 1; r <= DataRows; ++r) {
            const bool has = column && size_t(r - 1) < column->size();
            setCellText(c, r, has ? QString::fromStdString((*column)[size_t(r - 1)]) : QString());
        }
    }
    // An array type outside the list leaves the combo as it is. Because signals are blocked,
    // ComboBox1Change does not run here, so callers that need the headers applied call it
    // afterwards.
    if (sheet.arrayType >= 0 && sheet.arrayType < ComboBox1->count()) {
        // The selection only: headers and the MN column follow the list when it is applied.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(sheet.arrayType);
    }
    RedrawChart();
}

// A plain assignment of the whole struct, so the target gets its own copies of the cell strings.
void Tfrmeditor::CopySheet(const datasheet& source, datasheet& target) { target = source; }

void Tfrmeditor::CreateFirstSheet() {
    // The first sheet is filled from the grid and edits as they stand, so anything typed before
    // the first sheet existed is kept.
    sheets.assign(1, datasheet{});
    currentSheet = 0;
    StoreSheet(sheets[0]);
    RedrawChart();
}

// Only the list is emptied; the grid keeps its text. The next showEvent builds the first sheet
// from it.
void Tfrmeditor::ClearSheets() {
    sheets.clear();
    currentSheet = 0;
}

void Tfrmeditor::UpdateSheetLabel() {
    // Shows at least "/1", so the label reads "1/1" while no sheet exists yet.
    Label2->setText(QStringLiteral("%1/%2").arg(currentSheet + 1).arg(std::max<size_t>(sheets.size(), 1)));
}

// The new sheet keeps the spacing, MN, K, array type and Binf of the current one. It clears the
// coordinates, the name, the potential, the current, the resistivity and the chargeability.
// Example: with sheets A, B, C and A current, the copy lands at index 1, B moves to index 3, and
// the order becomes A, copy, C, B.
void Tfrmeditor::AddSheet() {
    if (sheets.empty()) CreateFirstSheet();
    // The current sheet is stored first so that its on-screen edits are not lost when the screen
    // switches to the copy.
    StoreSheet(sheets[size_t(currentSheet)]);
    datasheet n;
    StoreSheet(n);
    sheets.emplace_back();
    CopySheet(n, sheets.back());
    // The copy goes right after the current sheet; the sheet that stood there moves to the end.
    const size_t next = size_t(currentSheet) + 1, last = sheets.size() - 1;
    if (next != last) std::swap(sheets[next], sheets[last]);
    currentSheet = static_cast<int>(next);
    datasheet& s = sheets[next];
    s.x = s.y = s.z = 0;
    s.name = "name";
    for (int c : {3, 4, 6, 7}) std::fill(s.columns[size_t(c - 1)].begin(), s.columns[size_t(c - 1)].end(), std::string());
    ShowSheet(s);
    RedrawChart();
}

// Nothing happens with one sheet or none. The current sheet is erased without being stored, so its
// on-screen edits go with it.
void Tfrmeditor::DeleteSheet() {
    if (sheets.size() <= 1) return;
    sheets.erase(sheets.begin() + currentSheet);
    // Deleting the last sheet moves back one place. For example, with three sheets and index 2
    // current, two sheets remain and index 1 is shown.
    currentSheet = std::min(currentSheet, static_cast<int>(sheets.size()) - 1);
    ShowSheet(sheets[size_t(currentSheet)]);
    RedrawChart();
}

// The current sheet is stored before moving, so edits survive stepping. The index is clamped at
// both ends with no wrap: "previous" on the first sheet reshows it.
void Tfrmeditor::StepSheet(int how) {
    if (sheets.empty()) CreateFirstSheet();
    StoreSheet(sheets[size_t(currentSheet)]);
    const int last = static_cast<int>(sheets.size()) - 1;
    switch (how) {
    case 0: currentSheet = std::max(currentSheet - 1, 0); break;
    case 1: currentSheet = std::min(currentSheet + 1, last); break;
    case 2: currentSheet = 0; break;
    default: currentSheet = last; break;
    }
    ShowSheet(sheets[size_t(currentSheet)]);
    UpdateSheetLabel();
}

void Tfrmeditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // On the first showing, or after ClearSheets, a sheet is built from the grid and the chart is
    // replotted.
    if (sheets.empty()) {
        CreateFirstSheet();
        Chart1->replot();
    }
    UpdateSheetLabel();
}

// ---------------------------------------------------------------------------------------------
// buttons

void Tfrmeditor::SpeedButton1Click() {
    AddSheet();
    UpdateSheetLabel();
}

void Tfrmeditor::SpeedButton2Click() {
    DeleteSheet();
    UpdateSheetLabel();
}

// Copies the screen into clipSheet only; the sheet list is untouched.
void Tfrmeditor::SpeedButton3Click() { StoreSheet(clipSheet); }

// clipSheet has columns only after a copy, so a paste before any copy does nothing. The paste
// replaces the screen and reaches the sheet list at the next store.
void Tfrmeditor::SpeedButton4Click() {
    if (!clipSheet.columns.empty()) ShowSheet(clipSheet);
}

// Left button steps back one sheet, right button jumps to the first.
void Tfrmeditor::SpeedButton5MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) StepSheet(0);
    else if (button == Qt::RightButton) StepSheet(2);
}

// Left button steps forward one sheet, right button jumps to the last.
void Tfrmeditor::SpeedButton6MouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton) StepSheet(1);
    else if (button == Qt::RightButton) StepSheet(3);
}

QString Tfrmeditor::dialogFolder() const { return lastFolder_; }

void Tfrmeditor::SpeedButton7Click() {
    const FileChoice choice = modal().openFile(this, "Open", dialogFolder(), databaseOpenFilter);
    if (!choice.accepted()) return;
    lastFolder_ = QFileInfo(choice.fileName).absolutePath();
    // A station table goes into the current grid; LoadStationTable sets and applies the array type
    // itself.
    if (choice.filterIndex == 2) {
        LoadStationTable(choice.fileName);
        return;
    }
    if (LoadDatabase(choice.fileName)) {
        UpdateSheetLabel();
        // Called without a sender, ComboBox1Change applies headers and the MN column but does not
        // run RecalcAll. The resistivity texts read from the file therefore stay as stored.
        ComboBox1Change(nullptr);
    }
}

void Tfrmeditor::SpeedButton8Click() {
    const FileChoice choice = modal().saveFile(this, "Save", dialogFolder(), databaseSaveFilter);
    if (!choice.accepted()) return;
    const QFileInfo chosen(choice.fileName);
    lastFolder_ = chosen.absolutePath();
    // The extension is ".txt" in any case.
    QString name = choice.fileName;
    const QString fileName = chosen.fileName();
    const int dot = fileName.lastIndexOf(u'.');
    if (dot > 0) name.chop(fileName.size() - dot);
    name += QStringLiteral(".txt");
    // The dialog asked about the name it was given; a changed name is asked about here.
    if (name != choice.fileName && QFileInfo::exists(name) &&
        !modal().yesNo(this, "Save", tr2("%1 already exists.\nDo you want to replace it?",
                                         "%1 уже существует.\nЗаменить?")
                                         .arg(QDir::toNativeSeparators(name))))
        return;
    if (choice.filterIndex == 2) SaveStationTable(name);
    else SaveDatabase(name);
}

void Tfrmeditor::SpeedButton9Click() {
    // Without a single sounding to interpret the window stays open with its sheets: closing it
    // would hand the main window an empty file and lose the typing at the next showing.
    if (sheets.empty()) CreateFirstSheet();
    // The screen is stored first, so the sheet being edited takes part. The scan stops at the
    // first sheet with two usable rows.
    StoreSheet(sheets[size_t(currentSheet)]);
    bool any = false;
    adata rows;
    for (size_t i = 0; i < sheets.size() && !any; ++i) any = interpretationRows(i, rows);
    if (!any) {
        reportError(tr2("No sounding has two points with a spacing and an apparent resistivity above 0.",
                        "Ни в одном зондировании нет двух точек с разносом и кажущимся сопротивлением больше 0."));
        return;
    }
    // The dialog closes with result 1 only when the station file was written; a write failure is
    // reported and the window stays open.
    if (SaveInterpretationFile(InterpretationFilePath())) done(1);
}

void Tfrmeditor::reportError(const QString& text) { modal().message(this, windowTitle(), text); }

// ---------------------------------------------------------------------------------------------
// database text file

bool Tfrmeditor::SaveDatabase(const QString& fileName) {
    // Layout: a line with the sheet count, then nine lines per sheet. These are the type, X, Y, Z
    // and Binf; the name; and the seven columns, each as 49 space-separated words. LoadDatabase
    // expects exactly this layout.
    if (sheets.empty()) CreateFirstSheet();
    StoreSheet(sheets[size_t(currentSheet)]);
    std::string out = std::to_string(sheets.size()) + "\n";
    for (const datasheet& s : sheets) {
        out += std::to_string(s.arrayType) + " " + FloatToText23(s.x) + " " + FloatToText23(s.y) + " " +
               FloatToText23(s.z) + " " + FloatToText23(s.binf) + "\n";
        out += s.name + "\n";
        for (int c = 0; c < DataCols; ++c) {
            for (int r = 0; r < DataRows; ++r) {
                const bool has = size_t(c) < s.columns.size() && size_t(r) < s.columns[size_t(c)].size();
                out += (has ? cellToFileText(s.columns[size_t(c)][size_t(r)]) : std::string("*")) + " ";
            }
            out += "\n";
        }
    }
    QString error;
    if (!writeAtomic(fileName, out, error)) {
        reportError(tr2("Cannot write %1: %2", "Не удалось записать %1: %2").arg(QDir::toNativeSeparators(fileName), error));
        return false;
    }
    return true;
}

// The whole file is parsed into scratch sheets; sheets and the screen change only after every
// sheet was read.
bool Tfrmeditor::LoadDatabase(const QString& fileName) {
    std::vector<std::string> lines;
    const QString shown = QDir::toNativeSeparators(fileName);
    if (!ReadTextFileLines(fileName.toStdString(), lines)) {
        reportError(tr2("Cannot read %1", "Не удалось прочитать %1").arg(shown));
        return false;
    }
    auto fail = [&](const QString& why) {
        reportError(tr2("%1 is not a notepad database: %2", "%1 - не база данных блокнота: %2").arg(shown, why));
        return false;
    };
    const arofdoubleM head = lines.empty() ? arofdoubleM{} : ParseDoubleList(lines[0]);
    if (head.empty()) return fail(tr2("the first line holds no number of sheets", "в первой строке нет числа листов"));
    // Each sheet takes nine lines: the count is checked against the lines present before any
    // sheet is made.
    const double announced = std::nearbyint(head[0]);
    // Whole sheets only, rounded down. For example, 20 lines leave 19 after the count line, which
    // is room for 2 sheets. An empty file already failed on the count line, so size() - 1 cannot
    // wrap.
    const double available = static_cast<double>((lines.size() - 1) / 9);
    // Written as a negation, the test also rejects a count that is not a number.
    if (!(announced >= 1)) return fail(tr2("the number of sheets is not positive", "число листов не положительно"));
    if (announced > available)
        return fail(tr2("it announces %1 sheets, but holds lines for %2", "объявлено листов: %1, строк хватает на %2")
                        .arg(QString::fromStdString(FloatToTextDigits(0, false, announced)))
                        .arg(static_cast<qulonglong>(available)));
    const size_t count = static_cast<size_t>(announced);
    std::vector<datasheet> scratch(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t base = 1 + 9 * i;
        const arofdoubleM numbers = ParseDoubleList(lines[base]);
        const QString where = tr2("sheet %1, line %2", "лист %1, строка %2").arg(i + 1).arg(base + 1);
        if (numbers.size() < 4)
            return fail(where + tr2(": fewer than four numbers (array, X, Y, Z)", ": меньше четырёх чисел (установка, X, Y, Z)"));
        // The type is rounded and must lie between 0 and 5. A fifth number (Binf) is optional and
        // defaults to 500.
        const double type = std::nearbyint(numbers[0]);
        if (!(type >= 0 && type <= 5)) return fail(where + tr2(": unknown array type", ": неизвестный тип установки"));
        datasheet& s = scratch[i];
        s.arrayType = static_cast<int32_t>(type);
        s.x = numbers[1];
        s.y = numbers[2];
        s.z = numbers[3];
        s.binf = numbers.size() >= 5 ? numbers[4] : 500;
        // The name line is taken whole, spaces included.
        s.name = lines[base + 1];
        s.columns.assign(DataCols, arofstrM(DataRows));
        for (int c = 0; c < DataCols; ++c) {
            const arofstrM words = ParseStringList(lines[base + 2 + size_t(c)]);
            // Words beyond 49 are ignored, and a short line leaves its remaining cells empty.
            for (size_t k = 0; k < words.size() && k < size_t(DataRows); ++k)
                s.columns[size_t(c)][k] = words[k] == "*" ? std::string() : words[k];
        }
    }
    sheets = std::move(scratch);
    currentSheet = 0;
    ShowSheet(sheets[0]);
    return true;
}

// ---------------------------------------------------------------------------------------------
// one-station table

bool Tfrmeditor::SaveStationTable(const QString& fileName) {
    // One line per grid row of the current screen only. The column order {1, 2, 6, 4, 3, 5, 7}
    // matches the header: spacing, MN, resistivity, current, potential, K, chargeability. Rows
    // whose K is not a number are left out.
    std::string out = "AB/2 MN RO_A I V K ETA_A\n";
    for (int r = 1; r <= DataRows; ++r) {
        if (IsMissing(readAny(AdvStringGrid1->cell(5, r).toStdString()))) continue;
        for (int c : {1, 2, 6, 4, 3, 5, 7}) out += cellToFileText(AdvStringGrid1->cell(c, r).toStdString()) + " ";
        out += "\n";
    }
    QString error;
    const bool ok = writeAtomic(fileName, out, error);
    if (!ok)
        reportError(tr2("Cannot write %1: %2", "Не удалось записать %1: %2").arg(QDir::toNativeSeparators(fileName), error));
    RedrawChart();
    return ok;
}

// The header is the first line containing "ab/2" in any case. Its words are matched exactly to
// find the columns, and any K column is ignored because K is recomputed.
bool Tfrmeditor::LoadStationTable(const QString& fileName) {
    std::vector<std::string> lines;
    const QString shown = QDir::toNativeSeparators(fileName);
    if (!ReadTextFileLines(fileName.toStdString(), lines)) {
        reportError(tr2("Cannot read %1", "Не удалось прочитать %1").arg(shown));
        return false;
    }
    size_t h = 0;
    while (h < lines.size() && LowerAscii(lines[h]).find("ab/2") == std::string::npos) ++h;
    int sp = -1, mn = -1, rho = -1, cur = -1, volt = -1;
    arofstrM header;
    if (h < lines.size()) {
        header = ParseStringList(LowerAscii(lines[h]));
        for (size_t k = 0; k < header.size(); ++k) {
            const std::string& w = header[k];
            const int pos = static_cast<int>(k);
            if (w == "ab/2") sp = pos;
            else if (w == "mn") mn = pos;
            else if (w == "ro_a" || w == "app.res" || w == "appres") rho = pos;
            else if (w == "i") cur = pos;
            else if (w == "v") volt = pos;
        }
    }
    // On failure the grid is left as it was.
    if (sp < 0 || (rho < 0 && volt < 0)) {
        reportError(tr2("%1 has no table header with AB/2 and RO_A or V", "В %1 нет заголовка таблицы с AB/2 и RO_A или V")
                        .arg(shown));
        RedrawChart();
        return false;
    }
    // The rows first, then the grid: up to the grid's 49 rows.
    std::vector<arofstrM> rows;
    for (size_t i = h + 1; i < lines.size() && rows.size() < size_t(DataRows); ++i) {
        arofstrM words = ParseStringList(LowerAscii(lines[i]));
        // Only lines with exactly as many words as the header count as data, so the positions used
        // by field are always in range. Blank or shorter lines are skipped.
        if (words.size() == header.size()) rows.push_back(std::move(words));
    }
    for (int r = 1; r <= DataRows; ++r)
        for (int c = 1; c <= DataCols; ++c) setCellText(c, r, QString());
    // The grid is cleared and array type 0 applied with a sender, so RecalcAll runs on the empty
    // grid before the rows are filled. The coordinate edits and the sheet list are not touched.
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change(ComboBox1);
    auto field = [](const arofstrM& w, int pos) {
        return pos < 0 || w[size_t(pos)] == "*" ? QString() : QString::fromStdString(w[size_t(pos)]);
    };
    for (size_t k = 0; k < rows.size(); ++k) {
        const int r = static_cast<int>(k) + 1;
        setCellText(1, r, field(rows[k], sp));
        setCellText(2, r, field(rows[k], mn));
        setCellText(4, r, field(rows[k], cur));
        setCellText(3, r, field(rows[k], volt));
        // RecalcRow computes K and the resistivity from the potential and current just set.
        RecalcRow(r);
        // The file's resistivity replaces the computed one where it has a value.
        const QString rhoText = field(rows[k], rho);
        if (!rhoText.isEmpty()) setCellText(6, r, rhoText);
    }
    RedrawChart();
    return true;
}

// ---------------------------------------------------------------------------------------------
// station file for interpretation

void Tfrmeditor::BuildSheetRows(int sheetIndex, adata& rows) const {
    // Reads the stored sheet, not the screen, so callers store the current sheet first.
    rows.clear();
    if (sheetIndex < 0 || sheetIndex >= static_cast<int>(sheets.size())) return;
    const datasheet& s = sheets[size_t(sheetIndex)];
    if (s.columns.size() < size_t(DataCols)) return;
    for (size_t k = 0; k < size_t(DataRows); ++k) {
        auto value = [&](int col) { return k < s.columns[size_t(col - 1)].size() ? readAny(s.columns[size_t(col - 1)][k]) : NoValueMarker; };
        const double x = value(1), rho = value(6);
        // A resistivity of 0 (a dead reading) has no place in a logarithmic interpretation.
        if (IsMissing(x) || IsMissing(rho) || !(rho > 0)) continue;
        // For array type 2 the MN follows the spacing: a spacing of 30 gives an MN of 20.
        const double mn = s.arrayType == 2 ? 2 * x / 3 : value(2);
        rows.push_back({x, mn, rho, value(7), static_cast<int>(k) + 1});
    }
    // Rows are grouped by MN, with spacing ascending inside each group; rows with equal keys keep
    // their grid order.
    std::stable_sort(rows.begin(), rows.end(), [](const NotepadDataRow& a, const NotepadDataRow& b) {
        return a.mn < b.mn || (a.mn == b.mn && a.x < b.x);
    });
}

bool Tfrmeditor::interpretationRows(size_t sheet, adata& rows) const {
    BuildSheetRows(static_cast<int>(sheet), rows);
    // The Sapozhnikov array places M by the MN: a row without one has no electrode layout.
    if (sheet < sheets.size() && sheets[sheet].arrayType == 5)
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const NotepadDataRow& r) { return IsMissing(r.mn); }),
                   rows.end());
    // A sheet needs at least two rows to be written or to let the notepad close.
    return rows.size() >= 2;
}

bool Tfrmeditor::SaveInterpretationFile(const QString& fileName) {
    if (sheets.empty()) CreateFirstSheet();
    StoreSheet(sheets[size_t(currentSheet)]);
    // The frequency is written as typed in Edit6, unchecked.
    std::string out = "frequency: " + Edit6->text().toStdString() + "\n";
    for (size_t i = 0; i < sheets.size(); ++i) {
        const datasheet& s = sheets[i];
        adata rows;
        // Sheets with fewer than two usable rows are left out of the file entirely.
        if (!interpretationRows(i, rows)) continue;
        out += "name: " + s.name + "\n";
        out += "XYZ " + FloatToText23(s.x) + " " + FloatToText23(s.y) + " " + FloatToText23(s.z) + "\n";
        out += std::string(interpretationHeader(s.arrayType)) + "\n";
        const int digits = s.arrayType == 4 ? 0 : 1;
        for (const NotepadDataRow& r : rows) {
            const double x = r.x;
            // For types 0 to 3, a row without an MN is written with an MN of 0.1. Example for type
            // 1 with spacing 10 and MN 2: "0 10 9 11". For type 3: "-6 -4 4 6". For type 5 with
            // Binf 500: "10 500 -2 0 10 2".
            const double mn = s.arrayType <= 3 && IsMissing(r.mn) ? 0.1 : r.mn;
            const std::string rho = FloatToTextDigits(digits, true, r.rhoA);
            const std::string eta = FloatToTextDigits(digits, true, r.etaA);
            auto p = [](double v) { return FloatToText23(v); };
            std::string line;
            switch (s.arrayType) {
            case 1: line = "0 " + p(x) + " " + p(x - mn / 2) + " " + p(x + mn / 2); break;
            case 3: line = p(-x / 2 - mn / 2) + " " + p(-x / 2 + mn / 2) + " " + p(x / 2 - mn / 2) + " " + p(x / 2 + mn / 2); break;
            case 4: line = "0 " + p(x); break;
            case 5: line = p(x) + " " + p(s.binf) + " " + p(-mn) + " 0 " + p(x) + " " + p(mn); break;
            default: line = p(x) + " " + p(mn); break;
            }
            out += line + " " + rho + " " + eta + "\n";
        }
    }
    QString error;
    if (!writeAtomic(fileName, out, error)) {
        reportError(tr2("Cannot write %1: %2", "Не удалось записать %1: %2").arg(QDir::toNativeSeparators(fileName), error));
        return false;
    }
    return true;
}

QString Tfrmeditor::InterpretationFilePath() {
    // The folder is given owner-only rights only when this call created it; the rights of an
    // existing folder are left alone. The file name is fixed, so each hand-over replaces the
    // previous file.
    const QString folder = QString::fromStdString(UserDataHome()) + QStringLiteral("/QuorIP1D");
    QDir dir;
    if (!QFileInfo::exists(folder) && dir.mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder + QStringLiteral("/tempd.ves");
}

}  // namespace quor
