#include "views/section/pseudosection.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>
#include <utility>

#include <QMouseEvent>
#include <QPainter>

#include "ui/viewkit/editroute.h"
#include "ui/viewkit/viewlinks.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/fontrecordqt.h"
#include "ui/chart/htmltext.h"
#include "ui/chart/markstip.h"
#include "ui/viewkit/panefactory.h"
#include "core/project/model_globals.h"
#include "ui/viewkit/surveyglobals.h"
#include "ui/section/contourpaint.h"
#include "views/section/imagetoolmap.h"
#include "ui/viewkit/stationglobals.h"
#include "core/numerics/numtext.h"
#include "core/numerics/parallel.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// Points from which a long line's triangles and contour picture are made on another thread.
constexpr int kApartFrom = 65536;

// The pixel grid of the contour picture painted into an image of device pixel ratio 1 by a
// painter with the given transform, stretched over target and clipped to the plot (as the
// contour layer paints it); none for another ratio, or where the painter would turn or shear
// the picture.
std::optional<ContourPixelGrid> PictureGridOf(const QRectF& target, const QTransform& transform, double ratio, const QRect& plot) {
    if (ratio != 1) return std::nullopt;
    const QTransform frameToDevice = ContourFrameTransform(target, false) * transform;
    if (frameToDevice.type() > QTransform::TxScale) return std::nullopt;
    return ContourGridOf(frameToDevice, &plot, transform);
}

// The contour picture (level bands and isolines) stretched over the extent rectangle; drawn
// after the image tool, so the isolines lie over the smooth image, and under the series.
// A long line's picture holds hundreds of thousands of polygons, and every replot of the chart
// draws this layer: on screen the picture is painted once into an image of the chart's buffer,
// with the buffer's own transform and clip, and that image is laid over the buffer while the
// picture and its place stay as they were. The picture's fills and lines are opaque and
// aliased, so the image carries exactly the pixels the polygons would paint; a see-through
// picture (over a background) and exports paint the polygons themselves.
class ContourLayer : public QCPLayerable {
public:
    explicit ContourLayer(TPseudoSection* view) : QCPLayerable(view, QStringLiteral("grid")), view_(view) {}

