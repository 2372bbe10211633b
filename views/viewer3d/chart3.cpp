/*
 * Draws the sections in 3D with OpenGL in a QOpenGLWidget. Each frame paints the axis box with
 * QPainter into an overlay image, then draws the sections' triangles coloured through a one-row
 * palette texture, then the colour scale on top. A palette or section change only marks the
 * texture or the buffers as dirty, calls FreeColorScale and asks for an update; paintGL does the
 * upload while the context is current. The colour-scale picture in colorBarBitmap_ is made only
 * while it is empty. GL resources are made in initializeGL and released before their context goes
 * away or in the destructor.
 */
#include "views/viewer3d/chart3.h"

#include <QFontMetrics>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quor {

namespace {

// Colours are packed with red in the lowest byte, green in the next and blue in the third:
// 0x0000FF is pure red.
QColor ColorOf(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The clip matrix places each vertex; the eye-space position goes to the fragment shader for
// lighting; texS picks the palette entry.
const char* kVertexShader = R"(
attribute vec3 position;
attribute float texS;
uniform mat4 clip;
uniform mat4 eye;
varying float vS;
varying vec3 vEye;
void main() {
    vS = texS;
    vEye = (eye * vec4(position, 1.0)).xyz;
    gl_Position = clip * vec4(position, 1.0);
}
)";

// The palette texel, lit by light 0 (diffuse) over the ambient share; unlit sections take the
// texel as it is.
const char* kFragmentShader = R"(
uniform sampler2D strip;
uniform vec3 normal;
uniform vec3 lightPos;
uniform float ambient;
uniform float lit;
varying float vS;
varying vec3 vEye;
void main() {
    vec3 c = texture2D(strip, vec2(vS, 0.5)).rgb;
    float k = 1.0;
    if (lit > 0.5) {
        vec3 l = normalize(lightPos - vEye);
        k = ambient + (1.0 - ambient) * max(dot(normal, l), 0.0);
    }
    gl_FragColor = vec4(c * k, 1.0);
}
)";

// The same 11-pixel font is used to measure and to paint the colour scale, so the picture's width
// and row heights match its text.
QFont ScaleFont() {
    QFont f;
    f.setPixelSize(11);
    return f;
}

}  // namespace

Chart3::Chart3(SectionViewerState& state, QWidget* parent) : QOpenGLWidget(parent), state_(state) {
    setObjectName(QStringLiteral("Chart3"));
    // Starts from the default format and adds a 24-bit depth buffer and 4 samples per pixel.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    format.setSamples(4);  // antialiasing
    setFormat(format);
    setMinimumSize(200, 200);
    // The strip is built at once, so the first texture upload has colours.
    UpdatePaletteStrip(table_, strip_);
}

Chart3::~Chart3() {
    // The QOpenGLWidget destructor destroys the context after this one ran: its "about to be
    // destroyed" must no longer reach releaseGL, whose object is no Chart3 by then.
    disconnect(contextConnection_);
    // Runs while the object is still a Chart3, so the GL objects are deleted in their own context.
    releaseGL();
}

