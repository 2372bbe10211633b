// The 3D chart of the sections viewer: an OpenGL canvas of our own that draws the section meshes
// as textured, lit polygons in a box of three axes (bottom = plan X "x", depth = plan Y "y",
// left = z "z", inverted and labelled in heights), with the colour scale painted over the frame.
// Values become colours through the palette strip, a texture one texel high; the vertex and
// texture-coordinate buffers are built when a mesh or the colour limits change, never per frame.
//
// Tests: grabFramebuffer renders a frame without showing the chart. Qt's offscreen platform
// cannot flush a window in which an OpenGL widget is visible (the event loop crashes inside Qt
// there), so tests keep the chart hidden or never run the event loop while it is shown.
#pragma once

#include <QImage>
#include <QRectF>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/viewer3d/render3d.h"
#include "ui/chart/printpanel.h"

namespace quor {

class Chart3 : public QOpenGLWidget, protected QOpenGLFunctions, public PrintPanel {
    Q_OBJECT
public:
    explicit Chart3(SectionViewerState& state, QWidget* parent = nullptr);
    ~Chart3() override;

    // True when an OpenGL context can be made on this display.
    static bool OpenGLAvailable();

    // The view: zoom 20, rotation 360, elevation 360, no offsets, perspective 50 at creation.
    View3DState view;
    // Axis ranges (set by ApplyAxisScales).
    AxisRanges3 axes;
    // Ambient share of the lighting.
    double ambient = 0.35;
    // Called after every resize (the axis lengths in pixels changed).
    std::function<void()> onResized;
    // Label height of the axes in pixels.
    static constexpr int kLabelPixels = 16;
    // Which tick labels of one axis are written, in tick order: a label that would overlap one
    // already written, of this axis or of the axes written before (taken, which gets the boxes
    // written), is left out: an axis seen end-on would pile its numbers up, and at an oblique
    // view the labels of two axes meet at the corner they share.
    static std::vector<bool> SpacedLabels(const std::vector<QRectF>& boxes);
    static std::vector<bool> SpacedLabels(const std::vector<QRectF>& boxes, std::vector<QRectF>& taken);

    // Palette table of 514 colours (TGradPalette.GetColors(513)): its strip becomes the texture
    // at the next frame and the colour scale picture is freed.
    void setPaletteTable(const arofintM& table);
    const arofintM& paletteStrip() const { return strip_; }
    // Forgets the uploaded texture: the strip is uploaded again at the next frame.
    void clearTextureCache() { textureDirty_ = true; }
    // The meshes changed: the buffers are rebuilt at the next frame.
    void sectionsChanged();

    // Axis lengths in pixels (bottom, depth, left) for the current size.
    double bottomAxisLength() const;
    double depthAxisLength() const;
    double leftAxisLength() const;
    // The projection of the current size, axes and view; and a data point on the canvas.
    Projection3D projection() const;
    ScreenPoint projectPoint(double x, double y, double z) const;

    // The colour scale: DrawColorScale makes picture when it is null (and moves the colour
    // limits to its rounded ticks); PaintColorScale draws the cached picture at (left, top).
    void DrawColorScale(int left, int top, QImage& picture, int bottom, int right);
    void PaintColorScale(QPainter& painter, int left, int top, int bottom, int right);
    // For the printout: the colour scale at the colour bar rectangle of a panel drawn into target.
    void PaintColorScaleHook(QPainter& painter, const QRect& target);
    void FreeColorScale() { colorBarBitmap_ = QImage(); }
    const QImage& colorBarBitmap() const { return colorBarBitmap_; }
    // Text height of the colour scale's font.
    int colorScaleTextHeight() const;

    // How often the GPU buffers were built (they are never built per frame).
    int bufferBuilds() const { return bufferBuilds_; }
    const SectionBuffers& buffers() const { return buffers_; }

    // PrintPanel
    QObject* panelObject() override { return this; }
    QSize panelSize() const override { return size(); }
    void renderPanel(QPainter& painter, const QRect& target) override;
    QString panelName() const override { return objectName(); }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void RenderSectionsGL(const Projection3D& projection);
    void uploadBuffers();
    void uploadTexture();
    void paintAxes(QPainter& painter, const Projection3D& projection);
    void releaseGL();

    SectionViewerState& state_;
    arofintM table_;
    arofintM strip_;
    QImage colorBarBitmap_;
    SectionBuffers buffers_;
    bool buffersDirty_ = true;
    bool textureDirty_ = true;
    bool printing_ = false;
    int bufferBuilds_ = 0;

    std::unique_ptr<QOpenGLShaderProgram> program_;
    QOpenGLBuffer positionBuffer_{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer texCoordBuffer_{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indexBuffer_{QOpenGLBuffer::IndexBuffer};
    GLuint texture_ = 0;
    bool glReady_ = false;
    // The context's "about to be destroyed" to releaseGL; cut in the destructor.
    QMetaObject::Connection contextConnection_;
};

}  // namespace quor
