/*
 * Builds the "Output scales" dialog, which collects a horizontal, a vertical and an overall scale
 * plus two label flags, keeps one shared instance of it, and writes the model section as a DXF
 * drawing. WriteSectionDxf gathers the line's stations in line order, the borehole records and the
 * current line. It calls BuildSectionDxf once as a check, then replots the chart through
 * CollectSectionDxfAxes to read the axis limits and drawn tick labels. It then builds again with
 * those axes and writes the file.
 */
#include "views/section/cadout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/files/dxfdrawing.h"
#include "core/geology/boreholesection.h"
#include "core/numerics/numtext.h"
#include "core/project/lineorder.h"
#include "core/project/project.h"
#include "ui/chart/chartaxis.h"
#include "views/section/modelsection.h"

namespace quor {

// Every widget sits at a fixed pixel position; only the caption column width and the window width
// depend on the font.
Tcadoutp::Tcadoutp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("cadoutp"));
    setWindowTitle(QStringLiteral("Output scales"));
    auto edit = [this](const char* name, const char* text, int x, int y) {
        auto* e = new QLineEdit(QString::fromLatin1(text), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, y, 70, 22);
        return e;
    };
    auto label = [this](QWidget* owner, const char* name, const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromLatin1(text), owner);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, w, 22);
        return l;
    };
    // The captions are shown whole in the font of this machine: the boxes stand right of the
    // widest one, and the window grows when they need more than its usual width.
    const char* captions[] = {"Horizontal scale      1 unit : ", "Vertical scale          1 unit : ",
                              "Scale                      1 meter : "};
    // The caption column is at least 150 pixels, else the widest caption plus 6. A caption 180
    // wide gives 186, edits at x 196, unit labels at 272 and a window width of max(274, 310) =
    // 310.
    int captionWidth = 150;
    for (const char* c : captions)
        captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(QString::fromLatin1(c)) + 6);
    const int editX = 8 + captionWidth + 2;
    const int unitX = editX + 76;
    const int unitWidth = std::max(34, fontMetrics().horizontalAdvance(QStringLiteral("unit")) + 6);
    // The height is fixed at 266 and the width never drops below 274.
    setFixedSize(std::max(274, unitX + unitWidth + 4), 266);
    Edit1 = edit("Edit1", "1", editX, 40);
    Label1 = label(this, "Label1", captions[0], 8, 40, captionWidth);
    Edit2 = edit("Edit2", "1", editX, 70);
    Label2 = label(this, "Label2", captions[1], 8, 70, captionWidth);
    Label3 = label(this, "Label3", "unit", unitX, 40, unitWidth);
    Label4 = label(this, "Label4", "unit", unitX, 70, unitWidth);
    Label6 = label(this, "Label6", "unit", unitX, 100, unitWidth);
    Label5 = label(this, "Label5", captions[2], 8, 100, captionWidth);
    Edit3 = edit("Edit3", "10000", editX, 100);
    Label7 = label(this, "Label7", "Quor                         CAD", 8, 10, width() - 16);
    GroupBox1 = new QGroupBox(QStringLiteral("Labels"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 140, 258, 110);
    CheckBox1 = new QCheckBox(QStringLiteral("Params"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(12, 28, 200, 22);
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Z"), GroupBox1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(12, 62, 200, 22);
}

SectionDxfScales Tcadoutp::scales() const {
    SectionDxfScales s;
    // Each box is trimmed before conversion, so surrounding spaces do not affect the value.
    auto read = [](const QLineEdit* e) {
        return TextToFloatChecked(e->text().trimmed().toStdString(), false, 0.0, 0.0);
    };
    s.vertical = read(Edit2);
    s.horizontal = read(Edit1);
    s.scale = read(Edit3);
    s.params = CheckBox1->isChecked();
    s.elevation = CheckBox2->isChecked();
    return s;
}

// One dialog lives across calls. The QPointer turns null once the dialog is deleted, and only then
// is a new one made with the parent passed on that call.
Tcadoutp* cadoutp(QWidget* parent) {
    static QPointer<Tcadoutp> form;
    if (form.isNull()) form = new Tcadoutp(parent);
    return form.data();
}

namespace {

// The ticks the axis drew last with their texts, as (axis value, text), those within its limits.
std::vector<std::pair<double, std::string>> DrawnTicks(const ChartAxis& axis) {
    std::vector<std::pair<double, std::string>> out;
    // Tick positions and their texts come from the underlying QCustomPlot axis of the last replot,
    // and each position is mapped back through axis.inverse.
    const QVector<double> ticks = axis.qcpAxis()->tickVector();
    const QVector<QString> texts = axis.qcpAxis()->tickVectorLabels();
    const double lo = std::min(axis.minimum(), axis.maximum()), hi = std::max(axis.minimum(), axis.maximum());
    // A tick computed in steps may miss an end of the range by a rounding error.
    const double slack = (hi - lo) * 1e-9;
    // The loop stops at the shorter of the two vectors, so an extra tick without a text is never
    // read.
    for (qsizetype i = 0; i < ticks.size() && i < texts.size(); ++i) {
        const double a = axis.inverse(ticks[i]);
        // The negated test also drops a NaN value, and ticks with an empty text are skipped.
        if (!(a >= lo - slack && a <= hi + slack) || texts[i].isEmpty()) continue;
        out.emplace_back(a, texts[i].toStdString());
    }
    return out;
}

}  // namespace

SectionDxfAxes CollectSectionDxfAxes(ModelSectionView& section) {
    SectionDxfAxes axes;
    auto* chart = dynamic_cast<TModelSection*>(&section);
    // Only a TModelSection has axes to read; any other view yields the default-constructed axes.
    if (chart == nullptr) return axes;
    // The immediate replot makes the tick vectors match the current ranges and widget size before
    // they are read.
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const ChartAxis& left = *chart->leftAxis();
    const ChartAxis& bottom = *chart->bottomAxis();
    axes.leftMinimum = left.minimum();
    axes.leftMaximum = left.maximum();
    axes.leftOffset = left.displayOffset;
    axes.bottomMinimum = bottom.minimum();
    axes.bottomMaximum = bottom.maximum();
    for (const auto& [a, text] : DrawnTicks(bottom)) axes.bottomLabels.push_back({a, text});
    // The depth axis is labelled with elevations.
    for (const auto& [a, text] : DrawnTicks(left))
        axes.leftLabels.push_back({(a + left.displayOffset) * left.displayFactor, text});
    return axes;
}

bool WriteSectionDxf(const std::string& fileName, ModelSectionView* section, const SectionDxfScales& scales,
                     QString& error) {
    SectionDxfSource source;
    // The drawing runs along the line: its columns, outline and relief in that order.
    std::vector<StationData> alongLine;
    const StationArray& line = project.profile.lineStations;
    for (int i : StationsAlongLine(line)) alongLine.push_back(line[static_cast<size_t>(i)]);
    source.stations = &alongLine;
    source.section = section;
    // The columns take the edges they have on the section.
    arcar records = boreholes;
    // Without a section the records keep their stored edges, and records of kind 0 never get new
    // edges.
    if (section != nullptr)
        for (carotagedata& b : records)
            if (b.kind != 0) SetBoreholeColumnEdges(b, section->xMin, section->xMax);
    source.boreholes = &records;
    source.currentLine = project.profile.currentLine;
    DxfDrawing drawing;
    std::string message;
    // The scales and the section are checked before the chart is touched.
    if (!BuildSectionDxf(source, scales, drawing, message)) {
        error = QString::fromStdString(message);
        return false;
    }
    source.axes = CollectSectionDxfAxes(*section);
    // The second build carries the collected axes, and a failure here or in writing the file puts
    // its message into error.
    if (!BuildSectionDxf(source, scales, drawing, message) || !WriteDxfDrawing(fileName, drawing, message)) {
        error = QString::fromStdString(message);
        return false;
    }
    return true;
}

}  // namespace quor