    // A long line's picture painted ahead, on another thread, into an image of the buffer the
    // next replot draws this layer in, at the place and in the layout that replot will find:
    // the replot lays it over as the image it would paint itself (the same painting of the same
    // key). Where the replot finds another key, it paints its own.
    void prepare() {
        view_->joinBackground();
        view_->joinImageJob();
        prepared_ = QImage();
        const std::vector<ContourShape>& picture = view_->data.contourPicture;
        if (view_->pointCount <= 2 || picture.size() < kStripsFrom || !realVisibility() || !view_->isVisible() ||
            view_->imageTool->transparency > 0)
            return;
        view_->LayOutAhead();
        const QRectF target = view_->ExtentRect();
        if (!target.isValid() && target.normalized().isEmpty()) return;
        const double ratio = view_->bufferDevicePixelRatio();
        fitPicture(PictureGridOf(target, QTransform(), ratio, view_->plotRect()));
        const Key key{view_->data.contourPictureVersion(), picture.size(), target, view_->plotRect(), QTransform(),
                      view_->viewport().size() * ratio, ratio};
        if (key == key_ && !cache_.isNull()) return;
        preparedKey_ = key;
        view_->startImageJob([this, key, &picture] {
            QImage image = paintCache(key, picture, view_->data.contourBounds());
            prepared_ = std::move(image);
        });
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override {
        view_->joinBackground();
        view_->joinImageJob();
        if (view_->pointCount <= 2 || view_->data.contourPicture.empty()) return;
        const QRectF target = view_->ExtentRect();
        if (!target.isValid() && target.normalized().isEmpty()) return;
        ++view_->contourPictureDraws;
        const double opacity = std::clamp(100 - view_->imageTool->transparency, 0, 100) / 100.0;
        const bool vector = painter->modes().testFlag(QCPPainter::pmVectorized);
        const QPaintDevice* device = painter->device();
        if (opacity < 1 || vector || painter->modes().testFlag(QCPPainter::pmNoCaching) || device == nullptr ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
            // Painted through the chart's own painter: on a grid of pixels only where it fills
            // aliased on a raster device.
            const QPaintEngine* engine = painter->paintEngine();
            const QTransform frameToDevice = ContourFrameTransform(target, false) * painter->deviceTransform();
            const bool onGrid = !vector && engine != nullptr && engine->type() == QPaintEngine::Raster &&
                                frameToDevice.type() <= QTransform::TxScale;
            const QRect plot = view_->plotRect();
            fitPicture(onGrid ? std::optional<ContourPixelGrid>(ContourGridOf(frameToDevice, &plot, painter->deviceTransform()))
                              : std::nullopt);
            paint(*painter, view_->data.contourPicture, target, view_->plotRect(), opacity, vector, nullptr);
            ++view_->contourPicturePaints;
            return;
        }
        fitPicture(PictureGridOf(target, painter->transform(), device->devicePixelRatioF(), view_->plotRect()));
        const Key key{view_->data.contourPictureVersion(), view_->data.contourPicture.size(), target, view_->plotRect(),
                      painter->transform(), QSize(device->width(), device->height()), device->devicePixelRatioF()};
        if (!(key == key_) || cache_.isNull()) {
            if (!prepared_.isNull() && preparedKey_ == key) {
                cache_ = std::move(prepared_);
                ++view_->contourPicturesLaidAhead;
            } else {
                cache_ = paintCache(key, view_->data.contourPicture, view_->data.contourBounds());
            }
            ++view_->contourPicturePaints;
            key_ = key;
        }
        prepared_ = QImage();
        painter->save();
        painter->resetTransform();
        painter->setClipping(false);
        painter->setOpacity(1.0);
        painter->drawImage(QPointF(0, 0), cache_);
        painter->restore();
    }

private:
    // A picture made for a grid of pixels paints right on that grid only: made again for the
    // grid it is about to be painted on, or whole where it is not painted on one.
    void fitPicture(const std::optional<ContourPixelGrid>& needed) {
        const ContourPixelGrid* made = view_->data.contourPictureGrid();
        if (made == nullptr || (needed && *needed == *made)) return;
        view_->data.RenderContours(needed);
        ++view_->contourPicturesRefit;
    }

    // Shapes from which the picture is painted in strips on several threads.
    static constexpr size_t kStripsFrom = 20000;
    struct Key {
        uint64_t version = 0;
        size_t shapes = 0;
        QRectF target, clip;
        QTransform transform;
        QSize size;
        double ratio = 0;
        bool operator==(const Key&) const = default;
    };
    // The picture painted into an image of the buffer the key describes, with its transform,
    // clipped to the plot. Reads nothing of the view but the picture and its shapes' extents.
    static QImage paintCache(const Key& key, const std::vector<ContourShape>& picture,
                             const std::vector<std::array<int32_t, 4>>& bounds) {
        QImage cache(key.size, QImage::Format_ARGB32_Premultiplied);
        cache.setDevicePixelRatio(key.ratio);
        cache.fill(Qt::transparent);
        const QRect clip = key.clip.toRect();
        const QRectF& target = key.target;
        if (picture.size() < kStripsFrom) {
            QPainter p(&cache);
            p.setTransform(key.transform);
            paint(p, picture, target, clip, 1.0, false, nullptr);
            return cache;
        }
        // A long line's picture is painted in strips of rows on several threads.
        const int rows = cache.height();
        // The shapes' extents come with the picture (worked out here for one made otherwise).
        std::vector<std::array<int32_t, 4>> own;
        if (bounds.size() != picture.size()) own = ContourShapeBounds(picture);
        const std::vector<std::array<int32_t, 4>>& shapeBounds = own.empty() ? bounds : own;
        const QTransform frameToDevice = ContourFrameTransform(target, false) * key.transform;
        const std::vector<int> cuts = ImageStripCuts(cache, 8, ContourRowCosts(shapeBounds, frameToDevice, rows));
        const std::vector<std::vector<uint32_t>> stripShapes = ContourStripShapes(shapeBounds, frameToDevice, cuts);
        // The isolines at the picture's end cross every strip: they are painted after the
        // strips, each thread a run of whole lines.
        const size_t lines = ContourTrailingLines(picture);
        PaintImageInStrips(
            cache,
            [&](QPainter& p, int from, int to) {
                p.setTransform(key.transform);
                const size_t strip = static_cast<size_t>(std::lower_bound(cuts.begin(), cuts.end(), from) - cuts.begin());
                const ContourRowBand band{from, to, &shapeBounds, strip < stripShapes.size() ? &stripShapes[strip] : nullptr};
                paint(p, picture, target, clip, 1.0, false, from == 0 && to == rows ? nullptr : &band, {0, lines});
            },
            cuts);
        PaintTrailingLines(cache, picture, lines, [&](QPainter& p, size_t from, size_t to) {
            p.setTransform(key.transform);
            paint(p, picture, target, clip, 1.0, false, nullptr, {from, to});
        });
        return cache;
    }
    // With a band, a strip of the picture's rows painted apart (its painter clipped to them).
    static void paint(QPainter& painter, const std::vector<ContourShape>& picture, const QRectF& target, const QRect& clip,
                      double opacity, bool vector, const ContourRowBand* band, ContourShapeRange range = {}) {
        painter.save();
        painter.setClipRect(clip, band ? Qt::IntersectClip : Qt::ReplaceClip);
        // Aliased like the bands' own edges: smoothing would open seams between the polygons.
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Over a background the section lets it show through, as the image tool does.
        painter.setOpacity(opacity);
        PaintContourPicture(painter, picture, ContourFrameTransform(target, false), vector, band, range);
        painter.restore();
    }

    TPseudoSection* view_;
    Key key_;
    QImage cache_;
    // The picture painted ahead (on the view's image job) and its key.
    Key preparedKey_;
    QImage prepared_;
};

// The colour bar in the right margin, drawn over everything.
class ColorBarLayer : public QCPLayerable {
public:
    explicit ColorBarLayer(TPseudoSection* view) : QCPLayerable(view, QStringLiteral("overlay")), view_(view) {}

protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override {
        if (view_->pointCount <= 2 || !view_->colorBarVisible) return;
        const QRect r = view_->plotRect();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        view_->DrawColorBar(*painter, r.left() + r.width() + 5, r.top(), 15, r.height(), view_->axisFont,
                            view_->BarCaption());
        painter->restore();
    }

private:
    TPseudoSection* view_;
};

void smallFont(ChartFont& f) {
    f.name = "Arial";
    f.setSize(6);
    f.color = ChartColorBlack;
}

}  // namespace