bool Chart3::OpenGLAvailable() {
    // A throwaway context and offscreen surface: true only if the context is created and can be
    // made current on the surface.
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

void Chart3::releaseGL() {
    // A second call, or one before initializeGL, does nothing, because glReady_ stays false after
    // a release.
    if (!glReady_ || !context()) return;
    // The context must be current so the buffers and texture are deleted in the context that owns
    // them.
    makeCurrent();
    positionBuffer_.destroy();
    texCoordBuffer_.destroy();
    indexBuffer_.destroy();
    if (texture_) glDeleteTextures(1, &texture_);
    texture_ = 0;
    program_.reset();
    glReady_ = false;
    doneCurrent();
}

void Chart3::setPaletteTable(const arofintM& table) {
    // The texture upload waits for paintGL, where the context is current; the table is kept to
    // colour the scale's rows.
    table_ = table;
    UpdatePaletteStrip(table_, strip_);
    textureDirty_ = true;
    FreeColorScale();
    update();
}

void Chart3::sectionsChanged() {
    // Only flags: the buffers are rebuilt from the state on the next paint.
    buffersDirty_ = true;
    FreeColorScale();
    update();
}

Projection3D Chart3::projection() const {
    // Built anew on each call from the current size, axes and view, so the axis lengths and
    // projectPoint follow every resize.
    Projection3D p;
    p.setup(width(), height(), axes, view);
    return p;
}

double Chart3::bottomAxisLength() const { return projection().boxWidth(); }
double Chart3::depthAxisLength() const { return projection().boxDepth(); }
double Chart3::leftAxisLength() const { return projection().boxHeight(); }

ScreenPoint Chart3::projectPoint(double x, double y, double z) const { return projection().projectData(x, y, z); }

int Chart3::colorScaleTextHeight() const { return std::abs(QFontMetrics(ScaleFont()).height()); }

// ---- colour scale ----

void Chart3::DrawColorScale(int left, int top, QImage& picture, int bottom, int right) {
    // A cached picture is kept as it is; it is made again only after it has been emptied.
    if (!picture.isNull()) return;
    ColorScaleLayout l;
    // When the layout fails, the picture stays null and nothing is painted.
    if (!LayoutColorScale(state_, left, top, bottom, right, colorScaleTextHeight(), l)) return;
    // The labels stand right of the bar at x = 20: the picture is widened for the longest, so
    // that every label is whole.
    const QFontMetrics metrics(ScaleFont());
    // The width grows to fit the longest label right of x = 20, plus 2 pixels. A layout width of
    // 60 and a 50-pixel label give 20 + 50 + 2 = 72.
    int width = l.width;
    for (const std::string& label : l.labels)
        width = std::max(width, 20 + metrics.horizontalAdvance(QString::fromStdString(label)) + 2);
    picture = QImage(width, l.pictureHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setFont(ScaleFont());
    const int th = l.textHeight;
    // Each bar row takes its colour from table_ by the layout's index; an index outside the table
    // gives colour 0, black.
    for (int r = 0; r < l.barHeight; ++r) {
        const size_t index = static_cast<size_t>(l.rowColorIndex[static_cast<size_t>(r)]);
        p.setPen(ColorOf(index < table_.size() ? table_[index] : 0));
        // The bar is 15 pixels wide and starts one text height down, leaving room for the top
        // label.
        p.drawLine(0, th + r, 15, th + r);
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, th, 15, l.barHeight);
    for (size_t k = 0; k < l.ticks.size(); ++k) {
        const double y = l.tickY[k];
        p.drawLine(QPointF(15, y), QPointF(18, y));
        // The label's top is half a text height above the tick; adding the ascent turns that into
        // the baseline, so the text is centred on the tick.
        p.drawText(QPoint(20, RoundToInt(y - th / 2.0) + QFontMetrics(p.font()).ascent()),
                   QString::fromStdString(l.labels[k]));
    }
}

void Chart3::PaintColorScale(QPainter& painter, int left, int top, int bottom, int right) {
    DrawColorScale(left, top, colorBarBitmap_, bottom, right);
    if (!colorBarBitmap_.isNull()) painter.drawImage(left, top, colorBarBitmap_);
}

void Chart3::PaintColorScaleHook(QPainter& painter, const QRect& target) {
    // colorBarRect is used as left, right, top, bottom at indices 0, 1, 2, 3.
    const auto& r = state_.colorBarRect;
    painter.save();
    painter.translate(target.topLeft());
    // Widget coordinates are scaled into the target; a zero-sized widget skips the scaling rather
    // than dividing by zero.
    if (width() > 0 && height() > 0)
        painter.scale(static_cast<double>(target.width()) / width(), static_cast<double>(target.height()) / height());
    PaintColorScale(painter, r[0], r[2], r[3], r[1]);
    painter.restore();
}

void Chart3::renderPanel(QPainter& painter, const QRect& target) {
    // With printing_ set, the grab's paintGL leaves the colour scale out of the frame; the hook
    // below then paints it once, scaled into the target.
    printing_ = true;
    const QImage frame = grabFramebuffer();
    printing_ = false;
    painter.drawImage(target, frame);
    PaintColorScaleHook(painter, target);
}

// ---- OpenGL ----

void Chart3::initializeGL() {
    initializeOpenGLFunctions();
    program_ = std::make_unique<QOpenGLShaderProgram>();
    program_->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
    program_->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader);
    // Locations 0 and 1 are bound before linking, to match the attribute arrays set in
    // RenderSectionsGL.
    program_->bindAttributeLocation("position", 0);
    program_->bindAttributeLocation("texS", 1);
    // If linking fails, program_ is reset: paintGL then skips the sections but still paints the
    // axes and the colour scale.
    if (!program_->link()) {
        qWarning("3D chart: the shaders do not link: %s", qPrintable(program_->log()));
        program_.reset();
    }
    positionBuffer_.create();
    texCoordBuffer_.create();
    indexBuffer_.create();
    glGenTextures(1, &texture_);
    // The dirty flags make the first paint upload the texture and the buffers.
    glReady_ = true;
    buffersDirty_ = true;
    textureDirty_ = true;
    // The widget makes a new context when it moves to another window; the resources go with the
    // old one (released while it can still be made current).
    disconnect(contextConnection_);
    contextConnection_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &Chart3::releaseGL);
}

