/*
 * Builds the "UTM zone" dialog and its picture: a strip of the 60 zones, with the chosen zone
 * filled in its northern or southern half. Every change of the spin box redraws the picture at the
 * label's fixed size. ShowUtmZoneDialog fills the controls from the globals utmZone and
 * utmKmUnits, and writes both back only when the dialog is accepted.
 */
#include "views/survey/utmzone.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

#include "ui/modal.h"
#include "core/project/dataconfig.h"
#include "core/survey/utm.h"

namespace quor {

QImage UtmZonePicture(int zone, const QSize& size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(235, 244, 252));
    QPainter p(&img);
    const double w = size.width(), h = size.height();
    const double top = 20, bottom = h - 24, left = 10, right = w - 10;
    // The drawing area is split into 60 equal columns. At the dialog's width of 531, left = 10 and
    // right = 521, so zw is about 8.52 pixels.
    const double zw = (right - left) / 60.0;
    const double equator = (top + bottom) / 2.0;
    // Zone 0 fills no band. The sign picks the half: a positive zone fills from the top to the
    // equator, a negative one from the equator down.
    if (zone != 0) {
        const int z = std::abs(zone);
        // For zone -33, z = 33, so the band starts at left + 32 * zw and runs downward from the
        // equator.
        const QRectF band(left + (z - 1) * zw, zone > 0 ? top : equator, zw, (bottom - top) / 2.0);
        p.fillRect(band, QColor(255, 170, 60));
    }
    p.setPen(QPen(QColor(120, 140, 160), 1));
    // 61 lines bound the 60 columns.
    for (int i = 0; i <= 60; ++i) p.drawLine(QPointF(left + i * zw, top), QPointF(left + i * zw, bottom));
    p.setPen(QPen(QColor(30, 60, 120), 2));
    p.drawLine(QPointF(left, equator), QPointF(right, equator));
    p.drawRect(QRectF(left, top, right - left, bottom - top));
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    for (int z : {1, 10, 20, 30, 40, 50, 60})
        p.drawText(QRectF(left + (z - 1) * zw - 10, bottom + 2, zw + 20, 16), Qt::AlignHCenter | Qt::AlignTop, QString::number(z));
    p.drawText(QRectF(left, 2, right - left, 16), Qt::AlignLeft, QStringLiteral("UTM zones 1..60 from 180 W"));
    // Boxes in the background colour go behind the legend texts so the grid lines do not run
    // through them.
    p.fillRect(QRectF(right - 118, top + 4, 110, 16), QColor(235, 244, 252));
    p.drawText(QRectF(right - 116, top + 4, 108, 16), Qt::AlignLeft, QStringLiteral("north: zone > 0"));
    p.fillRect(QRectF(right - 118, bottom - 20, 110, 16), QColor(235, 244, 252));
    p.drawText(QRectF(right - 116, bottom - 20, 108, 16), Qt::AlignLeft, QStringLiteral("south: zone < 0"));
    p.drawText(QRectF(left + 4, equator - 16, 80, 14), Qt::AlignLeft, QStringLiteral("equator"));
    return img;
}

Tutmfrm::Tutmfrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("utmfrm"));
    setWindowTitle(QStringLiteral("UTM zone"));
    auto* outer = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(531, 300);
    outer->addWidget(Image1);
    auto* form = new QFormLayout();
    outer->addLayout(form);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range includes 0, which the picture draws with no band.
    SpinEdit1->setRange(-60, 60);
    SpinEdit1->setValue(30);
    SpinEdit1->setToolTip(QStringLiteral("positive for northern semisphere\nnegative for southern semisphere"));
    form->addRow(QStringLiteral("UTM zone"), SpinEdit1);
    CheckBox1 = new QCheckBox(QStringLiteral("km/m units"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(QString(), CheckBox1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto redraw = [this] { Image1->setPixmap(QPixmap::fromImage(UtmZonePicture(SpinEdit1->value(), Image1->size()))); };
    connect(SpinEdit1, &QSpinBox::valueChanged, this, redraw);
    // The first picture shows the default zone 30. The value set by ShowUtmZoneDialog redraws it
    // only if the value differs.
    redraw();
}

bool ShowUtmZoneDialog(QWidget* parent) {
    Tutmfrm form(parent);
    // The conversions store the zone number; after a southern point the dialog offers its sign.
    form.SpinEdit1->setValue(utmLastSouthern && utmZone > 0 ? -utmZone : utmZone);
    form.CheckBox1->setChecked(utmKmUnits);
    if (modal().execDialog(&form) != QDialog::Accepted) return false;
    // The zone is stored as chosen, sign included.
    utmZone = form.SpinEdit1->value();
    utmKmUnits = form.CheckBox1->isChecked();
    return true;
}

}  // namespace quor
