// The model section's pictures: the section saved as a placed picture (".bmp" and ".sec"), and a
// picture shown behind the section ("Add background", "Remove background").
//
// A ".sec" file holds the section's own depths (as the geological editor and every other reader
// of the program place a picture by them); the "Set rectangle" dialog shows and takes values as
// the depth axis labels them, (depth + offset) * factor. A ".sec" file of an earlier version,
// written in the axis' labels, is read back through the section's own axis, as it always was.
#include <QBuffer>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include <cmath>

#include "core/files/secfile.h"
#include "core/files/textfile.h"
#include "core/numerics/numtext.h"
#include "core/project/dataconfig.h"
#include "core/settings/messages.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/modal.h"
#include "ui/pictures/rectdialog.h"
#include "views/section/modelsection.h"
#include "views/section/sectionbackground.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The name without a ".bmp" or ".sec" extension (any case); other names are kept whole, so that
// a name such as "line.v2Resistivity" keeps every part.
QString pictureStem(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == QLatin1String("bmp") || suffix == QLatin1String("sec")) return name.left(name.size() - 4);
    return name;
}

// Saved pictures carry a fixed resolution (96 dots per inch), not the screen's.
constexpr int kDotsPerMeter = 3780;

// Writes a picture as a 24-bit Windows bitmap, atomically.
// The picture as a BMP file's bytes, at the program's resolution; empty when it cannot be made.
QByteArray bitmapBytes(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP")) return {};
    return bytes;
}

}  // namespace

double TModelSection::DepthFromAxisLabel(double shown) const {
    const double factor = leftAxis()->displayFactor;
    return (factor == 0.0 ? shown : shown / factor) - leftAxis()->displayOffset;
}

double TModelSection::AxisLabelOfDepth(double depth) const {
    return (depth + leftAxis()->displayOffset) * leftAxis()->displayFactor;
}

bool TModelSection::SavePicture(const std::string& fileName, std::string& failedFile) {
    const QString stem = pictureStem(qs(fileName));
    const QString bitmap = stem + QStringLiteral(".bmp");
    failedFile = bitmap.toStdString();
    if (!built || !imageTool) return false;
    // The whole section, upright, as the placement file places it (not only the part that
    // zoomed axes show).
    const QImage* whole = sectionPicture();
    if (!whole || whole->isNull()) return false;
    const QByteArray bytes = bitmapBytes(*whole);
    if (bytes.isEmpty()) return false;
    // The picture and the section file naming it are one save: neither replaces its file unless
    // both are written, so an earlier pair stays a pair.
    if (!WriteFilesAtomic({{bitmap.toStdString(), bytes.toStdString()},
                           {(stem + QStringLiteral(".sec")).toStdString(),
                            SecFileText(bitmap.toStdString(), xMin, zTop, xMax, zBottom)}},
                          &failedFile))
        return false;
    failedFile.clear();
    return true;
}

QImage TModelSection::InsertTopography(const QImage& picture, double bottom, double top, double right,
                                       double left) const {
    return InsertTopographyImage(picture, bottom, top, right, left, bgPositions, bgElevations);
}