// Nothing to do: paintGL reads the size for the projection and sets the viewport itself.
void Chart3::resizeGL(int, int) {}

void Chart3::resizeEvent(QResizeEvent* e) {
    QOpenGLWidget::resizeEvent(e);
    // onResized is called after the base class has handled the new size.
    if (onResized) onResized();
}

void Chart3::uploadTexture() {
    // The strip is padded to PaletteStripWidth with black when it is shorter; every texel is
    // opaque.
    std::vector<uint8_t> rgba(static_cast<size_t>(PaletteStripWidth) * 4);
    for (size_t i = 0; i < static_cast<size_t>(PaletteStripWidth); ++i) {
        const int32_t c = i < strip_.size() ? strip_[i] : 0;
        rgba[4 * i] = static_cast<uint8_t>(c & 0xFF);
        rgba[4 * i + 1] = static_cast<uint8_t>((c >> 8) & 0xFF);
        rgba[4 * i + 2] = static_cast<uint8_t>((c >> 16) & 0xFF);
        rgba[4 * i + 3] = 255;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // One row of 4-byte texels is packed tightly; alignment 1 keeps any width from being padded.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, PaletteStripWidth, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Nearest filtering gives each fragment exactly one palette colour, with no blend between
    // neighbouring bands; clamping holds s = 0 and s = 1 on the end texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textureDirty_ = false;
}

void Chart3::uploadBuffers() {
    // bufferBuilds_ counts how many times the buffers were rebuilt.
    BuildSectionBuffers(state_, buffers_);
    ++bufferBuilds_;
    positionBuffer_.bind();
    // Sizes are given in bytes: element count times element size.
    positionBuffer_.allocate(buffers_.positions.data(), static_cast<int>(buffers_.positions.size() * sizeof(float)));
    texCoordBuffer_.bind();
    texCoordBuffer_.allocate(buffers_.texCoords.data(), static_cast<int>(buffers_.texCoords.size() * sizeof(float)));
    indexBuffer_.bind();
    indexBuffer_.allocate(buffers_.indices.data(), static_cast<int>(buffers_.indices.size() * sizeof(uint32_t)));
    positionBuffer_.release();
    buffersDirty_ = false;
}

void Chart3::paintGL() {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Projection3D proj = projection();
    // Sections are drawn only when the list has more than one entry.
    const bool anySection = state_.sections.size() > 1;
    // The colour scale first: making its picture moves the limits to its rounded ticks, and the
    // sections are coloured with those.
    const auto& bar = state_.colorBarRect;
    if (anySection) DrawColorScale(bar[0], bar[2], colorBarBitmap_, bar[3], bar[1]);
    // The box and the axes under the sections, painted in a picture of their own (text drawn
    // straight into the GL frame is not reliable on every driver).
    {
        QImage overlay(size(), QImage::Format_ARGB32_Premultiplied);
        overlay.fill(Qt::transparent);
        QPainter axesPainter(&overlay);
        axesPainter.setRenderHint(QPainter::Antialiasing);
        paintAxes(axesPainter, proj);
        axesPainter.end();
        QPainter painter(this);
        painter.drawImage(0, 0, overlay);
    }
    if (anySection && glReady_ && program_) {
        // The painter leaves its own state behind.
        glViewport(0, 0, static_cast<GLsizei>(width() * devicePixelRatioF()),
                   static_cast<GLsizei>(height() * devicePixelRatioF()));
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (textureDirty_) uploadTexture();
        // The buffers are also rebuilt when they no longer match the limits, for example after the
        // colour scale above moved the limits to its ticks.
        if (buffersDirty_ || !BuffersMatchLimits(state_, buffers_)) uploadBuffers();
        RenderSectionsGL(proj);
    }
    // While printing, renderPanel paints the scale itself.
    if (anySection && !printing_) {
        QPainter painter(this);
        PaintColorScale(painter, bar[0], bar[2], bar[3], bar[1]);
    }
}

void Chart3::RenderSectionsGL(const Projection3D& proj) {
    // With no ranges nothing is drawn and the depth test is never turned on.
    if (buffers_.ranges.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a later triangle at equal depth replace an earlier one.
    glDepthFunc(GL_LEQUAL);
    // Culling is off, so each section shows from both sides.
    glDisable(GL_CULL_FACE);
    program_->bind();
    const auto clip = proj.clipMatrix(buffers_.origin);
    const auto eye = proj.eyeMatrix(buffers_.origin);
    program_->setUniformValue("clip", QMatrix4x4(clip.data()).transposed());
    program_->setUniformValue("eye", QMatrix4x4(eye.data()).transposed());
    const Vec3 light = proj.eyeLightPosition();
    program_->setUniformValue("lightPos", QVector3D(float(light.x), float(light.y), float(light.z)));
    program_->setUniformValue("ambient", float(ambient));
    // The sampler reads texture unit 0, which is the unit the texture is bound to next.
    program_->setUniformValue("strip", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);

    positionBuffer_.bind();
    program_->enableAttributeArray(0);
    // Attribute 0 takes three floats per vertex and attribute 1 one float, both packed with no
    // stride.
    program_->setAttributeBuffer(0, GL_FLOAT, 0, 3);
    texCoordBuffer_.bind();
    program_->enableAttributeArray(1);
    program_->setAttributeBuffer(1, GL_FLOAT, 0, 1);
    indexBuffer_.bind();
    for (const SectionDrawRange& range : buffers_.ranges) {
        // A section that cannot be drawn is skipped, but its range stays in the buffers.
        if (!SectionDrawable(state_, range.section)) continue;
        bool lit = false;
        // SectionNormal also decides lit; the normal is turned into eye space to match vEye and
        // lightPos.
        const Vec3 n = proj.eyeDirection(SectionNormal(state_.sections[range.section], proj, lit));
        program_->setUniformValue("normal", QVector3D(float(n.x), float(n.y), float(n.z)));
        program_->setUniformValue("lit", lit ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(range.firstIndex) * sizeof(uint32_t)));
    }
    indexBuffer_.release();
    program_->disableAttributeArray(0);
    program_->disableAttributeArray(1);
    positionBuffer_.release();
    program_->release();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_DEPTH_TEST);
}

