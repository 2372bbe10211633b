/*
 * Builds a dialog whose controls write straight into the series' look fields and queue a chart
 * replot after each change, so every edit shows at once. The constructor copies the look and the
 * active flag before it touches anything, and reject copies them back, so Cancel undoes every
 * edit, including the default colours the constructor fills in. Fill controls appear only for
 * area, bar, error-bar and high-low series, and pointer controls only for line and point series.
 * ShowSeriesEditor refuses series marked noEditor; RunSeriesEditor parents the dialog to the
 * series' chart and returns true only when it was accepted.
 */
#include "ui/chart/serieseditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/chart/chart.h"
#include "ui/chart/chartdialogs.h"
#include "ui/chart/editorparts.h"
#include "ui/chart/lookmap.h"

namespace quor {

namespace {

// The pen that draws the series' lines, by type.
ChartPen* linePenOf(ChartSeries* s) {
    SeriesLook& l = s->seriesLook();
    // Line, point and area series edit linePen, error bars errorPen, high-low highPen, and every
    // other type the general pen.
    switch (s->seriesType()) {
        case ChartSeriesType::Line: case ChartSeriesType::Point: case ChartSeriesType::Area: return &l.linePen;
        case ChartSeriesType::ErrorBar: return &l.errorPen;
        case ChartSeriesType::HighLow: return &l.highPen;
        default: return &l.pen;
    }
}

bool hasFill(ChartSeriesType t) {
    return t == ChartSeriesType::Area || t == ChartSeriesType::Bar || t == ChartSeriesType::ErrorBar ||
           t == ChartSeriesType::HighLow;
}

bool hasPointer(ChartSeriesType t) { return t == ChartSeriesType::Line || t == ChartSeriesType::Point; }

}  // namespace

SeriesEditor::SeriesEditor(ChartSeries* series, QWidget* parent)
    : QDialog(parent), series_(series), saved_(series->look()), savedActive_(series->active()) {
    setWindowTitle(QStringLiteral("Graphic editor"));
    setObjectName(QStringLiteral("SeriesEditor"));
    SeriesLook& look = series->seriesLook();
    const ChartSeriesType type = series->seriesType();
    auto* layout = new QVBoxLayout(this);

    auto* general = new QGroupBox(QStringLiteral("Series"), this);
    auto* gf = new QFormLayout(general);
    visible_ = new QCheckBox(QStringLiteral("Visible"), general);
    visible_->setObjectName(QStringLiteral("SeriesVisible"));
    visible_->setChecked(series->active());
    gf->addRow(visible_);
    // A default colour is swapped for the colour the series really draws with, so the button shows
    // and edits a real colour; this counts as an edit that only OK keeps.
    if (look.seriesColor == ChartColorDefault) look.seriesColor = QColorToChartColor(series->color());
    color_ = new LookColorButton(QStringLiteral("Color..."), &look.seriesColor, general);
    color_->setObjectName(QStringLiteral("SeriesColor"));
    gf->addRow(QStringLiteral("Color"), color_);
    // The row edits the pen chosen by linePenOf in place, so a bar's "Border" and a line's "Line"
    // reach different pens.
    line_ = new PenRow(linePenOf(series), general);
    line_->setObjectName(QStringLiteral("LinePen"));
    gf->addRow(type == ChartSeriesType::Bar ? QStringLiteral("Border") : QStringLiteral("Line"), line_);
    if (hasFill(type)) {
        // High-low series fill with highBrush; area, bar and error-bar series fill with brush.
        ChartBrush& brush = type == ChartSeriesType::HighLow ? look.highBrush : look.brush;
        fillStyle_ = new QComboBox(general);
        fillStyle_->setObjectName(QStringLiteral("FillStyle"));
        fillStyle_->addItems(BrushStyleNames());
        // A stored style outside the names list is clamped rather than leaving no item selected;
        // for example, style 99 with 8 names selects item 7.
        fillStyle_->setCurrentIndex(std::clamp<int>(brush.style, 0, fillStyle_->count() - 1));
        // Runs after the series colour was resolved above, so a default fill takes the series'
        // real colour.
        if (brush.color == ChartColorDefault) brush.color = look.seriesColor;
        fillColor_ = new LookColorButton(QStringLiteral("Color..."), &brush.color, general);
        fillColor_->setObjectName(QStringLiteral("FillColor"));
        gf->addRow(QStringLiteral("Fill"), fillStyle_);
        gf->addRow(QString(), fillColor_);
        // The brush lives inside the series' look, so the lambda writes the chosen style into the
        // series itself through this pointer.
        ChartBrush* fill = &brush;
        connect(fillStyle_, &QComboBox::currentIndexChanged, this, [this, fill](int i) {
            // An index of -1 only means the box has no selection, so it is not stored as a style.
            if (i < 0) return;
            fill->style = i;
            changed();
        });
        fillColor_->onChanged = [this]() { changed(); };
    }
    layout->addWidget(general);

    if (hasPointer(type)) {
        auto* pointer = new QGroupBox(QStringLiteral("Pointer"), this);
        auto* pf = new QFormLayout(pointer);
        pointerVisible_ = new QCheckBox(QStringLiteral("Visible"), pointer);
        pointerVisible_->setObjectName(QStringLiteral("PointerVisible"));
        pointerVisible_->setChecked(look.pointer.visible);
        pf->addRow(pointerVisible_);
        pointerStyle_ = new QComboBox(pointer);
        pointerStyle_->setObjectName(QStringLiteral("PointerStyle"));
        pointerStyle_->addItems(PointerStyleNames());
        pointerStyle_->setCurrentIndex(std::clamp<int>(look.pointer.style, 0, pointerStyle_->count() - 1));
        pf->addRow(QStringLiteral("Style"), pointerStyle_);
        pointerWidth_ = new QSpinBox(pointer);
        pointerWidth_->setObjectName(QStringLiteral("PointerWidth"));
        pointerWidth_->setRange(0, 100);
        pointerWidth_->setValue(look.pointer.horizSize);
        pointerHeight_ = new QSpinBox(pointer);
        pointerHeight_->setObjectName(QStringLiteral("PointerHeight"));
        pointerHeight_->setRange(0, 100);
        pointerHeight_->setValue(look.pointer.vertSize);
        pf->addRow(QStringLiteral("Width"), pointerWidth_);
        pf->addRow(QStringLiteral("Height"), pointerHeight_);
        // A default pointer fill takes the series colour, just as the fill does.
        if (look.pointer.brush.color == ChartColorDefault) look.pointer.brush.color = look.seriesColor;
        pointerFill_ = new LookColorButton(QStringLiteral("Color..."), &look.pointer.brush.color, pointer);
        pointerFill_->setObjectName(QStringLiteral("PointerFill"));
        pf->addRow(QStringLiteral("Fill"), pointerFill_);
        pointerBorder_ = new PenRow(&look.pointer.pen, pointer);
        pointerBorder_->setObjectName(QStringLiteral("PointerBorder"));
        pf->addRow(QStringLiteral("Border"), pointerBorder_);
        layout->addWidget(pointer);
        // The handlers are connected only after every initial value is set, so filling the
        // controls neither writes the look nor replots.
        connect(pointerVisible_, &QCheckBox::toggled, this, [this](bool on) {
            series_->seriesLook().pointer.visible = on;
            changed();
        });
        connect(pointerStyle_, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i < 0) return;
            series_->seriesLook().pointer.style = i;
            changed();
        });
        connect(pointerWidth_, &QSpinBox::valueChanged, this, [this](int v) {
            series_->seriesLook().pointer.horizSize = v;
            changed();
        });
        connect(pointerHeight_, &QSpinBox::valueChanged, this, [this](int v) {
            series_->seriesLook().pointer.vertSize = v;
            changed();
        });
        pointerFill_->onChanged = [this]() { changed(); };
        pointerBorder_->onChanged = [this]() { changed(); };
    }

    marksVisible_ = new QCheckBox(QStringLiteral("Marks visible"), this);
    marksVisible_->setObjectName(QStringLiteral("MarksVisible"));
    marksVisible_->setChecked(look.marks.visible);
    layout->addWidget(marksVisible_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Connected after setChecked above, so the initial state does not trigger setActive or a
    // replot.
    connect(visible_, &QCheckBox::toggled, this, [this](bool on) {
        series_->setActive(on);
        changed();
    });
    color_->onChanged = [this]() { changed(); };
    line_->onChanged = [this]() { changed(); };
    connect(marksVisible_, &QCheckBox::toggled, this, [this](bool on) {
        series_->seriesLook().marks.visible = on;
        changed();
    });
}

void SeriesEditor::changed() {
    // A queued replot folds several quick changes into one redraw; a series with no chart is not
    // redrawn.
    if (Chart* c = series_->chart()) c->replot(QCustomPlot::rpQueuedReplot);
}

void SeriesEditor::reject() {
    // The look and the active flag are restored and replotted before the dialog closes, so the
    // chart drops every previewed edit.
    series_->seriesLook() = saved_;
    series_->setActive(savedActive_);
    changed();
    QDialog::reject();
}

bool ShowSeriesEditor(ChartSeries* series) {
    // A series marked noEditor is refused without opening anything.
    if (!series || series->noEditor) return false;
    return RunSeriesEditor(series);
}

bool RunSeriesEditor(ChartSeries* series) {
    if (!series) return false;
    // The editor lives on the stack with the chart as parent; only an accepted run returns true.
    SeriesEditor editor(series, series->chart());
    return RunChartDialog(editor) == QDialog::Accepted;
}

}  // namespace quor