TPseudoSection::TPseudoSection(DisplayState& display, QWidget* parent) : Chart(parent), display_(display) {
    dataKind = -1;
    namedColors = NamedColors();
    data.fixedLevels = false;
    data.imageMode = false;

    // The extent series carries the image tool; its pointer is never drawn.
    extentSeries = addSeries(ChartSeriesType::Point);
    extentSeries->seriesLook().pointer.visible = false;
    extentSeries->ignoreMouse = true;
    extentSeries->showInLegend = false;
    extentSeries->noEditor = true;
    imageTool = new ImageTool;
    imageTool->series = extentSeries;
    // The smooth image is rendered at screen resolution over the part of the extent rectangle
    // that the plot area shows.
    imageTool->unscaled = true;
    imageTool->onResize = [this](ImageTool*, void*) { ImageToolResized(); };
    addTool(imageTool);

    pointSeries = addSeries(ChartSeriesType::Point);
    {
        SeriesLook& l = pointSeries->seriesLook();
        l.pointer.visible = true;
        l.pointer.horizSize = l.pointer.vertSize = 2;
        l.pointer.style = psCircle;
        l.pointer.brush.color = ChartColorBlack;
        l.pointer.brush.style = bsSolid;
        smallFont(l.marks.font);
        l.marks.transparent = true;
        l.marks.callout.distance = 8;
        l.marks.style = smsLabel;
    }
    pointSeries->showInLegend = false;
    pointSeries->setActive(false);
    pointSeries->StoreDefault();

    marksTip = new MarksTipTool;
    marksTip->onGetText = [this](ChartSeries* series, int index) { return GetTipText(series, index); };
    addTool(marksTip);

    stationSeries = addSeries(ChartSeriesType::Point);
    {
        SeriesLook& l = stationSeries->seriesLook();
        l.cursor = -21;  // the hand
        l.pointer.visible = true;
        l.pointer.horizSize = l.pointer.vertSize = 3;
        l.pointer.style = psDownTriangle;
        l.seriesColor = ChartColorBlack;
        l.colorEachPoint = true;
        smallFont(l.marks.font);
        l.marks.transparent = true;
        l.marks.visible = true;
        l.marks.angle = 90;
        l.marks.callout.distance = 8;
        l.marks.style = smsLabel;
        l.marks.frame.visible = false;
    }
    stationSeries->showInLegend = false;
    // Names that would run together are thinned; the current station's stays.
    stationSeries->thinMarks = true;
    stationSeries->StoreDefault();
    // Moving the current station repaints the markers alone, not the section under them.
    putOnMarkerLayer(stationSeries);
    const std::string style = std::to_string(ProgramStyle);
    LoadSeries(style + "_ps_grid", pointSeries);
    LoadSeries(style + "_ps_st", stationSeries);

    // The chart's look.
    resize(783, 324);
    backColor = Qt::white;
    title()->visible = false;
    chartLegend()->visible = false;
    setMouseTracking(true);  // the status bar follows the mouse
    auto axisLook = [](ChartAxis* a) {
        AxisLook& l = a->axisLook();
        l.automatic = true;
        l.grid.visible = false;
        l.axisPen.visible = false;
        l.labelsSize = 1;
        l.minorTickCount = 1;
        l.labelStyle = talValue;
    };
    ChartAxis* left = leftAxis();
    axisLook(left);
    left->setInverted(true);
    left->setLogarithmic(true);
    left->axisLook().startPosition = 5;
    left->setTitle(QStringLiteral("<font name=arial>sp,m"));
    ChartAxis* bottom = bottomAxis();
    axisLook(bottom);
    bottom->axisLook().labelsOnAxis = false;
    bottom->axisLook().labelsSeparation = 30;
    const bool km = ProgramVariantName().contains(QLatin1String("mt")) && display_.lengthUnitFactor != 1.0;
    bottom->setTitle(QStringLiteral("<font name=arial>X<font name=arial size=-2>") +
                     (km ? QStringLiteral("km") : QStringLiteral("m")));
    rightAxis()->setVisible(false);
    topAxis()->setVisible(false);
    StoreDefaultAxes();

    buildPopupMenu();
    userMax = NoValueMarker;
    data.userMin = NoValueMarker;
    data.linesVisible = true;
    pointCount = 1;
    triangleCount = 0;

    // SetDefaults.
    colorBarVisible = true;
    logScale = false;
    data.ipPalette.colors = {0x0000FF, 0x00FFFF, 0x008000, 0xFF0000};
    data.ipPalette.stops.clear();
    data.ipPalette.RepairStops();
    data.ipPalette.UpdateColorTable();
    setChartMargins(25, 20, 70, 20);
    data.levelCount = 10;
    axisFont.name = "arial";
    axisFont.setSize(8);
    LoadSettings(std::string());

    connect(this, &Chart::clickSeries, this, [this](ChartSeries* series, int index, QMouseEvent* event) {
        SeriesClick(series, index, event->button());
    });
    left->onLogarithmicChange = [this](ChartAxis*) { DrawSection(); };
    bottom->onLogarithmicChange = [this](ChartAxis*) { DrawSection(); };
    onAfterMenu = [this](QObject*) { DrawSection(); };
    onAfterAxisMenu = [this](QObject*) { DrawSection(); };
    contourLayer_ = new ContourLayer(this);
    new ColorBarLayer(this);
    RefreshImage();
}