// ---- axes ----

std::vector<bool> Chart3::SpacedLabels(const std::vector<QRectF>& boxes) {
    // Spacing within one list only, starting from no taken boxes.
    std::vector<QRectF> taken;
    return SpacedLabels(boxes, taken);
}

std::vector<bool> Chart3::SpacedLabels(const std::vector<QRectF>& boxes, std::vector<QRectF>& taken) {
    // Greedy: a label is shown only if it overlaps no box already taken, so earlier labels win.
    // For boxes A, B overlapping A, and C clear of both, the result is true, false, true. Every
    // shown box is added to taken, so later calls avoid it.
    std::vector<bool> shown(boxes.size(), false);
    for (size_t k = 0; k < boxes.size(); ++k) {
        const QRectF& box = boxes[k];
        if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& t) { return t.intersects(box); })) continue;
        shown[k] = true;
        taken.push_back(box);
    }
    return shown;
}

void Chart3::paintAxes(QPainter& painter, const Projection3D& proj) {
    const double W = proj.boxWidth(), H = proj.boxHeight(), D = proj.boxDepth();
    const auto at = [&](double x, double y, double z) {
        const ScreenPoint s = proj.project({x, y, z});
        return QPointF(s.x, s.y);
    };
    QFont font;
    font.setPixelSize(kLabelPixels);
    painter.setFont(font);
    const QFontMetrics fm(font);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    // Box edges of the back wall and the floor.
    const QPointF back[4] = {at(0, 0, D), at(W, 0, D), at(W, H, D), at(0, H, D)};
    painter.drawPolygon(back, 4);
    painter.drawLine(at(0, H, 0), at(0, H, D));
    painter.drawLine(at(W, H, 0), at(W, H, D));
    painter.drawLine(at(0, H, 0), at(W, H, 0));
    painter.drawLine(at(0, 0, 0), at(0, H, 0));

    enum class Side { Below, Left, Right };
    struct Axis {
        AxisRange range;
        double factor;  // labels show value * factor
        QString title;
        Side side;
        std::function<QPointF(double)> pos;  // value -> canvas point on the axis line
    };
    const auto lerp = [](const AxisRange& r, double v, double length) {
        // A zero span is replaced by 1 to avoid dividing by zero; every value then maps relative
        // to min.
        const double span = r.max != r.min ? r.max - r.min : 1.0;
        return (v - r.min) / span * length;
    };
    // The z labels show negated values: a tick at 100 reads "-100".
    const Axis list[3] = {
        {axes.bottom, 1.0, QStringLiteral("x"), Side::Below, [&](double v) { return at(lerp(axes.bottom, v, W), H, 0); }},
        {axes.depth, 1.0, QStringLiteral("y"), Side::Right, [&](double v) { return at(W, H, lerp(axes.depth, v, D)); }},
        {axes.left, -1.0, QStringLiteral("z"), Side::Left, [&](double v) { return at(0, lerp(axes.left, v, H), 0); }},
    };
    painter.setPen(Qt::black);
    // The labels written so far, of every axis: at an oblique view two axes' labels meet at the
    // corner the axes share.
    std::vector<QRectF> taken;
    for (const Axis& a : list) {
        const QPointF p0 = a.pos(a.range.min), p1 = a.pos(a.range.max);
        painter.drawLine(p0, p1);
        const arofdoubleM ticks = AxisTickValues(a.range.min, a.range.max, 5);
        // The step between the first two ticks sets the labels' precision; with one tick or none
        // it is 0.
        const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 0.0;
        // Ticks first, then the labels that keep clear of each other.
        std::vector<QString> texts;
        std::vector<QPointF> origins;
        std::vector<QRectF> boxes;
        for (double v : ticks) {
            const QPointF p = a.pos(v);
            const QString text = QString::fromStdString(AxisTickLabel(a.factor * v, step));
            const double tw = fm.horizontalAdvance(text);
            QPointF origin;
            switch (a.side) {
            case Side::Below:
                painter.drawLine(p, p + QPointF(0, 4));
                // Below the axis, labels are centred under their tick with a 6-pixel gap; the left
                // and right sides centre them vertically on the tick.
                origin = QPointF(p.x() - tw / 2, p.y() + 6 + fm.ascent());
                break;
            case Side::Left:
                painter.drawLine(p, p - QPointF(4, 0));
                origin = QPointF(p.x() - tw - 6, p.y() + fm.ascent() / 2.0 - 1);
                break;
            case Side::Right:
                painter.drawLine(p, p + QPointF(4, 0));
                origin = QPointF(p.x() + 6, p.y() + fm.ascent() / 2.0 - 1);
                break;
            }
            texts.push_back(text);
            origins.push_back(origin);
            // The box's top is the baseline minus the ascent, so it covers the text as drawn.
            boxes.emplace_back(origin.x(), origin.y() - fm.ascent(), tw, fm.height());
        }
        // taken is shared by all three axes, so a label near a shared corner yields to one already
        // written on an earlier axis.
        const std::vector<bool> shown = SpacedLabels(boxes, taken);
        for (size_t k = 0; k < texts.size(); ++k)
            if (shown[k]) painter.drawText(origins[k], texts[k]);
        const QPointF mid = (p0 + p1) / 2;
        const double tw = fm.horizontalAdvance(a.title);
        // The left title is pushed past the width of "-0000", and the right one past "0000", so
        // they clear labels up to that width.
        const QPointF titleAt = a.side == Side::Below  ? QPointF(mid.x() - tw / 2, mid.y() + 8 + fm.height() + fm.ascent())
                                : a.side == Side::Left ? QPointF(mid.x() - tw - 6 - fm.horizontalAdvance(QStringLiteral("-0000")), mid.y())
                                                       : QPointF(mid.x() + 8 + fm.horizontalAdvance(QStringLiteral("0000")), mid.y());
        painter.drawText(titleAt, a.title);
    }
}

}  // namespace quor
