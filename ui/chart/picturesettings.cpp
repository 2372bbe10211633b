#include "ui/chart/picturesettings.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "ui/chart/chart.h"
#include "ui/modal.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "core/project/dataconfig.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

constexpr double InchesPerMetre = 39.37007874;

QString withBmpExtension(const std::string& fileName) {
    QString name = QString::fromStdString(fileName);
    // Only a dot in the file's own name starts an extension (not one in a folder name).
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > slash) name.truncate(dot);
    return name + QStringLiteral(".bmp");
}

bool writeAtomically(const QString& fileName, const QByteArray& bytes, QString& error) {
    if (!SaveBytesAtomically(fileName, bytes)) {
        error = QStringLiteral("Cannot write file ") + fileName;
        return false;
    }
    return true;
}

bool encodeBmp(const QImage& image, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    // The bitmap writer keeps no alpha: draw the chart onto its opaque form.
    return writer.write(image.convertToFormat(QImage::Format_RGB32));
}

void putLe32(QByteArray& bytes, int offset, qint32 v) {
    const auto u = static_cast<quint32>(v);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

quint32 getLe32(const QByteArray& bytes, int offset) {
    quint32 u = 0;
    for (int i = 0; i < 4; ++i) u |= quint32(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return u;
}

// Grows every font of a picture by k points and puts them back, whatever happens in between.
class FontGrowth {
public:
    FontGrowth(Chart& chart, int k) {
        for (ChartFont* f : chart.fontList()) chartFonts_.emplace_back(f, *f);
        if (auto* section = dynamic_cast<ModelSectionView*>(&chart)) {
            recordFonts_.emplace_back(&section->axisFont, section->axisFont);
            recordFonts_.emplace_back(&section->marksFont, section->marksFont);
        }
        if (k == 0) return;
        for (auto& [f, old] : chartFonts_) f->setSize(old.size + k);
        for (auto& [f, old] : recordFonts_) f->setSize(old.size() + k);
    }
    ~FontGrowth() {
        // Shrinking by k again would lose what the size rounding changed: the saved fonts go back.
        for (auto& [f, old] : chartFonts_) *f = old;
        for (auto& [f, old] : recordFonts_) *f = old;
    }
    FontGrowth(const FontGrowth&) = delete;
    FontGrowth& operator=(const FontGrowth&) = delete;

private:
    std::vector<std::pair<ChartFont*, ChartFont>> chartFonts_;
    std::vector<std::pair<FontRecord*, FontRecord>> recordFonts_;
};

// The chart's layout for its own size with its present fonts.
void layOut(Chart& chart) {
    chart.setViewport(QRect(QPoint(0, 0), chart.size()));
    // Two passes: the ticks depend on the axis lengths, the margins on the tick labels.
    chart.prepare();
    chart.prepare();
}

bool usable(double v) { return !IsMissing(v) && std::isfinite(v); }

QPointer<Tprntset> theForm;

}  // namespace

qint64 DpiToPixelsPerMetre(double dpi) {
    if (!usable(dpi) || dpi <= 0) return -1;
    const double ppm = dpi * InchesPerMetre;
    if (!(ppm <= double(std::numeric_limits<qint32>::max()))) return -1;
    return RoundToInt64(ppm);
}

bool PatchBmpResolution(QByteArray& bmp, qint32 pixelsPerMetre) {
    if (bmp.size() < 46 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    if (getLe32(bmp, 14) != 40) return false;
    putLe32(bmp, 38, pixelsPerMetre);
    putLe32(bmp, 42, pixelsPerMetre);
    return true;
}

ScaledPictureSize ComputeScaledPictureSize(double bottomMin, double bottomMax, double leftMin, double leftMax,
                                           double plotWidth, double plotHeight, QSize chartSize,
                                           double horizontalScale, double verticalScale, double dpi) {
    const double d = dpi / 2.54;
    ScaledPictureSize s;
    s.width = (bottomMax - bottomMin) / horizontalScale * d + (chartSize.width() - plotWidth);
    s.height = (leftMax - leftMin) / verticalScale * d + (chartSize.height() - plotHeight);
    return s;
}

// ---------------------------------------------------------------------------------------------

Tprntset::Tprntset(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("prntset"));
    setWindowTitle(QStringLiteral("Picture settings"));
    setFixedSize(258, 232);

    auto label = [this](const char* name, const char* text, int y) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        // The captions' runs of spaces line their ends up: the label reaches to its edit box so
        // that the "1:" and "+" at the end are not cut off.
        l->setGeometry(8, y, 143, 21);
        return l;
    };
    auto edit = [this](const char* name, const char* text, int y) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(152, y, 89, 23);
        return e;
    };
    Label1 = label("Label1", "Vertical scale           1:", 16);
    Edit1 = edit("Edit1", "20", 15);
    Label2 = label("Label2", "Horizontal scale       1:", 48);
    Edit2 = edit("Edit2", "50", 47);
    Label3 = label("Label3", "Print resolution", 80);
    Edit3 = edit("Edit3", "100", 79);
    Label4 = label("Label4", "Font size                  +", 112);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The increment has no limits of its own; these only keep a typing slip from freezing the
    // program with giant fonts.
    SpinEdit1->setRange(-999, 999);
    SpinEdit1->setValue(0);
    SpinEdit1->setGeometry(152, 111, 89, 23);
    CheckBox1 = new QCheckBox(QStringLiteral("Automatic"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox1->setGeometry(16, 148, 120, 21);
    BitBtn1 = new QPushButton(QStringLiteral("Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(91, 188, 75, 27);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool Tprntset::automatic() const { return CheckBox1->isChecked(); }
double Tprntset::verticalScale() const { return TextToFloatChecked(Edit1->text().toStdString(), true, 0, 0); }
double Tprntset::horizontalScale() const { return TextToFloatChecked(Edit2->text().toStdString(), true, 0, 0); }
double Tprntset::resolution() const { return TextToFloatChecked(Edit3->text().toStdString(), true, 0, 0); }
int Tprntset::fontIncrement() const { return SpinEdit1->value(); }

bool Tprntset::fail(const QString& text, bool report, QWidget* asker) {
    lastError_ = text;
    if (report)
        modal().message(asker ? asker->window() : QApplication::activeWindow(), QString::fromStdString(programName), text);
    return false;
}

bool Tprntset::SaveScaledPicture(const std::string& fileName, Chart& chart) {
    lastError_.clear();
    // Every refusal and failure of this save is told to the window of the chart.
    const auto fail = [this, &chart](const QString& text) { return Tprntset::fail(text, true, &chart); };
    const QString name = withBmpExtension(fileName);
    QByteArray bytes;

    if (automatic()) {
        const QImage image = chart.renderToImage(chart.size());
        if (image.isNull() || !encodeBmp(image, bytes)) return fail(QStringLiteral("Cannot make the picture ") + name);
        QString error;
        if (!writeAtomically(name, bytes, error)) return fail(error);
        return true;
    }

    // Everything is checked before a font changes.
    const double nv = verticalScale(), nh = horizontalScale(), r = resolution();
    if (!usable(nv) || nv <= 0) return fail(QStringLiteral("The vertical scale must be a number above zero."));
    if (!usable(nh) || nh <= 0) return fail(QStringLiteral("The horizontal scale must be a number above zero."));
    const qint64 ppm = DpiToPixelsPerMetre(r);
    if (ppm < 0) return fail(QStringLiteral("The print resolution must be a number of dots per inch above zero."));

    QImage image;
    {
        FontGrowth fonts(chart, fontIncrement());
        layOut(chart);

        ChartAxis* bottom = chart.bottomAxis();
        ChartAxis* left = chart.leftAxis();
        const double lx = std::abs(bottom->valueToPixel(bottom->maximum()) - bottom->valueToPixel(bottom->minimum()));
        const double ly = std::abs(left->valueToPixel(left->maximum()) - left->valueToPixel(left->minimum()));
        const ScaledPictureSize s =
            ComputeScaledPictureSize(bottom->minimum(), bottom->maximum(), left->minimum(), left->maximum(),
                                     std::isfinite(lx) ? lx : chart.plotRect().width(),
                                     std::isfinite(ly) ? ly : chart.plotRect().height(), chart.size(), nh, nv, r);
        const bool some = std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0.5 && s.height >= 0.5;
        const auto fits = [](const QSize& size) {
            return size.width() <= ScaledPictureMaxSide && size.height() <= ScaledPictureMaxSide &&
                   qint64(size.width()) * size.height() <= ScaledPictureMaxPixels;
        };
        if (some && s.width < ScaledPictureMaxSide + 0.5 && s.height < ScaledPictureMaxSide + 0.5) {
            const QSize guess(RoundToInt(s.width), RoundToInt(s.height));
            if (fits(guess)) {
                // The guess keeps the space around the axes as it is on the screen; at the
                // picture's size that space can differ (an axis starting a percentage of the plot
                // inside it, longer labels), so the size is fitted to the axes' true lengths.
                const double d = r / 2.54;
                const double spanX = std::abs(bottom->maximum() - bottom->minimum()) / nh * d;
                const double spanY = std::abs(left->maximum() - left->minimum()) / nv * d;
                const QSize size = chart.pictureSizeForAxisSpans(spanX, spanY, guess);
                if (fits(size)) image = chart.renderToImage(size);
            }
        }
        // The message is shown once the fonts are back.
        if (image.isNull())
            lastError_ = some ? QStringLiteral("The picture would be too large (%1 x %2 pixels); choose larger "
                                               "scales or a lower resolution.")
                                    .arg(s.width, 0, 'f', 0)
                                    .arg(s.height, 0, 'f', 0)
                              : QStringLiteral("These scales leave no picture; check the scales.");
    }
    layOut(chart);
    chart.replot();
    if (image.isNull()) return fail(lastError_);

    if (!encodeBmp(image, bytes)) return fail(QStringLiteral("Cannot make the picture ") + name);
    PatchBmpResolution(bytes, static_cast<qint32>(ppm));
    QString error;
    if (!writeAtomically(name, bytes, error)) return fail(error);
    return true;
}

bool Tprntset::SetBitmapResolution(const std::string& fileName) {
    lastError_.clear();
    const qint64 ppm = DpiToPixelsPerMetre(resolution());
    if (ppm < 0) return fail(QStringLiteral("The print resolution must be a number of dots per inch above zero."), false);
    const QString name = QString::fromStdString(fileName);
    QFile in(name);
    if (!in.open(QIODevice::ReadOnly)) return fail(QStringLiteral("Cannot open file ") + name, false);
    QByteArray bytes = in.readAll();
    in.close();
    if (!PatchBmpResolution(bytes, static_cast<qint32>(ppm))) return true;
    QString error;
    if (!writeAtomically(name, bytes, error)) return fail(error, false);
    return true;
}

Tprntset& prntset() {
    if (!theForm) {
        theForm = new Tprntset;
        // Gone before the application: a window may not outlive it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, theForm.data(), [] { delete theForm.data(); });
    }
    return *theForm;
}

void ShowPictureSettings(QWidget* parent) {
    // One form serves the whole run: it opens in front of the window that asks.
    Tprntset& form = prntset();
    KeepInFrontOf(&form, DialogParent(parent));
    modal().execDialog(&form);
}

}  // namespace quor
