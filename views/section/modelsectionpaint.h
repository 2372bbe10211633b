// Painting of the model section into its picture: the layered cells one at a time (rectangles,
// or cells that follow the surface between stations or the relief), the inverting highlight,
// the value labels, the colour bar beside the plot, and the contour and smooth images of the
// software rasteriser. Everything works on a QImage through a small pixel mapping, so pictures,
// printing and tests paint without a chart.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "ui/viewkit/modelsectionstate.h"
#include "core/numerics/arrays.h"
#include "ui/palette/gradpalette.h"

class QPainter;

namespace quor {

class ImageTool;

// Section coordinates (position along the line, depth) to pixels of the section picture and
// chart pixels back to section coordinates. The picture's pixel of a value is the chart pixel
// minus the left (top) edge of the image rectangle; XToPixel and DepthToPixel round it.
class ModelSectionPixelMap {
public:
    ModelSectionPixelMap() = default;
    // A plain linear mapping: xLeft at pixel 0 and xRight at `width`, zTop at row 0 and zBottom at
    // `height`; the image rectangle's edge is at chart pixel (left, top).
    static ModelSectionPixelMap Linear(double xLeft, double xRight, double zTop, double zBottom, double width,
                                       double height, double left = 0.0, double top = 0.0);
    // Through the axes of the image tool's series (logarithmic and inverted axes honoured),
    // relative to the tool's picture window as it is now (the part of the image rectangle over
    // the plot area), in screen orientation.
    static ModelSectionPixelMap FromImageTool(const ImageTool& tool);

    // Unrounded picture pixels (the smooth modes place their vertices with them).
    double XToImage(double x) const;
    double DepthToImage(double z) const;
    int XToPixel(double x) const;
    int DepthToPixel(double z) const;
    // Axis values at a chart pixel (mouse coordinates).
    double PixelToX(double px) const;
    double PixelToDepth(double py) const;

    double left() const { return left_; }
    double top() const { return top_; }

private:
    // chart pixel = scale * value + offset where no axis functions are set
    double xScale_ = 1.0, xOffset_ = 0.0, zScale_ = 1.0, zOffset_ = 0.0;
    double left_ = 0.0, top_ = 0.0;
    std::function<double(double)> xToChart_, zToChart_, chartToX_, chartToZ_;
};

// The painting routines of a model section over its data, a pixel mapping and a picture.
// A painter is cheap: make one per repaint. Only the picture (and, for the smooth modes, the
// palette's table when the texture is built here) are written.
class ModelSectionPainter {
public:
    // `palette` colours the contour and smooth modes and their colour bar (may be null: the
    // texture is then state.textureColors); `relief` are the relief points of the project
    // (topographyPoints), at least two of them switch mode 1 to cells that follow the relief.
    ModelSectionPainter(const ModelSectionState& state, const ModelSectionPixelMap& map, QImage& image,
                        TGradPalette* palette = nullptr, const arofcomplexM* relief = nullptr);
    ~ModelSectionPainter();
    ModelSectionPainter(const ModelSectionPainter&) = delete;
    ModelSectionPainter& operator=(const ModelSectionPainter&) = delete;

    // ---- layered modes ----
    // One cell; with highlight its outline is inverted (a second highlight restores the pixels).
    void PaintCell(int station, int layer, bool highlight);
    void RedrawCell(int station, int layer) { PaintCell(station, layer, false); }
    void HighlightCell(int station, int layer) { PaintCell(station, layer, true); }
    // Every layer of a station (modes 0 and 1), or the whole image (modes 2 and 3).
    void PaintColumn(int station);
    // Every station of the line (modes 0 and 1), or the whole image (modes 2 and 3).
    void RepaintSection();
    // The cells an edit changed: kind 0 a value (that cell), 1 a thickness (that layer and every
    // layer below), 2 a depth (the cells above and below the boundary).
    void RefreshEditedLayer(int station, int kind, int layer);
    // The whole picture white (when the section is built).
    void ClearImage();
    // The value label of a cell, centred between (x1, y1) and (x2, y2), drawn only when it fits.
    void DrawCellLabel(int x1, int y1, double value, int y2, int x2);

    // ---- contour and smooth modes ----
    // White background, the contour (mode 2) or smooth (mode 3) image, then the cell labels.
    void RenderImage();
    void RenderSmooth();
    void RenderContour();
    void DrawSmoothCellLabel(int station, int layer);
    // 0 at valueMax, 1 at valueMin (on the logarithmic scale when logScale); a value <= 0 on the
    // logarithmic scale takes the bottom of the scale.
    double TextureCoordinate(double v) const;
    static double TextureCoordinate(const ModelSectionState& state, double v);

    // ---- colour bar ----
    // The bar at (left, top), `height` by `width` pixels, labels in labelFont, the caption (HTML-like
    // text) above it. Bands of the level colours in modes 0 and 1, rows of the palette's table in
    // modes 2 and 3.
    static void DrawColorBar(const ModelSectionState& state, const TGradPalette* palette, QPainter& canvas, int left,
                             int top, const QString& caption, const FontRecord& labelFont, int height, int width);

