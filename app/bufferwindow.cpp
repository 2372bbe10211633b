/*
 * Runs the main window's Buffer menu over the model buffer of the project's current station. It
 * ticks and captions the five slot items each time the menu opens, stores into an empty slot, and
 * asks whether to store or restore when the slot is filled. A modal window charts the five slot
 * models over depth for one parameter. Each entry point first looks up the current station and
 * does nothing when there are no stations or the index is out of range. The window works on its
 * own copy of the station and redraws its five series whenever the parameter choice changes.
 */
#include "app/bufferwindow.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "ui/chart/chart.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/chart/lookmap.h"
#include "app/mainform.h"
#include "ui/modal.h"
#include "core/project/modelbuffer.h"
#include "core/project/project.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// Null when the line has no stations or the current index lies outside it.
const StationData* currentStation() {
    const auto& line = project.profile.lineStations;
    const int i = project.currentStation;
    if (line.empty() || i < 0 || size_t(i) >= line.size())
        return nullptr;
    return &line[size_t(i)];
}


// Action names of the slot items: slot k is item k.
const char* const slotItems[ModelBufferSlots] = {"Model11", "Model21", "Model31", "Model41", "Model51"};

}  // namespace

void Buffer1Click(TMainForm& form) {
    const StationData* s = currentStation();
    if (!s)
        return;
    for (int k = 0; k < ModelBufferSlots; ++k) {
        QAction* a = form.action(QString::fromLatin1(slotItems[k]));
        if (!a)
            continue;
        // Made checkable on every opening, so an item's tick always reflects its slot.
        a->setCheckable(true);
        a->setChecked(BufferSlotFilled(*s, k));
        // Captions are shown as they are: a '&' in a slot name is no accelerator.
        a->setText(QString::fromStdString(BufferSlotCaption(*s, k)).replace('&', QStringLiteral("&&")));
    }
}

void BufferSlotClick(TMainForm& form, int slot) {
    const StationData* s = currentStation();
    if (!s || slot < 0 || slot >= ModelBufferSlots)
        return;
    // An empty slot is filled without asking.
    if (!BufferSlotFilled(*s, slot)) {
        StoreModelsInBuffer(slot);
        return;
    }
    const int answer = modal().twoButtons(&form, QStringLiteral("Working with buffer"), QString(),
                                          QStringLiteral("To buffer"), QStringLiteral("From buffer"));
    // 0 is the first button and 1 the second; any other answer does nothing.
    if (answer == 0)
        StoreModelsInBuffer(slot);
    else if (answer == 1)
        RestoreModelsFromBuffer(slot);
}

void ConnectBufferCommands(TMainForm& form) {
    if (QMenu* m = form.menu(QStringLiteral("Buffer1")))
        QObject::connect(m, &QMenu::aboutToShow, &form, [&form] { Buffer1Click(form); });
    for (int k = 0; k < ModelBufferSlots; ++k)
        form.connectCommand(QString::fromLatin1(slotItems[k]), [&form, k] { BufferSlotClick(form, k); });
    form.connectCommand(QStringLiteral("Open1"), [&form] {
        if (currentStation())
            ShowModelsFromBuffer(&form);
    });
}

Tbufffrm::Tbufffrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("bufffrm"));
    setWindowTitle(QStringLiteral("Models from buffer"));
    resize(528, 442);
    // Tahoma at the dialog's default point size.
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(font().pointSize());
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    bar->addWidget(ComboBox1);
    layout->addWidget(bar);
    Chart1 = new Chart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    layout->addWidget(Chart1, 1);

    // FormCreate
    Chart1->title()->lines.clear();
    Chart1->chartLegend()->checkBoxes = true;
    Chart1->zoomEnabled = false;
    // Depth is logarithmic and inverted, so it grows downwards.
    ChartAxis* depth = Chart1->leftAxis();
    depth->axisLook().autoLogFormat = true;
    depth->setLogarithmic(true);
    depth->axisLook().minorTickCount = 8;
    depth->setTitle(QStringLiteral("z,m"));
    depth->setInverted(true);
    depth->setAutomatic(true);
    ChartAxis* value = Chart1->bottomAxis();
    value->axisLook().autoLogFormat = true;
    value->setAutomatic(true);
    // One colour per slot, converted from the chart's colour encoding.
    const int32_t colours[5] = {0x0000C000, 0x00FF0000, 1109821, 64, 8454143};
    for (int j = 0; j < 5; ++j) {
        ChartSeries* s = Chart1->addSeries(ChartSeriesType::Line, value, depth);
        s->seriesLook().pen.width = 2;
        s->seriesLook().pointer.visible = false;
        s->setColor(ChartColorToQColor(colours[j]));
        // The first point at the top edge of the plot, the last at the bottom edge.
        s->extendToPlotEdges = true;
        s->extendVertical = true;
        series[size_t(j)] = s;
    }
    // Item index 0 or 1 selects the parameter; ShowBufferModels rejects any other index.
    ComboBox1->addItem(QString::fromStdString(parameterCaptions[0]));
    ComboBox1->addItem(QString::fromStdString(parameterCaptions[1]));
    ComboBox1->setCurrentIndex(0);
    // Connected only after the items are added and the index is set, so building the combo box
    // draws nothing; ShowModelsFromBuffer draws explicitly.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ShowBufferModels(); });
}

void Tbufffrm::ShowBufferModels() {
    const int p = ComboBox1->currentIndex();
    if (p < 0 || p > 1)
        return;
    ChartAxis* value = Chart1->bottomAxis();
    // The value axis is logarithmic when the parameter's scale entry is 0, and linear otherwise.
    value->setLogarithmic(paramScale[size_t(p)] == 0);
    value->axisLook().minorTickCount = 8;
    // Series j takes model j's title and points, with re on the value axis and im on depth.
    const std::vector<BufferModelSeries> models = BufferModels(station, p);
    for (int j = 0; j < 5; ++j) {
        ChartSeries* s = series[size_t(j)];
        s->clear();
        s->setTitle(QString::fromStdString(models[size_t(j)].title));
        for (const complex& pt : models[size_t(j)].points)
            s->addXY(pt.re, pt.im);
    }
    Chart1->replot();
}

void ShowModelsFromBuffer(QWidget* parent) {
    const StationData* s = currentStation();
    if (!s)
        return;
    // The dialog lives on the stack and is shown modally, so it closes before this function
    // returns.
    Tbufffrm form(parent);
    form.station = *s;
    form.ShowBufferModels();
    if (parent)
        form.move(parent->geometry().center() - form.rect().center());
    modal().execDialog(&form);
}

}  // namespace quor
