/*
 * Builds the tool window of body parameters and carries its values between the widgets, the
 * chart's shape series and the polygon model. Color, Pen, Brush and Gradient edit the selected
 * BodyShape directly and repaint it. Apply first reads those looks into the model, then writes the
 * four numbers, the label mode and text, copies checked slots to every other body, rebuilds the
 * shapes and reports the model change. Nothing happens unless chart is set and polygonIndex and
 * subPolygonIndex point into its model; TheBodyDialog keeps one shared instance.
 */
#include "views/geology/bodydialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "ui/chart/lookeditors.h"
#include "ui/chart/lookmap.h"
#include "ui/modal.h"
#include "views/geology/bodyseries.h"
#include "views/geology/bodyvalues.h"
#include "views/geology/polygonchart.h"

namespace quor {

namespace {

// Sets the object name and returns the same pointer, so a widget is created, named and stored in
// one expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

TBsetup111::TBsetup111(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("Bsetup111"));
    setWindowTitle(QStringLiteral("Body parameters"));
    auto* outer = new QVBoxLayout(this);
    auto* rows = new QGridLayout;
    outer->addLayout(rows);
    CheckBox1 = named(new QCheckBox(this), "CheckBox1");
    CheckBox2 = named(new QCheckBox(this), "CheckBox2");
    CheckBox3 = named(new QCheckBox(this), "CheckBox3");
    CheckBox4 = named(new QCheckBox(this), "CheckBox4");
    CheckBox5 = named(new QCheckBox(this), "CheckBox5");
    // Each box marks one slot to be copied to all bodies on Apply; it sits in the same grid row as
    // the button or combo of that slot.
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5})
        box->setToolTip(QStringLiteral("Copy to all bodies"));
    Button7 = named(new QPushButton(QStringLiteral("Color"), this), "Button7");
    Button5 = named(new QPushButton(QStringLiteral("Pen"), this), "Button5");
    Button1 = named(new QPushButton(QStringLiteral("Brush"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("Gradient"), this), "Button2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("None"), QStringLiteral("Resistivity"), QStringLiteral("ALL pars"),
                         QStringLiteral("User text")});
    Edit5 = named(new QLineEdit(this), "Edit5");
    rows->addWidget(CheckBox1, 0, 0);
    rows->addWidget(Button7, 0, 1);
    rows->addWidget(CheckBox2, 1, 0);
    rows->addWidget(Button5, 1, 1);
    rows->addWidget(CheckBox3, 2, 0);
    rows->addWidget(Button1, 2, 1);
    rows->addWidget(CheckBox4, 3, 0);
    rows->addWidget(Button2, 3, 1);
    rows->addWidget(CheckBox5, 4, 0);
    rows->addWidget(ComboBox1, 4, 1);
    rows->addWidget(Edit5, 5, 1);

    GroupBox1 = named(new QGroupBox(QStringLiteral("Params"), this), "GroupBox1");
    auto* params = new QGridLayout(GroupBox1);
    // The Greek letters of the physical quantities and their units.
    auto addParam = [&](int row, const char* labelName, const QString& letter, const char* editName,
                        const QString& unit) {
        auto* l = named(new QLabel(letter, GroupBox1), labelName);
        auto* e = named(new QLineEdit(GroupBox1), editName);
        auto* u = new QLabel(unit, GroupBox1);
        u->setTextFormat(Qt::RichText);
        params->addWidget(l, row, 0);
        params->addWidget(e, row, 1);
        params->addWidget(u, row, 2);
        return e;
    };
    Edit1 = addParam(0, "Label1", QString(QChar(0x03C1)), "Edit1", QStringLiteral("om m"));
    Edit2 = addParam(1, "Label2", QString(QChar(0x03B7)), "Edit2", QStringLiteral("%"));
    Edit3 = addParam(2, "Label3", QString(QChar(0x03C3)), "Edit3", QStringLiteral("g/sm<sup>3</sup>"));
    Edit4 = addParam(3, "Label4", QString(QChar(0x03C7)), "Edit4", QStringLiteral("10<sup>-5</sup> SGS"));
    outer->addWidget(GroupBox1);

    auto* buttons = new QHBoxLayout;
    Button3 = named(new QPushButton(QStringLiteral("Apply"), this), "Button3");
    Button8 = named(new QPushButton(QStringLiteral("As default"), this), "Button8");
    Button4 = named(new QPushButton(QStringLiteral("Close"), this), "Button4");
    buttons->addWidget(Button3);
    buttons->addWidget(Button8);
    buttons->addWidget(Button4);
    outer->addLayout(buttons);
    // With autoDefault off, pressing Enter in a field presses none of these buttons.
    for (QPushButton* b : {Button7, Button5, Button1, Button2, Button3, Button8, Button4}) b->setAutoDefault(false);

    connect(Button7, &QPushButton::clicked, this, &TBsetup111::colorClick);
    connect(Button5, &QPushButton::clicked, this, &TBsetup111::penClick);
    connect(Button1, &QPushButton::clicked, this, &TBsetup111::brushClick);
    connect(Button2, &QPushButton::clicked, this, &TBsetup111::gradientClick);
    connect(Button3, &QPushButton::clicked, this, &TBsetup111::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TBsetup111::Button4Click);
    connect(Button8, &QPushButton::clicked, this, &TBsetup111::Button8Click);
}

