// The "UTM zone" dialog: the survey's zone (negative in the southern hemisphere) and the
// "km/m units" choice, with a small picture of the zones.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace quor {

class Tutmfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tutmfrm(QWidget* parent = nullptr);
    QLabel* Image1;
    QSpinBox* SpinEdit1;   // zone
    QCheckBox* CheckBox1;  // "km/m units"
};

// The picture above the controls: a band of the 60 zones over the hemispheres.
QImage UtmZonePicture(int zone, const QSize& size);
// Shows the dialog with utmZone (negative after a conversion of a southern point) and
// utmKmUnits, and writes both back when it is closed with OK.
bool ShowUtmZoneDialog(QWidget* parent = nullptr);

}  // namespace quor
