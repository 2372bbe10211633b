/*
 * Editor controls that write straight into look records through stored pointers. Each control
 * updates its ChartColor, ChartFont or ChartPen field and then calls onChanged, so the pointed-to
 * records must outlive the widgets. ColorComboBox instead keeps its own current colour. It lists
 * the named colours followed by a "Custom..." entry that opens the colour dialog, and inserts a
 * temporary "Custom" entry for a colour without a name.
 */
#include "ui/chart/editorparts.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSpinBox>

#include "ui/chart/lookmap.h"
#include "ui/modal.h"

namespace quor {

ChartFont QFontToChartFont(const QFont& f, const ChartFont& base) {
    ChartFont out = base;
    out.name = f.family().toStdString();
    // Point size wins. A pixel-sized font is stored as a negative height with size 0, and every
    // other field comes from base.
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

const std::vector<std::pair<QString, ChartColor>>& ColorComboBox::namedColors() {
    // The list is built once on first call; its order is the combo's item order, ahead of the
    // trailing "Custom..." entry.
    static const std::vector<std::pair<QString, ChartColor>> list = {
        {"Black", RgbColor(0, 0, 0)},         {"Maroon", RgbColor(128, 0, 0)},     {"Green", RgbColor(0, 128, 0)},
        {"Olive", RgbColor(128, 128, 0)},     {"Navy", RgbColor(0, 0, 128)},       {"Purple", RgbColor(128, 0, 128)},
        {"Teal", RgbColor(0, 128, 128)},      {"Gray", RgbColor(128, 128, 128)},   {"Silver", RgbColor(192, 192, 192)},
        {"Red", RgbColor(255, 0, 0)},         {"Lime", RgbColor(0, 255, 0)},       {"Yellow", RgbColor(255, 255, 0)},
        {"Blue", RgbColor(0, 0, 255)},        {"Fuchsia", RgbColor(255, 0, 255)},  {"Aqua", RgbColor(0, 255, 255)},
        {"White", RgbColor(255, 255, 255)},   {"Money Green", RgbColor(192, 220, 192)},
        {"Sky Blue", RgbColor(166, 202, 240)}, {"Cream", RgbColor(255, 251, 240)}, {"Medium Gray", RgbColor(160, 160, 164)},
    };
    return list;
}

namespace {
QIcon swatchIcon(ChartColor c) {
    QPixmap swatch(16, 12);
    swatch.fill(ChartColorToQColor(c, Qt::white));
    return QIcon(swatch);
}
}  // namespace

ColorComboBox::ColorComboBox(QWidget* parent) : QComboBox(parent) {
    // Each named entry carries its colour as int item data. The last item, "Custom...", has no
    // data and is the item customIndex() refers to.
    for (const auto& [name, c] : namedColors()) addItem(swatchIcon(c), name, QVariant::fromValue<int>(c));
    addItem(QStringLiteral("Custom..."));
    setCurrentIndex(0);
    connect(this, &QComboBox::activated, this, &ColorComboBox::activatedItem);
}

ChartColor ColorComboBox::color() const { return current_; }

void ColorComboBox::setColor(ChartColor c) {
    current_ = c;
    const QSignalBlocker block(this);
    // A former custom entry goes; a colour without a name gets one.
    const int custom = findText(QStringLiteral("Custom"), Qt::MatchExactly);
    if (custom >= 0) removeItem(custom);
    // The search stops before "Custom...". For example, 20 named colours plus "Custom..." make 21
    // items, so indices 0 to 19 are checked.
    for (int i = 0; i < count() - 1; ++i)
        if (itemData(i).toInt() == c) {
            setCurrentIndex(i);
            return;
        }
    // The new entry goes just before "Custom...". With 21 items it lands at index 20, the count
    // becomes 22 and customIndex() becomes 21, so index 20 is selected.
    insertItem(customIndex(), swatchIcon(c), QStringLiteral("Custom"), QVariant::fromValue<int>(c));
    setCurrentIndex(customIndex() - 1);
}

void ColorComboBox::activatedItem(int index) {
    if (index == customIndex()) {
        QColor chosen = ChartColorToQColor(current_);
        if (!modal().chooseColor(this, chosen)) {
            // Cancelling still reselects current_, because at this point the combo is showing
            // "Custom...".
            setColor(current_);
            return;
        }
        setColor(QColorToChartColor(chosen));
    } else {
        current_ = itemData(index).toInt();
        setColor(current_);
    }
    // This is reached after a named pick or an accepted dialog, never after a cancel.
    if (onChanged) onChanged();
}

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

LookColorButton::LookColorButton(const QString& text, ChartColor* color, QWidget* parent)
    : QPushButton(text, parent), color_(color) {
    refresh();
    connect(this, &QPushButton::clicked, this, [this]() {
        QColor c = ChartColorToQColor(*color_);
        if (!modal().chooseColor(this, c)) return;
        *color_ = QColorToChartColor(c);
        refresh();
        if (onChanged) onChanged();
    });
}

void LookColorButton::refresh() {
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
    // The combo index is the stored style. An out-of-range style is clamped for display only: a
    // style of 9 shows as index 6, and the pen keeps 9 until the user picks.
    style_->setCurrentIndex(std::clamp<int>(pen->style, 0, style_->count() - 1));
    width_ = new QSpinBox(this);
    width_->setRange(0, 50);
    // The signals are connected below, so these initial values write nothing back and call no
    // onChanged.
    width_->setValue(pen->width);
    color_ = new LookColorButton(QStringLiteral("Color..."), &pen->color, this);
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
        // currentIndexChanged reports -1 when the combo is emptied, which is not a style.
        if (i < 0) return;
        pen_->style = i;
        changed();
    });
    connect(width_, &QSpinBox::valueChanged, this, [this, changed](int w) {
        pen_->width = w;
        changed();
    });
    // The colour button writes pen->color itself through its pointer, so only the notification is
    // forwarded.
    color_->onChanged = changed;
}

}  // namespace quor