// Centres the window on its screen, or on the primary screen when it has none, each time it is
// shown.
void TBsetup111::showEvent(QShowEvent* event) {
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

// Null without a chart or with shapeIndex outside the series; otherwise a pointer into the series,
// looked up again at every click.
BodyShape* TBsetup111::currentShape() const {
    if (!chart || shapeIndex < 0 || shapeIndex >= chart->bodySeries()->count()) return nullptr;
    return &chart->bodySeries()->shape(shapeIndex);
}

void TBsetup111::repaintShapes() {
    if (!chart) return;
    // Refreshes only the selected shape, then queues a replot rather than drawing at once.
    if (shapeIndex >= 0) chart->bodySeries()->refresh(shapeIndex);
    chart->replot(QCustomPlot::rpQueuedReplot);
}

// The colour goes straight onto the shape; a cancelled dialog leaves it and skips the repaint.
void TBsetup111::colorClick() {
    BodyShape* s = currentShape();
    if (!s) return;
    QColor c = ChartColorToQColor(s->color);
    if (!modal().chooseColor(this, c)) return;
    s->color = QColorToChartColor(c);
    repaintShapes();
}

void TBsetup111::penClick() {
    BodyShape* s = currentShape();
    if (!s) return;
    // The flag is cleared before the dialog opens, so even a cancelled edit leaves the shape with
    // a pen of its own and repaints it.
    s->parentPen = false;
    PenEditorDialog editor(s->pen, this);
    if (modal().execDialog(&editor) == QDialog::Accepted) s->pen = editor.value();
    repaintShapes();
}

void TBsetup111::brushClick() {
    BodyShape* s = currentShape();
    if (!s) return;
    // As with the pen: the shape's own brush is in use from here on, whether or not the dialog is
    // accepted.
    s->parentBrush = false;
    BrushEditorDialog editor(s->brush, this);
    if (modal().execDialog(&editor) == QDialog::Accepted) s->brush = editor.value();
    repaintShapes();
}

void TBsetup111::gradientClick() {
    BodyShape* s = currentShape();
    if (!s) return;
    // The gradient has no parent flag; only an accepted dialog changes it.
    GradientEditorDialog editor(s->gradient, this);
    if (modal().execDialog(&editor) == QDialog::Accepted) s->gradient = editor.value();
    repaintShapes();
}

void TBsetup111::FillBodyDialog() {
    // The parameter group, the label-mode combo and its copy box show only when the chart labels
    // by parameters; the copy boxes are cleared at every fill, so a copy is never carried over to
    // the next body.
    const bool byParameters = chart && chart->labelByParameters;
    GroupBox1->setVisible(byParameters);
    ComboBox1->setVisible(byParameters);
    CheckBox5->setVisible(byParameters);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5}) box->setChecked(false);
    if (!chart) return;
    // Out-of-range indices leave the fields as they were, with the copy boxes already cleared.
    const AllSpolygon& polygons = chart->model().polygons;
    if (polygonIndex < 0 || polygonIndex >= static_cast<int>(polygons.size()) || subPolygonIndex < 0 ||
        subPolygonIndex >= static_cast<int>(polygons[polygonIndex].size()))
        return;
    const aaa& v = polygons[polygonIndex][subPolygonIndex].aaa;
    // Each slot is shown with two digits; BodyValueDouble is given NoValueMarker as its fallback.
    auto number = [&](int slot) {
        return QString::fromStdString(FloatToTextDigits(2, true, BodyValueDouble(v[slot], NoValueMarker)));
    };
    Edit3->setText(number(SlotDensity));
    Edit4->setText(number(SlotSusceptibility));
    Edit1->setText(number(SlotResistivity));
    Edit2->setText(number(SlotChargeability));
    const int mode = BodyValueInt(v[SlotLabelMode], -1);
    // A mode outside the combo's items, or none at all, clears the selection.
    ComboBox1->setCurrentIndex(mode >= 0 && mode < ComboBox1->count() ? mode : -1);
    Edit5->setText(QString::fromStdString(BodyValueText(v[SlotLabelText])));
}