TPseudoSection::~TPseudoSection() {
    joinImageJob();
    joinBackground();
    SaveSettings(std::string());
}

void TPseudoSection::joinBackground() {
    if (background_.joinable()) background_.join();
}

void TPseudoSection::joinImageJob() {
    if (imageJob_.joinable()) imageJob_.join();
}

void TPseudoSection::startImageJob(std::function<void()> work) {
    joinImageJob();
    imageJob_ = std::thread([work = std::move(work)] {
        // A picture that could not be painted ahead is painted by the replot.
        try {
            work();
        } catch (...) {
        }
    });
}

void TPseudoSection::PrepareImage() { static_cast<ContourLayer*>(contourLayer_)->prepare(); }

void TPseudoSection::startBackground(std::function<void()> work) {
    joinBackground();
    backgroundFailure_ = nullptr;
    background_ = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            backgroundFailure_ = std::current_exception();
        }
    });
}

std::string TPseudoSection::SectionName(const std::string& sectionName) const {
    if (!sectionName.empty()) return sectionName;
    return "PS" + std::to_string(ProgramStyle) + std::to_string(dataKind);
}

bool TPseudoSection::ownerIsCrossPlot() const {
    for (const QObject* o = parent(); o; o = o->parent())
        if (o->objectName().contains(QStringLiteral("Cor"))) return true;
    return objectName().contains(QStringLiteral("Cor"));
}

void TPseudoSection::syncPointCount() {
    joinBackground();
    data.pointCount = std::clamp(pointCount, 1, static_cast<int>(std::min<size_t>(data.vertices.size(), std::numeric_limits<int>::max())));
}

void TPseudoSection::syncToData() {
    syncPointCount();
    data.dataKind = dataKind;
    data.logScale = logScale;
    data.userMax = userMax;
    data.joinedParameter = JoinedModelSectionIndex();
}

void TPseudoSection::AddPoint(bool firstOfColumn, double x, double y, double value) {
    // A point needs only the store's count in step with the view's (a long line's points come
    // by the hundred thousand): the other switches follow with the fill's next step.
    syncPointCount();
    data.AddPoint(firstOfColumn, x, y, value);
    pointCount = data.pointCount;
}

void TPseudoSection::SetPointFlag(int index, bool flag) {
    if (index >= 1 && index < data.pointCount) data.vertices[static_cast<size_t>(index)].flag = flag ? 1 : 0;
}

void TPseudoSection::Retriangulate(bool withAdjacency) {
    StartRetriangulate(withAdjacency);
    FinishRetriangulate();
}

void TPseudoSection::StartRetriangulate(bool withAdjacency, const PseudoSectionData* lender) {
    syncToData();
    // The points' labels first (the series takes them while the triangles are made).
    data.MakeLabels();
    // A long line's points are triangulated on another thread: the triangulation reads their
    // places and writes only the store's entries after them (room for which is made first, so
    // that no point moves).
    const int points = std::max(data.pointCount - 1, 0);
    if (points < kApartFrom) {
        if (lender != nullptr) data.AdoptTriangulation(*lender);
        data.Retriangulate(withAdjacency);
        retriangulating_ = true;
        return;
    }
    data.ReservePoints(static_cast<size_t>(points));
    retriangulating_ = true;
    startBackground([this, withAdjacency, lender] {
        if (lender != nullptr) data.AdoptTriangulation(*lender);
        data.Retriangulate(withAdjacency);
    });
}

void TPseudoSection::FinishRetriangulate() {
    if (!std::exchange(retriangulating_, false)) return;
    // The data points, shown with "drawgrid", put into their series while the triangles may
    // still be made: the series reads the points' raw places and labels.
    const int points = std::max(data.pointCount - 1, 0);
    pointSeries->clear();
    pointSeries->setActive(drawPoints);
    // Put in on several threads, in chunks of a fixed size.
    pointSeries->appendPoints(points, ChartColorDefault, [this](int i, double& x, double& y, QString& label) {
        const dVertex3d& v = data.vertices[static_cast<size_t>(i) + 1];
        x = v.rawX;
        y = v.rawY;
        label = QString::fromStdString(v.label);
    });
    joinBackground();
    if (backgroundFailure_) std::rethrow_exception(std::exchange(backgroundFailure_, nullptr));
    triangleCount = data.triangleCount;
    // The range computation puts the percentile range into the user limits while they are not
    // in force; the view's own field follows, so later refills keep the scale the user chose.
    userMax = data.userMax;
}

