/*
 * Turns a DxfDrawing into an AutoCAD 2000 DXF file through dxflib and supplies the colour and text
 * conversions its entities need. WriteDxfDrawing builds the layer list, then has dxflib write the
 * header, tables and blocks (WriteTables) and each entity (WriteEntity) into a private temporary
 * file under the C locale. It reads the bytes back, checks the end marker and hands them to
 * WriteFileAtomic. Every entity's colour goes out twice: as the nearest index from a colour table
 * built once (AciTable, NearestAciColor) and as 0xRRGGBB true colour. Every canvas Y is negated on
 * the way out.
 */
#include "core/files/dxfdrawing.h"

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "core/files/textfile.h"
#include "core/numerics/clocalescope.h"

namespace quor {

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colours of the AutoCAD colour index: 1..9 named colours, 10..249 twenty-four hues in ten
// shades (full and half saturation at five brightnesses), 250..255 greys.
const std::array<Rgb, 256>& AciTable() {
    // Filled on the first call and shared afterwards; index 0 stays black, and NearestAciColor
    // never returns it.
    static const std::array<Rgb, 256> table = [] {
        std::array<Rgb, 256> t{};
        const Rgb named[10] = {{0, 0, 0},     {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                               {0, 0, 255},   {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
        for (int i = 0; i < 10; ++i) t[static_cast<size_t>(i)] = named[i];
        const double shade[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
        for (int i = 10; i < 250; ++i) {
            // Ten entries per hue, 15 degrees apart: 10..19 are hue 0, 20..29 hue 15, up to
            // 240..249 at hue 345.
            const double hue = (i / 10 - 1) * 15.0;
            const int j = i % 10;
            // The last digit picks the shade: j/2 selects one of the five brightnesses, and an odd
            // j selects the half-saturated variant.
            const double value = 255.0 * shade[j / 2];
            const bool half = j % 2 == 1;
            // Full saturation: HSV with S = 1; half: every channel halfway to the value.
            const double h = hue / 60.0;
            const int sector = static_cast<int>(std::floor(h)) % 6;
            const double f = h - std::floor(h);
            double rgb[3] = {0, 0, 0};
            switch (sector) {
                case 0: rgb[0] = 1; rgb[1] = f; rgb[2] = 0; break;
                case 1: rgb[0] = 1 - f; rgb[1] = 1; rgb[2] = 0; break;
                case 2: rgb[0] = 0; rgb[1] = 1; rgb[2] = f; break;
                case 3: rgb[0] = 0; rgb[1] = 1 - f; rgb[2] = 1; break;
                case 4: rgb[0] = f; rgb[1] = 0; rgb[2] = 1; break;
                default: rgb[0] = 1; rgb[1] = 0; rgb[2] = 1 - f; break;
            }
            int c[3];
            for (int k = 0; k < 3; ++k) {
                // For 20: h = 0.25, sector 0, f = 0.25, rgb (1, 0.25, 0), which at full saturation
                // and value 255 gives (255, 63, 0); for 21 the half form gives (1, 0.625, 0.5),
                // that is (255, 159, 127).
                const double u = half ? 0.5 + 0.5 * rgb[k] : rgb[k];
                c[k] = static_cast<int>(std::floor(u * value));
            }
            t[static_cast<size_t>(i)] = {c[0], c[1], c[2]};
        }
        const int greys[6] = {51, 91, 132, 173, 214, 255};
        for (int i = 0; i < 6; ++i) t[static_cast<size_t>(250 + i)] = {greys[i], greys[i], greys[i]};
        return t;
    }();
    return table;
}

// The low byte is red: 0x00FF8000 gives r 0x00, g 0x80, b 0xFF.
Rgb ToRgb(int32_t color) {
    const uint32_t c = static_cast<uint32_t>(color);
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// At least four upper-case hex digits, more when needed: 0xE9 gives "\U+00E9", 0x1F600 gives
// "\U+1F600".
void AppendCodePoint(std::string& out, uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(cp));
    out += buf;
}

// Colour index and true colour both come from e.color; -1 is the line width, and the line type
// follows the layer.
DL_Attributes Attributes(const DxfEntity& e) {
    return DL_Attributes(e.layer, NearestAciColor(e.color), DxfTrueColor(e.color), -1, "BYLAYER");
}

// Entities with the wrong number of points, or a text without a point or characters, are skipped
// without a trace; every Y is negated.
void WriteEntity(DL_Dxf& dxf, DL_WriterA& dw, const DxfEntity& e) {
    const auto& p = e.points;
    const DL_Attributes a = Attributes(e);
    switch (e.kind) {
        case DxfKind::Solid:
            if (p.size() != 4) return;
            // DXF's corners run 1-2-4-3: the third and fourth corners of an outline swap.
            dxf.writeSolid(dw,
                           DL_SolidData(p[0].x, -p[0].y, 0.0, p[1].x, -p[1].y, 0.0, p[3].x, -p[3].y, 0.0, p[2].x,
                                        -p[2].y, 0.0),
                           a);
            break;
        case DxfKind::Line:
            if (p.size() != 2) return;
            dxf.writeLine(dw, DL_LineData(p[0].x, -p[0].y, 0.0, p[1].x, -p[1].y, 0.0), a);
            break;
        case DxfKind::Outline:
            if (p.size() < 2) return;
            // The vertex count, then flag 1, the closed flag, so the last vertex joins the first
            // without being repeated.
            dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(p.size()), 0, 0, 1), a);
            for (const DxfPoint& q : p) dxf.writeVertex(dw, DL_VertexData(q.x, -q.y, 0.0, 0.0));
            dxf.writePolylineEnd(dw);
            break;
        case DxfKind::Text: {
            if (p.empty() || e.text.empty()) return;
            // Maps to dxflib's horizontal codes 0/1/2 and vertical codes 1/2/3
            // (bottom/middle/top); the alignment point equals the insertion point, so either
            // placement lands on p[0].
            const int h = e.hAlign == DxfHAlign::Left ? 0 : e.hAlign == DxfHAlign::Center ? 1 : 2;
            const int v = e.vAlign == DxfVAlign::Bottom ? 1 : e.vAlign == DxfVAlign::Middle ? 2 : 3;
            dxf.writeText(dw,
                          DL_TextData(p[0].x, -p[0].y, 0.0, p[0].x, -p[0].y, 0.0, e.height, 1.0, 0, h, v,
                                      DxfEscapeText(e.text), "Standard", 0.0),
                          a);
            break;
        }
    }
}

// Writes everything before the entities, in the order DXF needs. First the header, then the tables
// (viewport, three line types, the layers, one text style, view, UCS, app id, dim style, block
// records). Last come the model and paper space blocks; the caller opens the entity section
// afterwards.
void WriteTables(DL_Dxf& dxf, DL_WriterA& dw, const std::vector<std::string>& layers) {
    dxf.writeHeader(dw);
    dw.sectionEnd();
    dw.sectionTables();
    dxf.writeVPort(dw);
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();
    // The table count must match the loop below: every layer gets colour 7 and the continuous line
    // type.
    dw.tableLayers(static_cast<int>(layers.size()));
    for (const std::string& name : layers)
        dxf.writeLayer(dw, DL_LayerData(name, 0), DL_Attributes("", 7, 100, "CONTINUOUS", 1.0));
    dw.tableEnd();
    dw.tableStyle(1);
    // This "Standard" style is the one every TEXT entity names.
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();
    dw.sectionBlocks();
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space0");
    dw.sectionEnd();
}

// Reads the file as raw bytes; false when it cannot be opened or the read fails before end of
// file.
bool ReadWhole(const std::string& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    data = s.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

int NearestAciColor(int32_t color) {
    const Rgb c = ToRgb(color);
    // Pure black maps to 7 at once, without comparing any table entry.
    if (c.r == 0 && c.g == 0 && c.b == 0) return 7;
    const auto& table = AciTable();
    int best = 1;
    long bestDistance = -1;
    for (int i = 1; i < 256; ++i) {
        if (i == 7) continue;  // black or white by the background
        const Rgb& t = table[static_cast<size_t>(i)];
        const long d = static_cast<long>(t.r - c.r) * (t.r - c.r) + static_cast<long>(t.g - c.g) * (t.g - c.g) +
                       static_cast<long>(t.b - c.b) * (t.b - c.b);
        // Strict less-than keeps the lowest index on a tie; pure red (255, 0, 0) meets entry 1 at
        // distance 0.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int32_t DxfTrueColor(int32_t color) {
    const Rgb c = ToRgb(color);
    // Reorders the bytes: 0x000080FF (r 0xFF, g 0x80, b 0) gives 0xFF8000.
    return (c.r << 16) | (c.g << 8) | c.b;
}

std::string DxfEscapeText(const std::string& utf8) {
    std::string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            // Printable ASCII passes as it is, so a backslash stays single; tabs, line breaks,
            // other control bytes and DEL become escapes.
            if (b >= 0x20 && b < 0x7F) out += static_cast<char>(b);
            else AppendCodePoint(out, b);
            ++i;
            continue;
        }
        // Lead bytes 0xC2..0xDF start two bytes, 0xE0..0xEF three and 0xF0..0xF4 four; 0x80..0xC1
        // (continuations and overlong two-byte leads) and 0xF5 upward start nothing.
        int len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        if (b >= 0xF5) len = 0;
        uint32_t cp = len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char c = s[i + static_cast<size_t>(k)];
            if ((c & 0xC0) != 0x80) ok = false;
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, written "\U+00E9".
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        // A bad sequence costs one byte only, because scanning resumes at the next byte; each
        // stray continuation byte after it then gives its own U+FFFD, and a sequence cut off by
        // the string's end fails the same way.
        if (!ok) {
            AppendCodePoint(out, 0xFFFD);
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

bool WriteDxfDrawing(const std::string& path, const DxfDrawing& drawing, std::string& error) {
    std::vector<std::string> layers;
    // Layer "0" leads only when the drawing lacks it; otherwise it keeps its given place. Empty
    // names and repeats are dropped, and the first occurrence is kept.
    if (std::find(drawing.layers.begin(), drawing.layers.end(), "0") == drawing.layers.end()) layers.push_back("0");
    for (const std::string& l : drawing.layers)
        if (!l.empty() && std::find(layers.begin(), layers.end(), l) == layers.end()) layers.push_back(l);

    // dxflib writes to a file of its own: a private temporary file, then the bytes go to the
    // target in one atomic write.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    std::string tmp = (folder / "quor-dxf-XXXXXX").string();
    // mkstemp creates the file under a unique name by replacing XXXXXX; the descriptor is closed
    // at once because dxflib reopens the file by name.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        error = "Cannot create a temporary file for the drawing.";
        return false;
    }
    ::close(fd);
    // Removes the temporary file on every return below, success or failure.
    struct Unlink {
        std::string name;
        ~Unlink() { ::unlink(name.c_str()); }
    } unlinkTmp{tmp};

    {
        // dxflib prints numbers with the C library: the C locale while it writes.
        CLocaleScope cLocale;
        // The writer is destroyed and the locale restored when this block ends, before the file is
        // read back.
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(dxf.out(tmp.c_str(), DL_Codes::AC1015));
        if (!dw || dw->openFailed()) {
            error = "Cannot create a temporary file for the drawing.";
            return false;
        }
        WriteTables(dxf, *dw, layers);
        dw->sectionEntities();
        for (const DxfEntity& e : drawing.entities) WriteEntity(dxf, *dw, e);
        dw->sectionEnd();
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
        dw->dxfEOF();
        dw->close();
    }
    std::string data;
    // A drawing cut short (a full disk) lacks its end marker.
    if (!ReadWhole(tmp, data) || data.size() < 4 || data.find("EOF", data.size() > 8 ? data.size() - 8 : 0) == std::string::npos) {
        error = "The drawing could not be written.";
        return false;
    }
    // Until here the target path is untouched: every failure above leaves it as it was.
    if (!WriteFileAtomic(path, data)) {
        error = "Cannot write the file " + path + ".";
        return false;
    }
    return true;
}

}  // namespace quor