void TModelSection::LoadBackground() {
    // The dialog starts in the folder of the line's data file.
    const QString folder = profile.fileName.empty() ? QString() : QFileInfo(qs(profile.fileName)).absolutePath();
    const FileChoice choice = modal().openFile(this, qs(MessageText(12)), folder, BackgroundPictureFilter());
    if (!choice.accepted()) return;
    arofdoubleM elevations, positions;
    for (const StationData& st : profile.lineStations) {
        elevations.push_back(st.elevation);
        positions.push_back(st.linePos);
    }

    // The picture and its rectangle (positions and depths).
    QString picture;
    double left = 0, top = 0, right = 0, bottom = 0;
    bool withTopography = false;
    if (QFileInfo(choice.fileName).suffix().toLower() != QLatin1String("sec")) {
        Trectfrm rect(this);
        auto show = [](double v) { return qs(FloatToTextDigits(0, true, v)); };
        rect.Edit1->setText(show(bottomAxis()->minimum()));
        rect.Edit2->setText(show(AxisLabelOfDepth(leftAxis()->minimum())));
        rect.Edit3->setText(show(bottomAxis()->maximum()));
        rect.Edit4->setText(show(AxisLabelOfDepth(leftAxis()->maximum())));
        modal().execDialog(&rect);  // no buttons: read however it was closed
        auto read = [](const QLineEdit* e) { return TextToFloatChecked(e->text().toStdString(), false, 0.0, 0.0); };
        left = read(rect.Edit1);
        top = DepthFromAxisLabel(read(rect.Edit2));
        right = read(rect.Edit3);
        bottom = DepthFromAxisLabel(read(rect.Edit4));
        withTopography = rect.CheckBox2->isChecked();
        picture = choice.fileName;
    } else {
        SecPlacement placement;
        std::string why;
        if (!ReadSecFile(choice.fileName.toStdString(), placement, &why)) {
            modal().message(this, qs(programName),
                            QStringLiteral("The placement file %1 cannot be used: %2.").arg(choice.fileName, qs(why)));
            return;
        }
        picture = qs(placement.picture);
        left = placement.x1;
        right = placement.x2;
        SecPlacementDepths(placement, leftAxis()->displayOffset, leftAxis()->displayFactor, top, bottom);
    }
    // With the relief, the bottom edge goes down by the relief of the line.
    const double relief = withTopography ? LineRelief(elevations) : 0.0;
    bottom += relief;

    // A drawing is rendered at the pixel size of its rectangle as the axes are now (without the
    // rows the relief adds).
    const double w = std::abs(bottomAxis()->valueToPixel(right) - bottomAxis()->valueToPixel(left));
    const double h = std::abs(leftAxis()->valueToPixel(bottom - relief) - leftAxis()->valueToPixel(top));
    const QSize pixels = std::isfinite(w) && std::isfinite(h) && w < 1e6 && h < 1e6
                             ? QSize(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)))
                             : QSize();
    QString error;
    QImage image = LoadBackgroundPicture(picture, pixels, error);
    if (image.isNull()) {
        modal().message(this, qs(programName), error);
        return;
    }

    bgElevations = std::move(elevations);
    bgPositions = std::move(positions);
    if (withTopography) image = InsertTopography(image, bottom, top, right, left);
    if (!backgroundTool) {
        backgroundSeries = addSeries(ChartSeriesType::Point);
        backgroundSeries->seriesLook().pointer.visible = false;
        backgroundSeries->showInLegend = false;
        backgroundSeries->ignoreMouse = true;
        backgroundSeries->noEditor = true;
        backgroundSeries->setTitle(QStringLiteral("Background"));
        backgroundTool = new ImageTool;
        backgroundTool->series = backgroundSeries;
        // Row 0 of the picture is its top edge whichever way the depth axis runs.
        backgroundTool->onBeforeDraw = [](ImageTool* tool, QPainter&) {
            tool->flipVertical = tool->plotRect().height() < 0;
        };
        addTool(backgroundTool);
        moveToolToFront(backgroundTool);  // drawn under the section picture
    }
    backgroundSeries->clear();
    backgroundSeries->addXY(left, top);
    backgroundSeries->addXY(right, bottom);
    backgroundTool->picture = std::move(image);
    backgroundTool->active = true;
    imageTool->transparency = 50;
    imageTool->active = true;
    ClearImage();
    RepaintSection();
    RequestRepaint();
}

void TModelSection::RemoveBackground() {
    if (backgroundTool) {
        removeTool(backgroundTool);
        backgroundTool = nullptr;
    }
    if (backgroundSeries) {
        removeSeries(backgroundSeries);
        backgroundSeries = nullptr;
    }
    imageTool->transparency = 0;
    ClearImage();
    RepaintSection();
}

}  // namespace quor