void TPseudoSection::UpdateLevels() {
    syncToData();
    data.UpdateLevels();
}

void TPseudoSection::RenderContours() {
    syncToData();
    // The picture is made anew: the one painted ahead is done first.
    joinImageJob();
    if (pointCount <= 2) {
        data.RenderContours();
        return;
    }
    // In the coordinates the drawing will use, so that the Redraw that follows finds the
    // picture made (the contour picture is drawn again only when its inputs changed).
    if (placePoints()) data.RenderContours(pictureGrid());
    else data.contourPicture.clear();
}

void TPseudoSection::StartContours() {
    syncToData();
    joinImageJob();
    if (pointCount < kApartFrom) {
        RenderContours();
        return;
    }
    if (!placePoints()) {
        data.contourPicture.clear();
        return;
    }
    const std::optional<ContourPixelGrid> grid = pictureGrid();
    startBackground([this, grid] { data.RenderContours(grid); });
}

void TPseudoSection::FinishContours() {
    joinBackground();
    if (backgroundFailure_) std::rethrow_exception(std::exchange(backgroundFailure_, nullptr));
}

void TPseudoSection::Redraw() {
    DrawSection();
    UpdateStationMarkers(currentStation);
}

void TPseudoSection::RefreshImage() {
    if (data.imageMode && pointCount > 2) {
        prepare();
        smoothImage.ResizeGL(ImageToolPixelSize(*imageTool));
    }
    DrawSection();
}

double TPseudoSection::PlottedCoordinate(const ChartAxis* axis, double v) {
    if (!axis->logarithmic()) return v;
    if (axis->linLogActive) return axis->forward(v);
    return v > 0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN();
}

QRectF TPseudoSection::ExtentRect() const {
    if (data.pointCount < 3) return QRectF();
    double x0, x1, y1, y0;
    data.GetRawExtents(x0, x1, y1, y0);
    const ChartAxis* h = bottomAxis();
    const ChartAxis* v = leftAxis();
    const QPointF a(h->valueToPixel(x0), v->valueToPixel(y0));
    const QPointF b(h->valueToPixel(x1), v->valueToPixel(y1));
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) return QRectF();
    return QRectF(a, b);
}

void TPseudoSection::ImageToolResized() {
    if (!data.imageMode || pointCount <= 2 || !sectionDrawn_) return;
    smoothImage.ResizeGL(ImageToolPixelSize(*imageTool));
    smoothImage.RenderImage(data, ImageToolPixelMap(*imageTool), imageTool->transparency);
    imageTool->picture = smoothImage.image;
}

bool TPseudoSection::placePoints() {
    syncToData();
    if (pointCount <= 2) return false;
    double x0, x1, y1, y0;
    data.GetRawExtents(x0, x1, y1, y0);
    if (extentSeries->count() == 2) {
        extentSeries->setXY(0, x0, y0);
        extentSeries->setXY(1, x1, y1);
    } else {
        extentSeries->clear();
        extentSeries->addXY(x0, y0);
        extentSeries->addXY(x1, y1);
    }
    prepare();  // the axes take the range

    // Plotted coordinates per axis (a long line's points in chunks on several threads).
    const ChartAxis* horizontal = bottomAxis();
    const ChartAxis* vertical = leftAxis();
    constexpr int kChunk = 65536;
    const int points = std::max(data.pointCount - 1, 0);
    const int chunks = (points + kChunk - 1) / kChunk;
    std::vector<char> chunkPlaced(static_cast<size_t>(chunks), 1);
    const auto place = [&](int c) {
        const int first = 1 + c * kChunk, last = std::min(data.pointCount, first + kChunk);
        for (int i = first; i < last; ++i) {
            dVertex3d& v = data.vertices[static_cast<size_t>(i)];
            v.x = PlottedCoordinate(horizontal, v.rawX);
            v.y = PlottedCoordinate(vertical, v.rawY);
            if (!std::isfinite(v.x) || !std::isfinite(v.y)) chunkPlaced[static_cast<size_t>(c)] = 0;
        }
    };
    if (chunks > 1) ForEachChunk(chunks, place);
    else if (chunks == 1) place(0);
    const bool placed = std::all_of(chunkPlaced.begin(), chunkPlaced.end(), [](char p) { return p != 0; });
    sectionDrawn_ = placed;
    if (placed) data.UpdateExtents();
    return placed;
}

void TPseudoSection::DrawSection() {
    syncToData();
    if (pointCount <= 2) return;
    if (!placePoints()) {
        // A point without a place on its axis: nothing to draw.
        joinImageJob();
        data.contourPicture.clear();
        imageTool->picture = QImage();
        replot(rpQueuedReplot);
        return;
    }
    if (data.imageMode) {
        smoothImage.ResizeGL(ImageToolPixelSize(*imageTool));
        smoothImage.RenderImage(data, ImageToolPixelMap(*imageTool), imageTool->transparency);
        imageTool->picture = smoothImage.image;
    } else {
        imageTool->picture = QImage();
    }
    joinImageJob();
    data.RenderContours(pictureGrid());
    replot(rpQueuedReplot);
}