    // The 251 texture colours from the palette (GetColors(250)), copied into its table for the
    // colour bar, then reversed so that entry 0 is the top of the scale.
    static void BuildPaletteTexture(TGradPalette& palette, arofintM& textureColors);

    // ---- the steps, public for the tests ----
    // The label text of a value: rounded (|v| > 10 to an integer, > 1 to one decimal, > 0.1 to
    // two, any other non-zero value to its leading digit), then in the significant form.
    static std::string CellLabelText(double v);
    // The label is drawn only when 1.3 times its width and height fit inside the cell.
    static bool CellLabelFits(int textWidth, int textHeight, int x1, int y1, int x2, int y2);
    // The least decimals of a colour bar label (LevelLabelMinimumDecimals): from the spacing to
    // the neighbouring level and the level itself; a spacing <= 0 or not finite leaves the level
    // alone to decide. The bar's labels themselves are LevelLabels of the levels.
    static int LevelLabelDecimals(double level, double spacing);
    // The fixed-point text of a level with the given decimals.
    static std::string LevelLabelText(double level, int decimals);
    // Adds d to depths unless a depth within 0.1 % of it (relative to the larger magnitude, 1e-10
    // the smallest divisor) is already there.
    static void AddUniqueDepth(arofdoubleM& depths, double d);
    static void SortDepths(arofdoubleM& depths);
    // Relative depths at which the contour image of stations a and a + 1 places its vertices.
    static arofdoubleM ContourDepths(const StationData& a, const StationData& b, double zBottom);
    // The value profile of a station over depth below its surface (natural logarithms of the
    // values when logScale), evaluated with InterpolateInPairs.
    static arofcomplexM BuildValueProfile(const StationData& station, int parameter, bool logScale);

    // Ends painting with QPainter (the picture can then be read or written directly).
    void finish();

private:
    const ModelSectionState& state_;
    const ModelSectionPixelMap map_;  // a copy: callers may pass a temporary
    QImage& image_;
    TGradPalette* palette_;
    const arofcomplexM* relief_;
    std::unique_ptr<QPainter> painter_;
    arofintM texture_;
    struct LabelFont {
        QFont font;
        QColor color;
        int height = 0, ascent = 0;
    };
    std::unique_ptr<LabelFont> labelFont_;

    QPainter& canvas();
    // The marks font of the labels, measured once per painter (the canvas takes it).
    const LabelFont& labelFont();
    // The label text of a value at (x, y), its top left corner.
    void drawLabelText(int x, int y, const QString& text, double value);
    // The label of a cell of line station a: as DrawCellLabel, but in a column that the line's
    // end cuts in half a label too wide for the half is judged against the whole column and
    // drawn against the line's end, where it keeps clear of the neighbouring column's labels.
    // With `spillOnly` only such a label is drawn; true when one was.
    bool drawStationCellLabel(int a, int x1, int y1, double value, int y2, int x2, bool spillOnly = false);
    // The cell box of the rectangle mode (x1, y1) - (x2, y2) as a rectangle's corners.
    QRect rectangleCellBox(int a, int b) const;
    // The labels of the half columns beside station a that reach over it, drawn again within
    // the cell of a just painted.
    void redrawSpilledLabels(int a, const QRect& cell);
    // The side of the cell (x1 .. x2) at which the line's end cuts station a's column (-1 at x1,
    // 1 at x2, 0 not cut), with the station of the column beside it.
    int cutColumnSide(int a, int x1, int x2, int& neighbour) const;
    // Picture pixels of unrounded picture coordinates, rounded and kept within a wide guard
    // band around the picture (a zoomed-in axis puts far edges millions of pixels away; a
    // rectangle clamped to the band covers the same pixels of the picture).
    int guardedX(double x) const;
    int guardedY(double y) const;
    // The row the section's bottom edge lies on or beyond: the picture's bottom when depth runs
    // down the screen, its top when the depth axis runs upwards.
    int bottomRow() const;
    // A polygon or polyline of whole-pixel corners: drawn as integer points when they all lie
    // inside the guard band, else clipped to it first.
    void drawGuardedPolygon(QPainter& p, const QPolygonF& corners);
    void drawGuardedPolyline(QPainter& p, const QPointF* corners, int count);
    bool reliefMode() const;
    // The station at index a when it can be painted: it has the parameter and a column.
    const StationData* paintable(int a) const;
    double surfaceOf(int a) const;  // depth[0] of the line's station a (NaN when none)
    // Colour of layer b of a station and whether its neighbours above and below differ.
    struct CellColors {
        bool last = false;
        int32_t color = 0;
        bool topChange = false, bottomChange = false;
    };
    CellColors cellColors(const StationData& s, int b) const;
    void paintRectangleCell(int a, int b, bool highlight);
    void paintSurfaceCell(int a, int b, bool highlight);
    void paintReliefCell(int a, int b, bool highlight);
    bool ensureTexture();
};

}  // namespace quor
