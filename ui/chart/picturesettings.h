// The "Picture settings" window: the scales, resolution and font increase with which a section
// chart is saved as a bitmap at a true scale (one centimetre of picture for N axis units), or
// "Automatic" for a plain picture of the chart at its size on the screen. One window is kept for
// the run; its values are read from its controls at the moment of saving and never stored.
#pragma once

#include <QDialog>
#include <QByteArray>
#include <QSize>
#include <QString>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quor {

class Chart;

// Largest picture the scaled save makes: each side and the number of pixels.
inline constexpr int ScaledPictureMaxSide = 32767;
inline constexpr qint64 ScaledPictureMaxPixels = qint64(1) << 27;

// Pixels per metre of a resolution in dots per inch: round(dpi x 39.37007874), halves to even;
// -1 when the value does not fit a BMP's 32-bit field or is not a positive number.
qint64 DpiToPixelsPerMetre(double dpi);
// Writes both pixels-per-metre fields (offsets 38 and 42) of a BMP held in memory when its
// information header (size at offset 14) is 40 bytes; anything else is left alone. True when the
// fields were written.
bool PatchBmpResolution(QByteArray& bmp, qint32 pixelsPerMetre);

// The size of a scaled picture as first guessed: the plot area spans the axis ranges at the
// scales (axis units per centimetre) and the resolution, everything around it keeps its pixels.
// The save then fits the size to the layout at it (Chart::pictureSizeForAxisSpans).
//   W = |bottom range| / horizontal scale x dpi / 2.54 + (chart width - plot width)
//   H = |left range| / vertical scale x dpi / 2.54 + (chart height - plot height)
struct ScaledPictureSize {
    double width = 0, height = 0;
};
ScaledPictureSize ComputeScaledPictureSize(double bottomMin, double bottomMax, double leftMin, double leftMax,
                                           double plotWidth, double plotHeight, QSize chartSize,
                                           double horizontalScale, double verticalScale, double dpi);

class Tprntset : public QDialog {
    Q_OBJECT
public:
    explicit Tprntset(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;  // vertical scale, left axis units per centimetre
    QLineEdit* Edit2 = nullptr;  // horizontal scale, bottom axis units per centimetre
    QLineEdit* Edit3 = nullptr;  // resolution, dots per inch
    QSpinBox* SpinEdit1 = nullptr;  // font size increment in points
    QCheckBox* CheckBox1 = nullptr; // "Automatic"
    QPushButton* BitBtn1 = nullptr; // "Ok"

    bool automatic() const;
    // The values as typed; the no-value number when a text cannot be read.
    double verticalScale() const;
    double horizontalScale() const;
    double resolution() const;
    int fontIncrement() const;

    // Saves the chart as a BMP under fileName with its extension replaced by ".bmp": at the
    // chart's size when "Automatic" is ticked, otherwise at the scales and resolution with the
    // chart's fonts grown by the increment while the picture is made. Values that cannot make a
    // picture are refused before anything changes. A failure is reported through the dialog seam
    // (lastError() keeps its text) and gives false; the file is written atomically and the chart's
    // fonts are as before on every path.
    bool SaveScaledPicture(const std::string& fileName, Chart& chart);
    // Sets both pixels-per-metre fields of a BMP file to the resolution's value (see
    // PatchBmpResolution); the file is rewritten atomically. False, with lastError(), when the
    // file cannot be read or written or the resolution is not usable; a BMP with another
    // information header is left as it is (true).
    bool SetBitmapResolution(const std::string& fileName);

    QString lastError() const { return lastError_; }

private:
    // Keeps text as lastError() and, when report is set, shows it in front of `asker` (the
    // window of the chart whose picture failed; the active window without one).
    bool fail(const QString& text, bool report = true, QWidget* asker = nullptr);
    QString lastError_;
};

// The window kept for the run (created on first use).
Tprntset& prntset();
// Shows it modally through the dialog seam, in front of the window that asks (`parent`); the
// values stay in its controls when it closes.
void ShowPictureSettings(QWidget* parent = nullptr);

}  // namespace quor
