#include "ui/pictures/dxfpicture.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <QTransform>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quor {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kByBlock = 0;
constexpr int kByLayer = 256;

// One straight piece or circular arc of a shape, in the coordinates of its block.
struct Piece {
    bool arc = false;
    QPointF a, b;                  // a line's ends
    double cx = 0, cy = 0, r = 0;  // an arc's circle
    double start = 0, sweep = 0;   // degrees, counter-clockwise positive
    QPointF arcPoint(double degrees) const {
        return {cx + r * std::cos(degrees * kDegree), cy + r * std::sin(degrees * kDegree)};
    }
};

// What an entity asks for its colour: an index of the drawing's colour table (or by layer, by
// block) or a colour of its own.
struct ColorRef {
    int index = kByLayer;
    int rgb = -1;
    std::string layer;
};

struct Shape {
    std::vector<Piece> pieces;  // consecutive: each starts where the one before ended, or moves
    ColorRef color;
};

struct Text {
    QPointF at;
    std::string text;
    double height = 0, angle = 0;  // degrees
    ColorRef color;
};

struct Insert {
    std::string block;
    QPointF at;
    double sx = 1, sy = 1, angle = 0;  // degrees
    int cols = 1, rows = 1;
    double colSpacing = 0, rowSpacing = 0;
    ColorRef color;
};

struct Container {
    QPointF base;
    std::vector<Shape> shapes;
    std::vector<Text> texts;
    std::vector<Insert> inserts;
};

