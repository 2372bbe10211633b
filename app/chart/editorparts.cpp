/*
 * Small editors for chart looks: a colour button, a font button and a pen row, each writing the
 * user's choice straight into a ChartColor, ChartFont or ChartPen it points at and then calling
 * onChanged. The widgets do not own these values, so each value must outlive its widget. The name
 * lists give the entries of the style combo boxes, where the chosen index is stored as the style.
 */
#include "app/chart/editorparts.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSpinBox>

#include "app/chart/lookmap.h"
#include "app/modal.h"

namespace quor {

// Starts from base, so any field a QFont does not carry stays as it was. A point size is used when
// there is one; a 12-pixel font gives height -12 and size 0. With neither set, base's size is
// kept.
ChartFont QFontToChartFont(const QFont& f, const ChartFont& base) {
    ChartFont out = base;
    out.name = f.family().toStdString();
    if (f.pointSize() > 0) out.setSize(f.pointSize());
    else if (f.pixelSize() > 0) {
        out.height = -f.pixelSize();
        out.size = 0;
    }
    out.bold = f.bold();
    out.italic = f.italic();
    out.underline = f.underline();
    out.strikeOut = f.strikeOut();
    return out;
}

// The position of a name is the pen style value that PenRow stores.
QStringList PenStyleNames() {
    return {QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"), QStringLiteral("Dash Dot"),
            QStringLiteral("Dash Dot Dot"), QStringLiteral("Clear"), QStringLiteral("Inside Frame")};
}

QStringList PointerStyleNames() {
    return {QStringLiteral("Rectangle"), QStringLiteral("Circle"), QStringLiteral("Triangle"),
            QStringLiteral("Down Triangle"), QStringLiteral("Cross"), QStringLiteral("Diagonal Cross"),
            QStringLiteral("Star"), QStringLiteral("Diamond"), QStringLiteral("Small Dot"), QStringLiteral("Nothing"),
            QStringLiteral("Left Triangle"), QStringLiteral("Right Triangle")};
}

QStringList BrushStyleNames() {
    return {QStringLiteral("Solid"), QStringLiteral("Clear"), QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
            QStringLiteral("Diagonal"), QStringLiteral("Back Diagonal"), QStringLiteral("Cross"),
            QStringLiteral("Diagonal Cross")};
}

ColorButton::ColorButton(const QString& text, ChartColor* color, QWidget* parent)
    : QPushButton(text, parent), color_(color) {
    // Shows the current colour as soon as the button is built.
    refresh();
    connect(this, &QPushButton::clicked, this, [this]() {
        QColor c = ChartColorToQColor(*color_);
        // A cancelled dialog changes nothing and does not call onChanged.
        if (!modal().chooseColor(this, c)) return;
        *color_ = QColorToChartColor(c);
        refresh();
        if (onChanged) onChanged();
    });
}

void ColorButton::refresh() {
    QPixmap swatch(16, 12);
    swatch.fill(ChartColorToQColor(*color_, Qt::white));
    setIcon(QIcon(swatch));
}

FontButton::FontButton(const QString& text, ChartFont* font, QWidget* parent) : QPushButton(text, parent), font_(font) {
    connect(this, &QPushButton::clicked, this, [this]() {
        QFont f = ChartFontToQFont(*font_);
        if (!modal().chooseFont(this, f)) return;
        *font_ = QFontToChartFont(f, *font_);
        if (onChanged) onChanged();
    });
}

PenRow::PenRow(ChartPen* pen, QWidget* parent) : QWidget(parent), pen_(pen) {
    visible_ = new QCheckBox(QStringLiteral("Visible"), this);
    visible_->setChecked(pen->visible);
    style_ = new QComboBox(this);
    style_->addItems(PenStyleNames());
    // A stored style outside the list is shown clamped: style 9 shows as entry 6.
    style_->setCurrentIndex(std::clamp<int>(pen->style, 0, style_->count() - 1));
    width_ = new QSpinBox(this);
    width_->setRange(0, 50);
    width_->setValue(pen->width);
    color_ = new ColorButton(QStringLiteral("Color..."), &pen->color, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(visible_);
    row->addWidget(style_);
    row->addWidget(width_);
    row->addWidget(color_);
    auto changed = [this]() {
        if (onChanged) onChanged();
    };
    connect(visible_, &QCheckBox::toggled, this, [this, changed](bool on) {
        pen_->visible = on;
        changed();
    });
    connect(style_, &QComboBox::currentIndexChanged, this, [this, changed](int i) {
        // An index of -1, sent when the combo box is emptied, is ignored.
        if (i < 0) return;
        pen_->style = i;
        changed();
    });
    connect(width_, &QSpinBox::valueChanged, this, [this, changed](int w) {
        pen_->width = w;
        changed();
    });
    // Colour changes are reported through the same callback as the other fields.
    color_->onChanged = changed;
}

}  // namespace quor