std::optional<ContourPixelGrid> TPseudoSection::pictureGrid() {
    if (pointCount < kApartFrom || imageTool->transparency > 0) return std::nullopt;
    const QRectF target = ExtentRect();
    if (!target.isValid() && target.normalized().isEmpty()) return std::nullopt;
    return PictureGridOf(target, QTransform(), bufferDevicePixelRatio(), plotRect());
}

// ---- colour bar ----

QString TPseudoSection::BarCaption() const {
    if (dataKind == -1) return QString::fromStdString(valueSuffix);
    if (dataKind == 0 || dataKind == 1) return QString::fromStdString(apparentCaptionsHtml[static_cast<size_t>(dataKind)]);
    return QString();
}

int TPseudoSection::LevelDecimals(double level, double gap) {
    if (level == 0 || !std::isfinite(level)) return 0;
    double e = std::log10(std::fabs(level));
    if (gap > 0 && std::isfinite(gap)) e = std::min(e, std::log10(gap));
    const double f = std::floor(e);
    // More decimals than a double carries would only print noise.
    return f < 0 ? static_cast<int>(std::min(-f, 15.0)) : 0;
}

void TPseudoSection::DrawColorBar(QPainter& painter, int left, int top, int width, int height, const FontRecord& font,
                                  const QString& caption) {
    barLabels.clear();
    const int n = data.levelCount;
    if (data.levelFillColors.empty() || n < 1 || data.levelFillColors.size() < static_cast<size_t>(n) + 1 ||
        data.levels.size() < static_cast<size_t>(n))
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(FontRecordToQFont(font));
    const QFontMetrics fm(painter.font(), painter.device());
    const int th = std::abs(fm.height());  // the height of "123"
    const int right = left + width;
    const double h = height / (n + 1.0);
    double lastBottom = -10;
    auto qcolor = [](int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    const bool gradient = data.imageMode && data.palette.table.size() >= 250;
    const std::vector<std::string> labels =
        LevelLabels(arofdoubleM(data.levels.begin(), data.levels.begin() + static_cast<std::ptrdiff_t>(n)));
    for (int i = 0; i <= n; ++i) {
        const int y0 = RoundToInt(i * h + top);
        const int y1 = RoundToInt((i + 1) * h + top);
        if (gradient) {
            for (int y = y0; y < y1; ++y) {
                const double t = std::min(std::max(250.0 - (y - top) / static_cast<double>(height) * 250.0, 0.0), 249.0);
                painter.fillRect(QRect(left, y, width, 1), qcolor(data.palette.table[static_cast<size_t>(RoundToInt(t))]));
            }
        } else {
            painter.fillRect(QRect(QPoint(left, y0), QPoint(right - 1, y1 - 1)),
                             qcolor(data.levelFillColors[static_cast<size_t>(n - i)]));
        }
        if (i == 0) continue;
        const int k = n - i;
        const int yb = y0;
        if (static_cast<size_t>(k) < data.levelLineColors.size()) {
            painter.setPen(QPen(qcolor(data.levelLineColors[static_cast<size_t>(k)]), 1));
            painter.drawLine(right, yb, right + 3, yb);
        }
        const QString text = QString::fromStdString(labels[static_cast<size_t>(k)]);
        const double labelTop = i * h + top - th / 2.0;
        if (labelTop >= lastBottom) {
            const int y = RoundToInt(labelTop);
            painter.setPen(FontRecordColor(font));
            painter.drawText(QPoint(right + 6, y + fm.ascent()), text);
            barLabels.push_back({y, text, k});
            lastBottom = i * h + top + th / 2.0;
        }
    }
    painter.setPen(FontRecordColor(font));
    HtmlTextOut(painter, left, RoundToInt(top - th - 3.0), caption);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(left, top, width, height));
    painter.restore();
}

// ---- joined level scale ----

int TPseudoSection::JoinedModelSectionIndex() const {
    int parameter = -1;
    for (int p = 0; p < 2 && parameter < 0; ++p)
        if (paramDataKind[static_cast<size_t>(p)] == dataKind) parameter = p;
    if (parameter < 0) return -1;
    int found = -1;
    for (int s = 0; s < 2; ++s) {
        const ModelSectionView* m = viewLinks().modelSection(s);
        if (m != nullptr && m->parameter == parameter) found = s;
    }
    return found;
}

void TPseudoSection::ApplyJoinedLevelScale() {
    const int slot = JoinedModelSectionIndex();
    if (slot < 0) return;
    ModelSectionView* m = viewLinks().modelSection(slot);
    if (m == nullptr || !m->joinedLevelScale) return;
    if (TGradPalette* p = m->sectionPalette()) data.palette.AssignTo(*p);
    m->UpdateLevels();
    if (m->displayMode >= 2) m->BuildPaletteTexture();
    m->ResizeImage();
    m->ClearImage();
    m->RepaintSection();
    m->ResizeImage();
    m->RequestRepaint();
}