// The colours of the drawing colour table: the first nine named, 10..249 hues in 24 steps of
// 15 degrees with five shades each in pairs of full and half saturation, 250..255 greys. Colour 7
// (white on a dark screen) is black on the white plan.
QColor tableColor(int index) {
    switch (index) {
        case 1: return QColor(255, 0, 0);
        case 2: return QColor(255, 255, 0);
        case 3: return QColor(0, 255, 0);
        case 4: return QColor(0, 255, 255);
        case 5: return QColor(0, 0, 255);
        case 6: return QColor(255, 0, 255);
        case 8: return QColor(128, 128, 128);
        case 9: return QColor(192, 192, 192);
        default: break;
    }
    if (index >= 10 && index <= 249) {
        const int hue = ((index - 10) / 10) * 15;
        const int shade = (index % 10) / 2;
        static constexpr double values[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
        const double saturation = index % 2 == 0 ? 1.0 : 0.5;
        return QColor::fromHsvF(hue / 360.0, saturation, values[shade]);
    }
    if (index >= 250 && index <= 255) {
        static constexpr int greys[6] = {51, 91, 132, 173, 214, 255};
        return QColor(greys[index - 250], greys[index - 250], greys[index - 250]);
    }
    return QColor(Qt::black);
}

class Collector : public DL_CreationAdapter {
public:
    Container model;
    std::map<std::string, Container> blocks;
    std::map<std::string, ColorRef> layers;

    void addLayer(const DL_LayerData& data) override { layers[data.name] = colorRef(); }
    void addBlock(const DL_BlockData& data) override {
        finishPolyline();
        current_ = &blocks[data.name];
        *current_ = Container{};
        current_->base = {data.bpx, data.bpy};
    }
    void endBlock() override {
        finishPolyline();
        current_ = &model;
    }
    void addLine(const DL_LineData& d) override {
        finishPolyline();
        Shape s{{lineTo({d.x1, d.y1}, {d.x2, d.y2})}, colorRef()};
        add(std::move(s));
    }
    void addArc(const DL_ArcData& d) override {
        finishPolyline();
        double sweep = std::fmod(d.angle2 - d.angle1, 360.0);
        if (sweep <= 0) sweep += 360.0;
        add(arcShape(d.cx, d.cy, d.radius, d.angle1, sweep));
    }
    void addCircle(const DL_CircleData& d) override {
        finishPolyline();
        add(arcShape(d.cx, d.cy, d.radius, 0, 360));
    }
    void addPolyline(const DL_PolylineData& d) override {
        finishPolyline();
        polyline_ = Polyline{};
        polyline_->closed = (d.flags & 1) != 0;
        polyline_->color = colorRef();
    }
    void addVertex(const DL_VertexData& d) override {
        if (polyline_) polyline_->vertices.push_back({QPointF(d.x, d.y), d.bulge});
    }
    void endSequence() override { finishPolyline(); }
    void addText(const DL_TextData& d) override {
        finishPolyline();
        Text t;
        // Aligned texts are placed by their alignment point.
        const bool aligned = d.hJustification != 0 || d.vJustification != 0;
        t.at = aligned ? QPointF(d.apx, d.apy) : QPointF(d.ipx, d.ipy);
        t.text = d.text;
        t.height = d.height;
        t.angle = d.angle / kDegree;  // the library hands the angle in radians
        t.color = colorRef();
        current_->texts.push_back(std::move(t));
    }
    void addInsert(const DL_InsertData& d) override {
        finishPolyline();
        Insert i;
        i.block = d.name;
        i.at = {d.ipx, d.ipy};
        i.sx = d.sx;
        i.sy = d.sy;
        i.angle = d.angle;
        i.cols = std::max(1, d.cols);
        i.rows = std::max(1, d.rows);
        i.colSpacing = d.colSp;
        i.rowSpacing = d.rowSp;
        i.color = colorRef();
        current_->inserts.push_back(std::move(i));
    }
    void finishPolyline() {
        if (!polyline_) return;
        Polyline p = std::move(*polyline_);
        polyline_.reset();
        const size_t n = p.vertices.size();
        if (n == 0) return;
        Shape s;
        s.color = p.color;
        const size_t segments = p.closed ? n : n - 1;
        for (size_t k = 0; k < segments; ++k) {
            const Vertex& from = p.vertices[k];
            const Vertex& to = p.vertices[(k + 1) % n];
            s.pieces.push_back(bulgePiece(from.at, to.at, from.bulge));
        }
        // A single vertex is a point: a line of no length keeps it in the extents.
        if (s.pieces.empty()) s.pieces.push_back(lineTo(p.vertices[0].at, p.vertices[0].at));
        add(std::move(s));
    }

private:
    struct Vertex {
        QPointF at;
        double bulge = 0;
    };
    struct Polyline {
        bool closed = false;
        std::vector<Vertex> vertices;
        ColorRef color;
    };
    Container* current_ = &model;
    std::optional<Polyline> polyline_;

    ColorRef colorRef() {
        const DL_Attributes a = getAttributes();
        return {a.getColor(), a.getColor24(), a.getLayer()};
    }
    static Piece lineTo(QPointF a, QPointF b) {
        Piece p;
        p.a = a;
        p.b = b;
        return p;
    }
    Shape arcShape(double cx, double cy, double r, double start, double sweep) {
        Piece p;
        p.arc = true;
        p.cx = cx;
        p.cy = cy;
        p.r = std::fabs(r);
        p.start = start;
        p.sweep = sweep;
        return Shape{{p}, colorRef()};
    }
    // The segment from a to b, an arc when the bulge (tangent of a quarter of the included
    // angle, counter-clockwise positive) is not 0.
    static Piece bulgePiece(QPointF a, QPointF b, double bulge) {
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        if (bulge == 0 || !std::isfinite(bulge) || (dx == 0 && dy == 0)) return lineTo(a, b);
        Piece p;
        p.arc = true;
        const double f = (1 - bulge * bulge) / (4 * bulge);
        p.cx = (a.x() + b.x()) / 2 - f * dy;
        p.cy = (a.y() + b.y()) / 2 + f * dx;
        p.r = std::hypot(dx, dy) * (1 + bulge * bulge) / (4 * std::fabs(bulge));
        p.start = std::atan2(a.y() - p.cy, a.x() - p.cx) / kDegree;
        p.sweep = 4 * std::atan(bulge) / kDegree;
        return p;
    }
    void add(Shape s) { current_->shapes.push_back(std::move(s)); }
};

// Places the collected entities in drawing coordinates.
class Expander {
public:
    Expander(const Collector& c, VectorPicture& out, size_t maxShapes) : c_(c), out_(out), maxShapes_(maxShapes) {}

    void container(const Container& box, const QTransform& t, const QColor& blockColor, int depth) {
        for (const Shape& s : box.shapes) {
            if (full()) return;
            shape(s, t, color(s.color, blockColor));
        }
        for (const Text& x : box.texts) {
            if (full()) return;
            text(x, t, color(x.color, blockColor));
        }
        for (const Insert& i : box.inserts) {
            if (full()) return;
            insert(i, t, color(i.color, blockColor), depth);
        }
    }
    bool truncated = false;

private:
    const Collector& c_;
    VectorPicture& out_;
    size_t maxShapes_;
    std::vector<std::string> open_;  // blocks being expanded (a block holding itself stops there)
    size_t shapes_ = 0;
    size_t instances_ = 0;  // block instances placed: an array of empty blocks costs time too
    size_t visits_ = 0;     // INSERTs looked at, placed or not

    bool full() {
        if (shapes_ < maxShapes_ && visits_ / 8 < maxShapes_) return false;
        truncated = true;
        return true;
    }
    // Whether another block instance may be placed.
    bool placesMore() {
        if (instances_ < maxShapes_) return true;
        truncated = true;
        return false;
    }
    QColor color(const ColorRef& ref, const QColor& blockColor) const {
        if (ref.rgb >= 0) return QColor((ref.rgb >> 16) & 0xFF, (ref.rgb >> 8) & 0xFF, ref.rgb & 0xFF);
        if (ref.index == kByBlock) return blockColor;
        if (ref.index == kByLayer) {
            const auto it = c_.layers.find(ref.layer);
            if (it == c_.layers.end()) return QColor(Qt::black);
            const ColorRef& layer = it->second;
            if (layer.rgb >= 0) return color(layer, blockColor);
            if (layer.index == kByLayer || layer.index == kByBlock) return QColor(Qt::black);
            return tableColor(std::abs(layer.index));
        }
        return tableColor(std::abs(ref.index));
    }
    void shape(const Shape& s, const QTransform& t, const QColor& c) {
        QPainterPath path;
        for (const Piece& p : s.pieces) {
            const QPointF start = p.arc ? p.arcPoint(p.start) : p.a;
            if (path.elementCount() == 0 || path.currentPosition() != start) path.moveTo(start);
            if (p.arc) {
                // The path's angles turn clockwise in its y-down frame: negated for y up.
                path.arcTo(QRectF(p.cx - p.r, p.cy - p.r, 2 * p.r, 2 * p.r), -p.start, -p.sweep);
                extentsOfArc(p, t);
            } else {
                path.lineTo(p.b);
                include(t.map(p.a));
                include(t.map(p.b));
            }
        }
        out_.strokes.push_back({t.map(path), c});
        ++shapes_;
    }
    void text(const Text& x, const QTransform& t, const QColor& c) {
        // Height and angle follow the transform's vertical unit vector.
        const QPointF origin = t.map(QPointF(0, 0));
        const QPointF up = t.map(QPointF(0, 1)) - origin;
        const QPointF along = t.map(QPointF(std::cos(x.angle * kDegree), std::sin(x.angle * kDegree))) - origin;
        VectorPicture::Label l;
        l.at = t.map(x.at);
        l.text = QString::fromStdString(x.text);
        l.height = x.height * std::hypot(up.x(), up.y());
        l.angle = std::atan2(along.y(), along.x()) / kDegree;
        l.color = c;
        include(l.at);
        out_.labels.push_back(std::move(l));
        ++shapes_;
    }
    void insert(const Insert& i, const QTransform& parent, const QColor& c, int depth) {
        ++visits_;
        const auto it = c_.blocks.find(i.block);
        if (it == c_.blocks.end()) return;
        if (depth >= kDxfMaxBlockDepth || std::find(open_.begin(), open_.end(), i.block) != open_.end()) {
            truncated = true;
            return;
        }
        open_.push_back(i.block);
        for (int row = 0; row < i.rows && !full() && placesMore(); ++row)
            for (int col = 0; col < i.cols && !full() && placesMore(); ++col) {
                ++instances_;
                QTransform t;
                t.translate(i.at.x(), i.at.y());
                t.rotate(i.angle);
                t.translate(col * i.colSpacing, row * i.rowSpacing);
                t.scale(i.sx, i.sy);
                t.translate(-it->second.base.x(), -it->second.base.y());
                container(it->second, t * parent, c, depth + 1);
            }
        open_.pop_back();
    }
    void include(QPointF p) { out_.include(p.x(), p.y()); }
    // The ends of the arc and, within its sweep, the angles where the placed arc turns in X or Y.
    void extentsOfArc(const Piece& p, const QTransform& t) {
        include(t.map(p.arcPoint(p.start)));
        include(t.map(p.arcPoint(p.start + p.sweep)));
        const double turns[2] = {std::atan2(t.m21(), t.m11()) / kDegree, std::atan2(t.m22(), t.m12()) / kDegree};
        const double lo = std::min(p.start, p.start + p.sweep), width = std::fabs(p.sweep);
        for (double base : turns)
            for (double a : {base, base + 180}) {
                double offset = std::fmod(a - lo, 360.0);
                if (offset < 0) offset += 360.0;
                if (offset <= width) include(t.map(p.arcPoint(a)));
            }
    }
};

// Counts the library allocates for before it reads the items counted (an LWPOLYLINE's vertices,
// a SPLINE's knots, control and fit points, a LEADER's vertices): every item takes at least one
// group of the file, so a count beyond the file's groups cannot be honest. The groups are walked
// as the library walks them, a code line and a value line each, and the counts read as it does.
bool CountsWithinTheFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
    }
    const long groups = static_cast<long>(lines.size() / 2);
    std::string entity;
    for (size_t k = 0; k + 1 < lines.size(); k += 2) {
        const auto code = static_cast<int>(std::strtol(lines[k].c_str(), nullptr, 10));
        const std::string& value = lines[k + 1];
        if (code == 0) {
            entity = value;
            continue;
        }
        const bool counted = (entity == "LWPOLYLINE" && code == 90) ||
                             (entity == "SPLINE" && (code == 72 || code == 73 || code == 74)) ||
                             (entity == "LEADER" && code == 76);
        if (counted && static_cast<int>(std::strtol(value.c_str(), nullptr, 10)) > groups) return false;
    }
    return true;
}

