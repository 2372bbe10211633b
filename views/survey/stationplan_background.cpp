// The pictures behind the station plan: "Load map" (pictures, ".sec" placements, DXF drawings)
// and "Draw topography" (the elevation picture).
#include <QCursor>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

#include "core/files/secfile.h"
#include "core/numerics/numtext.h"
#include "core/project/dataconfig.h"
#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/chart/vectorpicture.h"
#include "ui/modal.h"
#include "ui/pictures/dxfpicture.h"
#include "ui/pictures/rectdialog.h"
#include "views/survey/elevationraster.h"
#include "views/survey/stationplan.h"

namespace quor {

namespace {

// An SVG drawing is rendered with its longer side this many pixels.
constexpr int kSvgPixels = 2048;

// Every message box here carries the program's name as its title.
QString caption() { return QString::fromStdString(programName); }

// The picture of a file: an SVG drawing or a raster picture Qt reads. False with the reason.
bool ReadPlanPicture(const QString& path, QImage& picture, QString& error) {
    // Only the suffix decides, in any letter case, whether the file is read as an SVG drawing;
    // every other file goes to QImageReader.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("svg")) {
        QSvgRenderer svg(path);
        const QSizeF size = svg.defaultSize();
        // The negated comparisons also reject a NaN width or height, not only zero or negative
        // ones.
        if (!svg.isValid() || !(size.width() > 0) || !(size.height() > 0)) {
            error = QStringLiteral("it is not an SVG drawing that can be read");
            return false;
        }
        // The longer side becomes kSvgPixels and the other keeps the ratio: a 1000 x 500 drawing
        // gives scale 2.048 and a 2048 x 1024 image. A very thin drawing could round a side to 0,
        // so each side is at least 1 pixel.
        const double scale = kSvgPixels / std::max(size.width(), size.height());
        QImage image(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(size.height() * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        // The image starts transparent, so the plan shows through wherever the drawing paints
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        picture = image;
        return true;
    }
    QImageReader reader(path);
    // The picture is turned the way its own metadata asks, such as the EXIF orientation of a
    // photo.
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // The reason given is the reader's own error text, which may be empty.
        error = reader.errorString();
        return false;
    }
    picture = image;
    return true;
}

}  // namespace

void TFormsurv::SpeedButton8MouseDown(Qt::MouseButton button) {
    // While a map request waits, this button does nothing.
    if (mapLoading_) return;
    if (button != Qt::LeftButton) {
        // Another button only deactivates the tool; its picture, drawing and corner series are
        // kept.
        if (backgroundTool != nullptr) {
            backgroundTool->active = false;
            Chart1->replot(QCustomPlot::rpQueuedReplot);
        }
        return;
    }
    modal().popup(PopupMenu1, QCursor::pos());
}

// The flip is copied from the left axis as it is now; a later change of the axis' inversion does
// not reach a picture already placed.
void TFormsurv::placeBackground(double x1, double y1, double x2, double y2) {
    EnsureBackgroundTool();
    backgroundTool->flipVertical = Chart1->leftAxis()->look().inverted;
    // Cleared first, so the corner series always holds exactly the two given corners, in the given
    // order.
    backgroundCorners->clear();
    backgroundCorners->addXY(x1, y1);
    backgroundCorners->addXY(x2, y2);
    backgroundTool->series = backgroundCorners;
    backgroundTool->active = true;
}

void TFormsurv::LoadStationPlanBackground() {
    if (mapLoading_) return;
    const QString fileName = modal().openFileName(this, QStringLiteral("Load map"), QString(),
                                                  QStringLiteral("Pictures|*.bmp;*.png;*.jpg;*.emf;*.sec;*.dxf;*.svg"));
    if (fileName.isEmpty()) return;
    const QString ext = QFileInfo(fileName).suffix().toLower();
    // The filter offers ".emf", but metafiles are turned away here, before anything on the plan
    // changes.
    if (ext == QLatin1String("emf") || ext == QLatin1String("wmf")) {
        modal().message(this, caption(),
                        QStringLiteral("Windows metafiles (") + QFileInfo(fileName).fileName() +
                            QStringLiteral(") cannot be read here: save the picture as BMP, PNG, JPG or SVG."));
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString picturePath = fileName;
    std::shared_ptr<VectorPicture> drawing;
    // A ".sec" file names the picture and its corners; the placement's z values become the plan's
    // Y.
    if (ext == QLatin1String("sec")) {
        SecPlacement placement;
        std::string why;
        if (!ReadSecFile(fileName.toStdString(), placement, &why)) {
            modal().message(this, caption(),
                            QStringLiteral("No picture is loaded from ") + fileName + QStringLiteral(": ") +
                                QString::fromStdString(why) + QLatin1Char('.'));
            return;
        }
        picturePath = QString::fromStdString(placement.picture);
        x1 = placement.x1, y1 = placement.z1, x2 = placement.x2, y2 = placement.z2;
    } else if (ext == QLatin1String("dxf")) {
        drawing = std::make_shared<VectorPicture>();
        std::string why;
        if (!ReadDxfPicture(fileName.toStdString(), *drawing, why)) {
            modal().message(this, caption(),
                            QStringLiteral("The drawing ") + fileName + QStringLiteral(" is not loaded: ") +
                                QString::fromStdString(why) + QLatin1Char('.'));
            return;
        }
        // The drawing in its own units: the rectangle of its extents places it at its coordinates.
        const double offered[4] = {drawing->minX, drawing->maxY, drawing->maxX, drawing->minY};
        double typed[4];
        // On cancel the background stays as it was.
        if (!AskRectangle(this, caption(), offered, typed)) return;
        x1 = typed[0], y1 = typed[1], x2 = typed[2], y2 = typed[3];
    } else {
        // The plot ranges, the left axis as it labels them.
        if (!AskChartRectangle(this, caption(), *Chart1, x1, y1, x2, y2)) return;
    }
    // The tool is placed and activated before the picture is read, so after a failed read it holds
    // the new corners with an empty picture, and the message gives the reason.
    placeBackground(x1, y1, x2, y2);
    if (drawing) {
        // A tool shows either the DXF drawing or the raster picture: setting one clears the other.
        backgroundTool->picture = QImage();
        backgroundTool->drawing = drawing;
    } else {
        QImage picture;
        QString why;
        // picturePath is the chosen file, or for a ".sec" file the picture it names.
        const bool read = ReadPlanPicture(picturePath, picture, why);
        backgroundTool->picture = picture;
        backgroundTool->drawing.reset();
        if (!read)
            modal().message(this, caption(),
                            QStringLiteral("The picture ") + picturePath + QStringLiteral(" cannot be read") +
                                (why.isEmpty() ? QString() : QStringLiteral(": ") + why) + QLatin1Char('.'));
    }
    Chart1->replot(QCustomPlot::rpQueuedReplot);
}

void TFormsurv::drawtopo() {
    if (mapLoading_) return;
    ar3d points;
    points.reserve(plan_->stations.size());
    for (const p3& st : plan_->stations) points.push_back({st.x, st.y, st.z});
    // The flip is set only when the tool is made here; a tool that already exists keeps the flip
    // it has, for example one set by placeBackground.
    if (backgroundTool == nullptr) {
        EnsureBackgroundTool();
        // The bands are drawn with the smallest Y in the picture's first row.
        backgroundTool->flipVertical = !Chart1->leftAxis()->look().inverted;
    }
    // The raster's targets are named first, then it is drawn from the stations' x, y and z.
    SetElevationRasterTargets(backgroundTool, backgroundCorners, Chart1, this, SetTopographyLook);
    DrawElevationRaster(points);
}

}  // namespace quor