void TPseudoSection::UpdateStationMarkers(int s) {
    if (pointCount <= 2) return;
    const auto& stations = project.profile.lineStations;
    if (markersShown()) {
        // The same marks: only their colours change, on the marker layer (the section's picture
        // under them stays as drawn).
        for (int i = 0; i < stationSeries->count(); ++i) stationSeries->setPointColor(i, i == s ? 0x0000FF : 0);
        if (s >= 0 && s < stationSeries->count()) currentStation = s;
        replotMarkers();
        return;
    }
    stationSeries->clear();
    if (stationMarks.size() == stations.size()) {
        for (size_t i = 0; i < stations.size(); ++i) {
            const QString name = QString::fromStdString(stations[i].name).left(5);
            stationSeries->addXY(stationMarks[i].re, stationMarks[i].im, 0, name);
        }
    }
    stationSeries->keptMark = s;
    if (s >= 0 && s < stationSeries->count()) {
        stationSeries->setPointColor(s, 0x0000FF);
        currentStation = s;
    }
    replot(rpQueuedReplot);
}

void TPseudoSection::ShowEmpty(double xMin, double xMax, double yMin, double yMax) {
    sectionDrawn_ = false;
    joinImageJob();
    data.contourPicture.clear();
    imageTool->picture = QImage();
    pointSeries->clear();
    stationSeries->clear();
    stationMarks.clear();
    extentSeries->clear();
    if (std::isfinite(xMin) && std::isfinite(xMax) && std::isfinite(yMin) && std::isfinite(yMax)) {
        extentSeries->addXY(xMin, yMin);
        extentSeries->addXY(xMax, yMax);
    }
    prepare();  // the axes take the line's range
    replot(rpQueuedReplot);
}

bool TPseudoSection::markersShown() const {
    const auto& stations = project.profile.lineStations;
    if (stationMarks.size() != stations.size() || stationSeries->count() != static_cast<int>(stations.size())) return false;
    for (size_t i = 0; i < stations.size(); ++i) {
        const int k = static_cast<int>(i);
        if (stationSeries->xValue(k) != stationMarks[i].re || stationSeries->yValue(k) != stationMarks[i].im ||
            stationSeries->label(k) != QString::fromStdString(stations[i].name).left(5))
            return false;
    }
    return true;
}

