/*
 * Saves a GridTable as aligned text, as an xlsx workbook or as a tbl record file, and reads tbl
 * files back. usedBlock finds the block of cells that the text and xlsx exports write, from a
 * start cell to the last non-empty row and column. Text and tbl files go through WriteFileAtomic.
 * The workbook is written to a temporary file beside the target, which then replaces the target.
 * Parsing fills a scratch table and assigns it to the caller's table only after every line has
 * been read, so a failed load leaves that table unchanged.
 */
#include "ui/grid/gridfiles.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <xlsxwriter.h>

#include "core/files/textfile.h"
#include "core/numerics/clocalescope.h"

namespace quor {

namespace {

// The block of cells a text or workbook holds: (fromCol, fromRow) to the last used cell.
struct UsedBlock {
    int col0 = 0, row0 = 0, col1 = -1, row1 = -1;  // inclusive; empty when col1 < col0 or row1 < row0
};

// The start is clamped to 0 and kept even when the columns or rows before the first used cell are
// empty. col1 and row1 are the largest used indices, found separately. For example, cells at (2,1)
// and (0,3) from (0,0) give columns 0..2 and rows 0..3.
UsedBlock usedBlock(const GridTable& table, int fromCol, int fromRow) {
    UsedBlock b;
    b.col0 = std::max(0, fromCol);
    b.row0 = std::max(0, fromRow);
    for (int r = b.row0; r < table.rowCount(); ++r)
        for (int c = b.col0; c < table.colCount(); ++c)
            if (!table.cell(c, r).isEmpty()) {
                b.row1 = std::max(b.row1, r);
                b.col1 = std::max(b.col1, c);
            }
    return b;
}

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Trims the text, skips one leading '+' (from_chars does not take it) and needs every remaining
// character parsed: "+12" gives 12, "-3" gives -3, and "12a" or a blank string fail.
bool parseInt(QStringView text, int& value) {
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty()) return false;
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (*first == '+') ++first;
    auto res = std::from_chars(first, last, value);
    return res.ec == std::errc() && res.ptr == last;
}

// Keeps a tbl record on one line: a backslash is doubled and each CR LF, lone CR or LF becomes the
// two characters backslash-n. For example, "a" CR LF "b" becomes a\nb.
QString escapeCell(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n') continue;  // CR LF is one break
            out += QStringLiteral("\\n");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// Reverses escapeCell: backslash-n gives LF and a doubled backslash gives one backslash. Other
// backslash pairs and a trailing backslash stay as they are, and a CR LF comes back as a single
// LF.
QString unescapeCell(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar n = text[i + 1];
            if (n == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (n == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

// Each column is padded to the length of its longest cell in the block, and cells are separated by
// one blank. Each line is UTF-8 ending in CR LF, with trailing blanks removed.
QByteArray GridTextBytes(const GridTable& table, int fromCol, int fromRow) {
    const UsedBlock b = usedBlock(table, fromCol, fromRow);
    QByteArray out;
    // An empty block gives no bytes, so SaveGridText writes an empty file.
    if (b.col1 < b.col0 || b.row1 < b.row0) return out;
    std::vector<qsizetype> widths(static_cast<size_t>(b.col1 - b.col0 + 1), 0);
    for (int r = b.row0; r <= b.row1; ++r)
        for (int c = b.col0; c <= b.col1; ++c)
            widths[static_cast<size_t>(c - b.col0)] =
                std::max(widths[static_cast<size_t>(c - b.col0)], table.cell(c, r).size());
    for (int r = b.row0; r <= b.row1; ++r) {
        QString line;
        for (int c = b.col0; c <= b.col1; ++c) {
            if (c > b.col0) line += u' ';
            // A line break inside a cell would break the row: the cell's lines are joined by blanks.
            QString text = table.cell(c, r);
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
            line += text.leftJustified(widths[static_cast<size_t>(c - b.col0)], u' ');
        }
        while (!line.isEmpty() && line.back() == u' ') line.chop(1);
        out += line.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool SaveGridText(const GridTable& table, const QString& path, int fromCol, int fromRow, QString& error) {
    const QByteArray bytes = GridTextBytes(table, fromCol, fromRow);
    if (!WriteFileAtomic(localPath(path), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        error = QStringLiteral("Cannot create file ") + path;
        return false;
    }
    error.clear();
    return true;
}

// Accepts only an optional '-', integer digits with no leading zero except a single 0, and an
// optional '.' followed by at least one digit: no '+', exponent or blanks. decimals drives the
// cell format, so "0.50" gives 0.5 with 2 decimals, while "007" and "1." are rejected.
bool XlsxNumberText(const QString& text, double& value, int& decimals) {
    const QByteArray t = text.toLatin1();
    if (t.isEmpty() || text.size() != t.size()) return false;
    qsizetype i = t[0] == '-' ? 1 : 0;
    const qsizetype intStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && t[intStart] == '0')) return false;
    decimals = 0;
    if (i < t.size()) {
        if (t[i] != '.') return false;
        ++i;
        const qsizetype fracStart = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        decimals = static_cast<int>(i - fracStart);
        if (decimals == 0 || i != t.size()) return false;
    }
    // Significant digits: leading zeros of "0.000123" do not count.
    int significant = 0;
    bool leading = true;
    for (qsizetype k = intStart; k < t.size(); ++k) {
        if (t[k] == '.') continue;
        if (leading && t[k] == '0') continue;
        leading = false;
        ++significant;
    }
    // At most 15 significant digits, so the stored double shows the same digits as the text;
    // "-0.000123" counts 3.
    if (significant > 15) return false;
    const auto res = std::from_chars(t.constData(), t.constData() + t.size(), value);
    return res.ec == std::errc() && res.ptr == t.constData() + t.size();
}

bool SaveGridXlsx(const GridTable& table, const QString& path, int fromCol, int fromRow, QString& error,
                  const QString& sheetName, XlsxCells cells) {
    // Preset so that every early return reports the failure; it is cleared only after the
    // replacement succeeds.
    error = QStringLiteral("Cannot create file ") + path;
    const std::string target = localPath(path);
    // The workbook is written under a temporary name beside the target and then replaces it.
    const QFileInfo info(path);
    std::string tmpl = localPath(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp creates a file with a unique name; it is closed at once because libxlsxwriter opens
    // the file by name.
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return false;
    ::close(fd);
    bool ok = false;
    // libxlsxwriter prints numbers (cell values, margins, widths) with the C library: the C
    // locale while the workbook is built and written, so a decimal comma locale cannot put
    // "21,6" into the sheet, which spreadsheets do not read as a number.
    const CLocaleScope cLocale;
    lxw_workbook* wb = workbook_new(tmpl.c_str());
    if (wb) {
        // A sheet name is cut to its first 31 characters, the spreadsheet limit.
        const QByteArray sheet = sheetName.left(31).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
        ok = ws != nullptr;
        // Cells are written relative to the block, so the block's top-left cell lands at A1.
        const UsedBlock b = usedBlock(table, fromCol, fromRow);
        // One number format per count of decimals ("0", "0.0", "0.00", ...), made when first used.
        std::vector<lxw_format*> numberFormats;
        // The formats are indexed by the count of decimals; a null result gives the cell the
        // default format.
        auto numberFormat = [&](int decimals) -> lxw_format* {
            // Beyond 30 decimals a spreadsheet shows no more: the general format.
            if (decimals > 30) return nullptr;
            if (numberFormats.size() <= static_cast<size_t>(decimals))
                numberFormats.resize(static_cast<size_t>(decimals) + 1);
            lxw_format*& f = numberFormats[static_cast<size_t>(decimals)];
            if (!f) {
                f = workbook_add_format(wb);
                const std::string code =
                    decimals == 0 ? std::string("0") : "0." + std::string(static_cast<size_t>(decimals), '0');
                format_set_num_format(f, code.c_str());
            }
            return f;
        };
        for (int r = b.row0; ok && r <= b.row1; ++r)
            for (int c = b.col0; ok && c <= b.col1; ++c) {
                const QString text = table.cell(c, r);
                if (text.isEmpty()) continue;
                double number = 0;
                int decimals = 0;
                // With any other XlsxCells value, or text that fails XlsxNumberText, the cell is
                // written as a string.
                if (cells == XlsxCells::NumbersAsNumbers && XlsxNumberText(text, number, decimals)) {
                    if (worksheet_write_number(ws, static_cast<lxw_row_t>(r - b.row0), static_cast<lxw_col_t>(c - b.col0),
                                               number, numberFormat(decimals)) != LXW_NO_ERROR)
                        ok = false;
                    continue;
                }
                // A cell holds at most 32767 characters.
                const QByteArray utf8 = text.left(32767).toUtf8();
                if (worksheet_write_string(ws, static_cast<lxw_row_t>(r - b.row0), static_cast<lxw_col_t>(c - b.col0),
                                           utf8.constData(), nullptr) != LXW_NO_ERROR)
                    ok = false;
            }
        // Closing writes the file; a failure there also fails the save.
        if (workbook_close(wb) != LXW_NO_ERROR) ok = false;
    }
    // The finished workbook replaces the target with the permissions of the file it replaces.
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    if (!ReplaceFileAtomic(tmpl, target)) return false;
    error.clear();
    return true;
}

QByteArray GridTblBytes(const GridTable& table) {
    QString out;
    out += QString::number(table.colCount()) + u',' + QString::number(table.rowCount()) + QStringLiteral("\r\n");
    for (int c = 0; c < table.colCount(); ++c)
        out += QStringLiteral("cw ") + QString::number(c) + u',' + QString::number(table.colWidth(c)) +
               QStringLiteral("\r\n");
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.colCount(); ++c) {
            const QString text = table.cell(c, r);
            if (text.isEmpty()) continue;
            out += QString::number(c) + u',' + QString::number(r) + u',' + escapeCell(text) + QStringLiteral("\r\n");
        }
    return out.toUtf8();
}

bool SaveGridTbl(const GridTable& table, const QString& path, QString& error) {
    const QByteArray bytes = GridTblBytes(table);
    if (!WriteFileAtomic(localPath(path), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        error = QStringLiteral("Cannot Create ") + path;
        return false;
    }
    error.clear();
    return true;
}

bool ParseGridTbl(GridTable& table, const QByteArray& bytes, const QString& path, QString& error) {
    // Preset so that every rejected line or header returns this message.
    error = QStringLiteral("File contains no data or corrupt file ") + path;
    const std::string text = DecodeTextBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    const std::vector<std::string> lines = SplitTextLines(text);
    size_t i = 0;
    while (i < lines.size() && QString::fromStdString(lines[i]).trimmed().isEmpty()) ++i;
    if (i >= lines.size()) return false;
    const QString head = QString::fromStdString(lines[i++]);
    const qsizetype comma = head.indexOf(u',');
    if (comma < 0) return false;
    int cols = 0, rows = 0;
    if (!parseInt(QStringView(head).left(comma), cols) || !parseInt(QStringView(head).mid(comma + 1), rows)) return false;
    // A header with zero, negative or over-limit sizes rejects the file.
    if (cols <= 0 || rows <= 0 || cols > MaxTblCols || rows > MaxTblRows) return false;

    GridTable scratch;
    scratch.setDefaultColWidth(table.defaultColWidth());
    scratch.setSize(cols, rows);
    // Widths of columns both tables have are carried over; later "cw" lines override them.
    for (int c = 0; c < std::min(cols, table.colCount()); ++c) scratch.setColWidth(c, table.colWidth(c));
    for (; i < lines.size(); ++i) {
        const QString line = QString::fromStdString(lines[i]);
        if (line.trimmed().isEmpty()) continue;
        // The "cw" prefix matches in any case; the column must lie in the table and the width must
        // be 0..10000.
        if (line.startsWith(QStringLiteral("cw "), Qt::CaseInsensitive)) {
            const QStringView rest = QStringView(line).mid(3);
            const qsizetype k = rest.indexOf(u',');
            int c = 0, w = 0;
            if (k < 0 || !parseInt(rest.left(k), c) || !parseInt(rest.mid(k + 1), w)) return false;
            if (c < 0 || c >= cols || w < 0 || w > 10000) return false;
            scratch.setColWidth(c, w);
            continue;
        }
        const qsizetype k1 = line.indexOf(u',');
        const qsizetype k2 = k1 < 0 ? -1 : line.indexOf(u',', k1 + 1);
        int c = 0, r = 0;
        // The text is everything after the second comma, so commas inside a cell survive.
        if (k2 < 0 || !parseInt(QStringView(line).left(k1), c) || !parseInt(QStringView(line).mid(k1 + 1, k2 - k1 - 1), r))
            return false;
        // A single cell outside the header's size fails the whole load.
        if (c < 0 || r < 0 || c >= cols || r >= rows) return false;
        scratch.setCell(c, r, unescapeCell(QStringView(line).mid(k2 + 1)));
    }
    // Only here is the caller's table replaced.
    table = std::move(scratch);
    error.clear();
    return true;
}

bool LoadGridTbl(GridTable& table, const QString& path, QString& error) {
    std::string bytes;
    if (!ReadFileBytes(localPath(path), bytes)) {
        error = QStringLiteral("Cannot open file ") + path;
        return false;
    }
    // Read errors and parse errors give different messages; parsing sets its own.
    return ParseGridTbl(table, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), path, error);
}

}  // namespace quor