void TBsetup111::ApplyBodyDialog() {
    if (!chart) return;
    AllSpolygon& polygons = chart->model().polygons;
    if (polygonIndex < 0 || polygonIndex >= static_cast<int>(polygons.size()) || subPolygonIndex < 0 ||
        subPolygonIndex >= static_cast<int>(polygons[polygonIndex].size()))
        return;
    aaa& v = polygons[polygonIndex][subPolygonIndex].aaa;
    // Each edit writes only its own slot, so the pair order does not matter.
    const std::pair<QLineEdit*, int> numbers[] = {
        {Edit1, SlotResistivity}, {Edit3, SlotDensity}, {Edit4, SlotSusceptibility}, {Edit2, SlotChargeability}};
    for (const auto& [edit, slot] : numbers) {
        // An empty or invalid entry keeps the value.
        const double x = TextToFloatChecked(edit->text().toStdString(), false, 0, 0);
        if (x != NoValueMarker) v[slot] = x;
    }
    // Stores -1 when no label mode is selected.
    v[SlotLabelMode] = static_cast<int32_t>(ComboBox1->currentIndex());
    // An empty label text becomes a single space, both in the edit and in the model.
    if (Edit5->text().isEmpty()) Edit5->setText(QStringLiteral(" "));
    v[SlotLabelText] = Edit5->text().toStdString();
    const std::pair<QCheckBox*, int> copies[] = {
        {CheckBox1, SlotFillColor}, {CheckBox2, SlotPen}, {CheckBox3, SlotBrush}, {CheckBox4, SlotGradient},
        {CheckBox5, SlotLabelMode}};
    // A copy of the edited body's slots; the loop also visits that body and writes its own values
    // back into it.
    const aaa source = v;
    for (size_t g = 0; g < polygons.size(); ++g) {
        for (size_t k = 0; k < polygons[g].size(); ++k) {
            if (g == 0 && k == 0) continue;  // the box has no look of its own
            for (const auto& [box, slot] : copies)
                if (box->isChecked()) polygons[g][k].aaa[slot] = source[slot];
        }
    }
}

// Order: the shape is found and a replot queued, its looks go into the model, the dialog values
// are applied, and the shapes are rebuilt; the index is looked up again afterwards because the
// rebuild replaces the shapes.
void TBsetup111::Button3Click() {
    if (!chart) return;
    shapeIndex = chart->FindShape(polygonIndex, subPolygonIndex);
    chart->replot(QCustomPlot::rpQueuedReplot);
    // The looks the buttons gave the shape come into the model first.
    chart->ReadShapeStyle(polygonIndex, subPolygonIndex, shapeIndex);
    ApplyBodyDialog();
    chart->RebuildShapes();
    shapeIndex = chart->FindShape(polygonIndex, subPolygonIndex);
    chart->DoChangeModel();
}

void TBsetup111::Button4Click() {
    // Close always applies first, so the window never closes through this button with unapplied
    // changes.
    Button3Click();
    accept();
}

// Applies, then keeps the body's whole slot set as DefaultBodyValues; out-of-range indices leave
// the defaults as they were.
void TBsetup111::Button8Click() {
    Button3Click();
    if (!chart) return;
    const AllSpolygon& polygons = chart->model().polygons;
    if (polygonIndex < 0 || polygonIndex >= static_cast<int>(polygons.size()) || subPolygonIndex < 0 ||
        subPolygonIndex >= static_cast<int>(polygons[polygonIndex].size()))
        return;
    DefaultBodyValues = polygons[polygonIndex][subPolygonIndex].aaa;
}

// One window for the program, made without a parent on first call; the QPointer turns null if it
// is deleted, and the next call makes a new one. When an application object exists, the window is
// deleted at aboutToQuit.
TBsetup111* TheBodyDialog() {
    static QPointer<TBsetup111> dialog;
    if (!dialog) {
        dialog = new TBsetup111(nullptr);
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    }
    return dialog;
}

}  // namespace quor
