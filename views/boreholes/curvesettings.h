// The log curve's "Settings" window: logarithm, norming, data index, colour, depth units of an
// imported text file and title. It has one button, "Close", which accepts.
#pragma once

#include <QDialog>
#include <QToolButton>

#include <cstdint>

#include "core/project/dataconfig.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quor {

// A button showing a colour, with a drop-down palette of the standard colours and "&Other"
// (the colour dialog of the seam). Colours are TColor values (red in the low byte).
class CurveColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit CurveColorButton(QWidget* parent = nullptr);
    int32_t color() const { return color_; }
    void setColor(int32_t color);
    // The palette action of a colour name ("Black", "Blue", ...) or "&Other"; nullptr when none.
    QAction* paletteAction(const QString& text) const;

private:
    void chooseOther();
    int32_t color_ = 0;
};

class Tcrsett : public QDialog {
    Q_OBJECT
public:
    explicit Tcrsett(QWidget* parent = nullptr);

    QCheckBox* CheckBox1;               // "To logarithm"
    QComboBox* ComboBox1;               // "Type of norming"
    QSpinBox* SpinEdit1;                // "Data index" 0..5
    CurveColorButton* dfsColorButton1;  // "Color"
    QComboBox* ComboBox2;               // "Depth units": "m", "km", "ft"
    QLineEdit* Edit1;                   // "Title"
    QPushButton* Button1;               // "Close"

    // Presets the five curve values (logarithm, norming, title, colour, data index) from a record.
    void presetFrom(const carotagedata& borehole);
    // The same, with another title.
    void presetFrom(const carotagedata& borehole, const std::string& title);
    // Writes the five values back into the record.
    void takeBackInto(carotagedata& borehole) const;
    // The chosen depth unit (LogDepthUnit order).
    int depthUnit() const;
};

}  // namespace quor
