/*
 * Builds the legend, axis and series popup menus; each action calls a Chart click handler with its
 * item index. The handlers act on clickedAxis or clickedSeries, end any drag, set cancelMouse and
 * fire the after-menu callbacks. The series menu can also export a series as tab-separated text,
 * with its values shown through each axis' display offset and factor.
 */
#include "ui/chart/chartpopups.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "ui/chart/chart.h"
#include "ui/chart/chartdialogs.h"
#include "ui/modal.h"
#include "core/numerics/numtext.h"
#include "core/project/dataconfig.h"
#include "ui/savebytes.h"

namespace quor {

bool polygonEditActive = false;

namespace {

// The flag is read each time a menu is built, so a language switch affects every later menu.
QString caption(const char* english, const char* russian) {
    return chartRussianTexts ? QString::fromUtf8(russian) : QString::fromUtf8(english);
}

// With checked >= 0, every item after the first becomes checkable and item i is checked when i - 1
// equals checked; for example, legendMode 1 checks item 2, "X auto". The menu is parented to the
// chart, which the lambdas capture by reference.
QMenu* newMenu(Chart& chart, const QStringList& items, void (Chart::*command)(int), int checked) {
    auto* menu = new QMenu(&chart);
    for (int i = 0; i < items.size(); ++i) {
        QAction* a = menu->addAction(items[i]);
        if (checked >= 0 && i > 0) {
            a->setCheckable(true);
            a->setChecked(i - 1 == checked);
        }
        QObject::connect(a, &QAction::triggered, &chart, [&chart, command, i]() { (chart.*command)(i); });
    }
    return menu;
}

void showMenu(QMenu* menu, const QPoint& globalPos) {
    modal().popup(menu, globalPos);
    // The menu is freed through deleteLater, so it is destroyed only once control returns to the
    // event loop, not while it is still in use.
    menu->deleteLater();
}

}  // namespace

QString AxisHintText() {
    return caption("[Shift+RightClick] axis settings", "[Shift+правая кнопка] настройка оси");
}

QMenu* BuildLegendMenu(Chart& chart) {
    const QStringList items = {caption("Options", "Опции"), caption("Visible", "Показать"), QStringLiteral("X auto"),
                               QStringLiteral("Y auto")};
    return newMenu(chart, items, &Chart::LegendMenuClick, chart.legendMode);
}

QMenu* BuildAxisMenu(Chart& chart) {
    const QStringList items = {caption("Options", "Опции"), caption("Default", "По умолчанию"),
                               caption("Fix", "Фиксировать")};
    // -1 leaves every item uncheckable.
    return newMenu(chart, items, &Chart::AxisMenuClick, -1);
}

QMenu* BuildSeriesMenu(Chart& chart) {
    const QStringList items = {caption("Options", "Опции"), caption("Default", "По умолчанию"),
                               caption("Save", "Сохранить")};
    return newMenu(chart, items, &Chart::SeriesMenuClick, -1);
}

void Chart::popupLegendMenu(const QPoint& globalPos) { showMenu(BuildLegendMenu(*this), globalPos); }
void Chart::popupAxisMenu(const QPoint& globalPos) { showMenu(BuildAxisMenu(*this), globalPos); }
void Chart::popupSeriesMenu(const QPoint& globalPos) { showMenu(BuildSeriesMenu(*this), globalPos); }

void Chart::LegendMenuClick(int item) {
    switch (item) {
        case 0: ShowLegendEditor(this); break;
        case 1: case 2: case 3:
            // Items 1 to 3 map to modes 0 to 2; for example, "Y auto" (item 3) sets legendMode 2.
            legendMode = item - 1;
            replot(rpQueuedReplot);
            break;
        default: break;
    }
    // Whatever item was chosen, the drag ends and the mouse sequence is marked cancelled.
    drag_ = Drag::None;
    cancelMouse = true;
    if (onAfterMenu) onAfterMenu(this);
}

void Chart::AxisMenuClick(int item) {
    // With no clicked axis, nothing is changed, but the drag is still reset and the callback still
    // fires.
    ChartAxis* axis = clickedAxis;
    if (axis) {
        switch (item) {
            case 0: ShowAxisEditor(this, axis); break;
            case 1:
                try {
                    // A default text that fails to read is ignored, and the axis is replotted as
                    // it stands.
                    AxisFromText(*axis, axis->defaultLook, true);
                } catch (const LookTextError&) {
                }
                // A default range that follows the data is fitted to it now, also in a zoomed
                // chart (where automatic ranges otherwise keep their limits).
                if (axis->look().automatic) {
                    const bool zoomed = zoomed_;
                    // The zoom flag is cleared only for this computation and restored right after,
                    // so the chart stays zoomed.
                    zoomed_ = false;
                    axis->computeRange();
                    zoomed_ = zoomed;
                }
                replot(rpQueuedReplot);
                break;
            case 2: {
                // The present limits stay: neither limit follows the data any more.
                AxisLook& l = axis->axisLook();
                l.automatic = l.automaticMinimum = l.automaticMaximum = false;
                replot(rpQueuedReplot);
                break;
            }
            default: break;
        }
    }
    drag_ = Drag::None;
    cancelMouse = true;
    if (onAfterAxisMenu) onAfterAxisMenu(this);
}

void Chart::SeriesMenuClick(int item) {
    // cancelMouse is also set here, before a dialog can run.
    cancelMouse = true;
    ChartSeries* s = clickedSeries;
    if (s) {
        switch (item) {
            case 0: ShowSeriesEditor(s); break;
            case 1:
                try {
                    SeriesLookFromText(s, s->defaultLook);
                } catch (const LookTextError&) {
                }
                replot(rpQueuedReplot);
                break;
            case 2: {
                const FileChoice choice = modal().saveFile(this, QStringLiteral("Save"), QString(),
                                                           QStringLiteral("Text files|*.txt"));
                if (!choice.accepted()) break;
                // A file that cannot be written is left as it was, and the user is told so.
                const QString name = SeriesTextFileName(choice.fileName);
                if (!SaveSeriesText(*s, name))
                    modal().message(this, QString::fromStdString(programName),
                                    caption("Cannot write ", "Не удалось записать ") + QDir::toNativeSeparators(name));
                break;
            }
            default: break;
        }
        // Fires only when a series was clicked, and it passes the series, not the chart.
        if (onAfterMenu) onAfterMenu(s);
    }
    drag_ = Drag::None;
    cancelMouse = true;
}

// QFileInfo::suffix is the text after the last dot of the file name; "data.csv" becomes
// "data.txt", "data" becomes "data.txt", and "a.b.txt" stays "a.b.txt".
QString SeriesTextFileName(const QString& chosen) {
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    QString base = chosen;
    if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
    return base + QStringLiteral(".txt");
}

bool SaveSeriesText(const ChartSeries& s, const QString& fileName) {
    // A header line, then one CRLF-terminated line per point.
    std::string text = "X\tY\r\n";
    const ChartAxis* h = s.horizAxis();
    const ChartAxis* v = s.vertAxis();
    for (int i = 0; i < s.count(); ++i) {
        // The shown value is written, so with displayOffset 273.15 and displayFactor 1, an x of 0
        // is saved as 273.15; without an axis, the raw value is written.
        const double x = h ? (s.xValue(i) + h->displayOffset) * h->displayFactor : s.xValue(i);
        const double y = v ? (s.yValue(i) + v->displayOffset) * v->displayFactor : s.yValue(i);
        text += FloatToText23(x) + "\t" + FloatToText23(y) + "\r\n";
    }
    // Its result decides whether SeriesMenuClick shows the "Cannot write" message.
    return SaveBytesAtomically(fileName, QByteArray::fromStdString(text));
}

}  // namespace quor