int TPseudoSection::NearestStation(double x) const {
    const auto& stations = project.profile.lineStations;
    int best = -1;
    double bestDistance = 1e10;
    for (size_t i = 0; i < stations.size(); ++i) {
        const double d = std::abs(stations[i].linePos - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void TPseudoSection::SectionMouseDown(Qt::MouseButton button, int x, int y) {
    if (!pickStations || !lineCommands) return;
    const int station = NearestStation(mouseX);
    const QRect r = axisRect()->rect();
    if (button == Qt::LeftButton && station >= 0 && r.left() < x && x < r.right() && r.top() < y && y < r.bottom())
        DoChangeStation(station);
}

void TPseudoSection::SectionMouseMove(int x, int y) {
    if (pointCount <= 2) return;
    mouseX = bottomAxis()->pixelToValue(x);
    mouseY = leftAxis()->pixelToValue(y);
    mouseText = FloatToShownText(0, true, mouseX) + " " + FloatToShownText(0, true, mouseY);
    FindMouseZone(x, y);
}

void TPseudoSection::FindMouseZone(int x, int y) {
    const QRect r = plotRect();
    const int left = r.left(), right = r.left() + r.width(), top = r.top(), bottom = r.top() + r.height();
    const bool rows = top <= y && y <= bottom;
    const bool columns = left <= x && x <= right;
    // On a zoomed-in axis the image reaches beyond the plot; beside the plot are the strips.
    const QRectF image = imageTool->plotRect().normalized();
    if (rows && columns && !image.isEmpty() && image.left() < x && x <= image.right() && image.top() <= y &&
        y <= image.bottom()) {
        mouseZone = 0;
        return;
    }
    if (x < left && rows) mouseZone = 1;
    else if (x >= right && rows) mouseZone = 2;
    else if (columns && y < top) mouseZone = 3;
    else if (columns && y > bottom) mouseZone = 4;
    // Corners keep the zone of the last move, but are never on the image.
    else if (mouseZone == 0 && !rows && !columns) mouseZone = y < top ? 3 : 4;
}

void TPseudoSection::SeriesClick(ChartSeries* series, int index, Qt::MouseButton button) {
    if (!pickStations || !lineCommands || button != Qt::LeftButton || series == nullptr || index < 0 || index >= series->count()) return;
    if (series == stationSeries) {
        DoChangeStation(index);
    } else if (series == pointSeries) {
        const double x = series->xValue(index);
        const auto& stations = project.profile.lineStations;
        for (size_t i = 0; i < stations.size(); ++i)
            if (stations[i].linePos == x) {
                DoChangeStation(static_cast<int>(i));
                return;
            }
    }
}

QString TPseudoSection::GetTipText(ChartSeries* series, int index) const {
    if (series == nullptr || index < 0 || index >= series->count()) return QString();
    if (series == pointSeries) {
        const size_t j = static_cast<size_t>(index) + 1;
        const std::string label = j < data.vertices.size() ? data.vertices[j].label : std::string();
        return QString::fromStdString(FloatToShownText(0, true, series->xValue(index)) + " " +
                                      FloatToShownText(0, true, series->yValue(index)) + " " + label);
    }
    if (series == stationSeries) return series->label(index);
    return QString();
}

void TPseudoSection::mouseMoveEvent(QMouseEvent* event) {
    Chart::mouseMoveEvent(event);
    if (pointCount <= 2) return;
    const QPointF p = event->position();
    SectionMouseMove(qRound(p.x()), qRound(p.y()));
    if (PaneView::onAfterMouseMove) PaneView::onAfterMouseMove();
}

void TPseudoSection::mousePressEvent(QMouseEvent* event) {
    Chart::mousePressEvent(event);
    const QPointF p = event->position();
    SectionMouseDown(event->button(), qRound(p.x()), qRound(p.y()));
}

void TPseudoSection::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!lineCommands) {
        event->accept();
        return;
    }
    const QPointF p = event->position();
    FindMouseZone(qRound(p.x()), qRound(p.y()));
    if (mouseZone == 0) {
        Chart::mouseDoubleClickEvent(event);
        return;
    }
    SectionDblClick();
    event->accept();
}

void TPseudoSection::DoChangeStation(int station) {
    if (onChangeStation) onChangeStation(station);
    editRoute().gotoStation(station, false);
}

void TPseudoSection::LoadSettings(const std::string& sectionName) {
    if (noLoadChartLooks) return;
    if (sectionName.empty() && dataKind == -1) return;
    const std::string sec = SectionName(sectionName);
    IniFile ini(SettingsFilePath());
    data.palette.FromText(ini.readString(sec, "pal", data.palette.ToText()));
    data.palette.UpdateColorTable();
    data.ipPalette.FromText(ini.readString(sec, "ipal", data.ipPalette.ToText()));
    data.ipPalette.UpdateColorTable();
    // Fewer than two levels leave the level rounding without a neighbour.
    data.levelCount = std::clamp(ini.readInteger(sec, "Numlevels", data.levelCount, 1, std::numeric_limits<int32_t>::max()), 2, 1000);
    drawPoints = ini.readBool(sec, "drawgrid", drawPoints);
    // The widest margin (pixels) around the plot; a stored one beyond it is damaged.
    constexpr int LargestMargin = 1000;
    const QMargins m = chartMargins();
    const int left = ini.readInteger(sec, "MarginLeft", m.left(), 0, LargestMargin);
    const int right = ini.readInteger(sec, "MarginRight", m.right(), 0, LargestMargin);
    const int top = ini.readInteger(sec, "MarginTop", m.top(), 0, LargestMargin);
    const int bottom = ini.readInteger(sec, "MarginBottom", m.bottom(), 0, LargestMargin);
    setChartMargins(left, top, right, bottom);
    colorBarVisible = ini.readBool(sec, "CBVisible", colorBarVisible);
    joinedLevelScale = ini.readBool(sec, "JoinedLevelScale", joinedLevelScale);
    data.linesVisible = ini.readBool(sec, "LinesVisible", data.linesVisible);
    if (auto f = TextToFont(ini.readString(sec, "axisfont", FontToText(axisFont)))) axisFont = *f;
    LoadAxes(sec + "_ps");
    leftAxis()->axisLook().titleAngle = 0;
    bottomAxis()->axisLook().titleAngle = 0;
    LoadSeries(sec + "_ps_grid", pointSeries);
    LoadSeries(sec + "_ps_st", stationSeries);
}

void TPseudoSection::SaveSettings(const std::string& sectionName) {
    if (sectionName.empty() && (dataKind == -1 || ownerIsCrossPlot())) return;
    const std::string sec = SectionName(sectionName);
    {
        IniFile ini(SettingsFilePath());
        IniFile::Batch batch(ini);
        ini.writeString(sec, "pal", data.palette.ToText());
        ini.writeString(sec, "ipal", data.ipPalette.ToText());
        ini.writeInteger(sec, "Numlevels", data.levelCount);
        ini.writeBool(sec, "drawgrid", drawPoints);
        const QMargins m = chartMargins();
        ini.writeInteger(sec, "MarginLeft", m.left());
        ini.writeInteger(sec, "MarginRight", m.right());
        ini.writeInteger(sec, "MarginTop", m.top());
        ini.writeInteger(sec, "MarginBottom", m.bottom());
        ini.writeBool(sec, "CBVisible", colorBarVisible);
        ini.writeBool(sec, "JoinedLevelScale", joinedLevelScale);
        ini.writeBool(sec, "LinesVisible", data.linesVisible);
        ini.writeString(sec, "axisfont", FontToText(axisFont));
    }
    SaveAxes(sec + "_ps");
    SaveSeries(sec + "_ps_grid", pointSeries);
    SaveSeries(sec + "_ps_st", stationSeries);
}

namespace {
const bool pseudoSectionRegistered = [] {
    RegisterPaneFactory(PanePseudoSection, [](QWidget* host, DisplayState& display) {
        auto* view = new TPseudoSection(display, host);
        return PaneObject{view, view};
    });
    return true;
}();
}  // namespace

}  // namespace quor
