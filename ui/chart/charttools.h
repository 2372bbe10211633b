// Chart tools: drawn over the series in the chart's tool order and offered the mouse first.
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVariant>

#include <functional>
#include <memory>

namespace quor {

struct VectorPicture;
class Chart;
class ChartSeries;

class ChartTool {
public:
    virtual ~ChartTool() = default;
    bool active = true;
    Chart* chart() const { return chart_; }
    virtual void draw(QPainter& painter) {}
    // Drawn under the series (after the grid) instead of over them.
    virtual bool drawsBehindSeries() const { return false; }
    // Return true to take the event (the chart then does no zoom or panning for this press).
    virtual bool mousePress(QMouseEvent*) { return false; }
    virtual void mouseMove(QMouseEvent*) {}
    virtual void mouseRelease(QMouseEvent*) {}

protected:
    friend class Chart;
    Chart* chart_ = nullptr;
};

// Runs a callback after the chart has drawn its series (overlays a view paints itself).
class PaintAfterDrawTool : public ChartTool {
public:
    explicit PaintAfterDrawTool(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {}
    void draw(QPainter& painter) override {
        if (paint_) paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// Cross lines through the mouse position, or a circle around it.
class CursorTool : public ChartTool {
public:
    bool circleMode = false;
    int circleRadius = 10;
    bool followMouse = true;
    QPen pen{Qt::black, 1};
    QPointF position{-1, -1};  // pixels; negative: not shown
    void draw(QPainter& painter) override;
    void mouseMove(QMouseEvent* event) override;
};

// The part of an image tool's rectangle that its unscaled picture covers. The rectangle's full
// picture has the rectangle's rounded size, its pixel (0, 0) at the rectangle's rounded top-left
// corner; the window is the piece of it over the chart's plot area (the rest is never seen).
struct ImagePictureWindow {
    QPoint corner;            // chart pixel where the window's pixel (0, 0) is drawn (before rotation)
    QSize size;               // empty when nothing of the rectangle is over the plot area
    QPointF offset;           // the window's place in the full picture (whole pixels)
    QPointF origin;           // chart position (unrounded) that the window's pixel (0, 0) stands for:
                              // a value's picture pixel is its chart pixel minus this point
    bool whole = true;        // the window is the full picture
};

// A picture stretched over the rectangle spanned by the extremes of its point series:
// left and right at the smallest and largest X, top at the largest Y, bottom at the smallest
// (with flipVertical: top at the smallest Y). A vector drawing, when set, is drawn instead of the
// picture, placed by the same rule and drawn anew at every repaint.
class ImageTool : public ChartTool {
public:
    QImage picture;
    std::shared_ptr<const VectorPicture> drawing;
    ChartSeries* series = nullptr;
    bool flipVertical = false;
    int transparency = 0;   // percent, 0 opaque
    double rotation = 0;    // degrees, about the picture's top centre
    // The picture is the rectangle's picture window (pictureWindow) at screen resolution, in
    // screen orientation (row 0 at the top of the screen, column 0 at the left, whichever way
    // the axes run), drawn at the window's corner one picture pixel per screen pixel. Its size
    // stays within the plot area at any zoom.
    bool unscaled = false;
    QVariant tag;
    std::function<void(ImageTool*, QPainter&)> onBeforeDraw;
    std::function<void(ImageTool*, QPainter&)> onAfterDraw;
    std::function<void(ImageTool*, QMouseEvent*)> onMouseMove;
    // Raised only for presses inside the picture's rectangle: button and position (pixels).
    std::function<void(ImageTool*, Qt::MouseButton, QPointF)> onMousePress;
    // Told when the picture's rectangle changes, with the user pointer.
    std::function<void(ImageTool*, void*)> onResize;
    void* resizeUserData = nullptr;

    // The rectangle in chart pixels (left/top may exceed right/bottom on inverted axes);
    // empty when the series has no points.
    QRectF plotRect() const;
    // Axis values to pixels relative to the rectangle's top-left corner, and back.
    QPointF valueToRectPixel(double x, double y) const;
    void rectPixelToValue(QPointF p, double& x, double& y) const;
    // The part of the rectangle's full picture over the chart's plot area (for a rotated picture,
    // the part the rotated plot area can reach). Without a chart, the full picture.
    ImagePictureWindow pictureWindow() const;

    void draw(QPainter& painter) override;
    bool drawsBehindSeries() const override { return true; }
    bool mousePress(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;

private:
    QRectF lastRect_;
};

}  // namespace quor