// The library reads numbers through streams and may set the program's global locale while it
// reads: the C locale is set for the read, and both the C library's and the C++ global locale are
// given back afterwards (a decimal comma locale would otherwise read "1.5" as 1).
class CLocaleWhileReading {
public:
    CLocaleWhileReading() : cpp_(std::locale()) {
        const char* now = std::setlocale(LC_ALL, nullptr);
        if (now != nullptr) c_ = now;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~CLocaleWhileReading() {
        std::locale::global(cpp_);  // sets the C library's locale too when it has a name
        if (!c_.empty()) std::setlocale(LC_ALL, c_.c_str());
    }

private:
    std::locale cpp_;
    std::string c_;
};

}  // namespace

bool ReadDxfPicture(const std::string& fileName, VectorPicture& picture, std::string& error, size_t maxShapes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        error = "the file cannot be read";
        return false;
    }
    if (!CountsWithinTheFile(fileName)) {
        error = "the file announces more points than it holds";
        return false;
    }
    Collector collector;
    try {
        const CLocaleWhileReading cLocale;
        DL_Dxf dxf;
        if (!dxf.in(fileName, &collector)) {
            error = "the file cannot be read";
            return false;
        }
        collector.finishPolyline();
    } catch (const std::exception&) {
        error = "the file is not a DXF drawing that can be read";
        return false;
    }
    VectorPicture read;
    Expander expander(collector, read, maxShapes);
    expander.container(collector.model, QTransform(), QColor(Qt::black), 0);
    if (read.empty() || !read.hasExtents) {
        error = "the file holds no lines, arcs, circles or texts that can be shown";
        return false;
    }
    picture = std::move(read);
    return true;
}

}  // namespace quor
