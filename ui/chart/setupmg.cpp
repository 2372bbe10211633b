/*
 * Edits the colour settings of a multigraph group: a style list, three check-and-colour rows for
 * line, pointer and border, a palette group and three buttons. LoadFromGroup copies the group's
 * fields into the controls. Each control change runs a handler that sets which controls are
 * enabled or visible and then calls storeAndRebuild. storeAndRebuild copies every control back
 * into the group and rebuilds its series, but only while the dialog is visible. `group` must be
 * set before LoadFromGroup, as ShowMultigraphSetup does; with no group, loading, storing and the
 * buttons do nothing to any group.
 */
#include "ui/chart/setupmg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/chart/chart.h"
#include "ui/chart/chartdialogs.h"
#include "ui/chart/editorparts.h"
#include "ui/chart/lookmap.h"
#include "ui/chart/multigraph.h"

namespace quor {

namespace {

// Sets the object name and returns the same pointer, so each control is created, named and
// assigned in one expression.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

TsetMG::TsetMG(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setWindowTitle(QStringLiteral("Graphics setup"));
    setObjectName(QStringLiteral("setMG"));
    abcSuperLabel1 = named(new QLabel(QStringLiteral("  Style"), this), "abcSuperLabel1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    // The item order is the stored value: index 0 Interpolate, 1 Constant, 2 Random. StoreToGroup
    // writes the index straight into colorMode, and ComboBox1Change switches on it.
    ComboBox1->addItems({QStringLiteral("Interpolate"), QStringLiteral("Constant"), QStringLiteral("Random")});
    abcSuperLabel2 = named(new QLabel(QStringLiteral("          Line"), this), "abcSuperLabel2");
    CheckBox1 = named(new QCheckBox(this), "CheckBox1");
    abcColorComboBox5 = named(new ColorComboBox(this), "abcColorComboBox5");
    abcSuperLabel3 = named(new QLabel(QStringLiteral("          Pointer"), this), "abcSuperLabel3");
    CheckBox2 = named(new QCheckBox(this), "CheckBox2");
    abcColorComboBox6 = named(new ColorComboBox(this), "abcColorComboBox6");
    abcSuperLabel4 = named(new QLabel(QStringLiteral("          Border"), this), "abcSuperLabel4");
    CheckBox3 = named(new QCheckBox(this), "CheckBox3");
    abcColorComboBox7 = named(new ColorComboBox(this), "abcColorComboBox7");
    GroupBox9 = named(new QGroupBox(QStringLiteral(" Palette"), this), "GroupBox9");
    abcSuperLabel33 = named(new QLabel(QStringLiteral("  Min color"), GroupBox9), "abcSuperLabel33");
    abcColorComboBox1 = named(new ColorComboBox(GroupBox9), "abcColorComboBox1");
    // Holds constantColor; it shares the Min color cell and is shown only in Constant mode.
    abcColorComboBox8 = named(new ColorComboBox(GroupBox9), "abcColorComboBox8");
    abcSuperLabel35 = named(new QLabel(QStringLiteral("  1/3 color"), GroupBox9), "abcSuperLabel35");
    abcColorComboBox2 = named(new ColorComboBox(GroupBox9), "abcColorComboBox2");
    abcSuperLabel36 = named(new QLabel(QStringLiteral("  2/3 color"), GroupBox9), "abcSuperLabel36");
    abcColorComboBox3 = named(new ColorComboBox(GroupBox9), "abcColorComboBox3");
    abcSuperLabel34 = named(new QLabel(QStringLiteral("  Max color"), GroupBox9), "abcSuperLabel34");
    abcColorComboBox4 = named(new ColorComboBox(GroupBox9), "abcColorComboBox4");
    Button1 = named(new QPushButton(QStringLiteral("Options"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("Default"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("Close"), this), "Button3");

    auto* top = new QGridLayout;
    top->addWidget(abcSuperLabel1, 0, 0);
    top->addWidget(ComboBox1, 0, 1, 1, 2);
    top->addWidget(abcSuperLabel2, 1, 0);
    top->addWidget(CheckBox1, 1, 1);
    top->addWidget(abcColorComboBox5, 1, 2);
    top->addWidget(abcSuperLabel3, 2, 0);
    top->addWidget(CheckBox2, 2, 1);
    top->addWidget(abcColorComboBox6, 2, 2);
    top->addWidget(abcSuperLabel4, 3, 0);
    top->addWidget(CheckBox3, 3, 1);
    top->addWidget(abcColorComboBox7, 3, 2);
    auto* palette = new QGridLayout(GroupBox9);
    palette->addWidget(abcSuperLabel33, 0, 0);
    palette->addWidget(abcColorComboBox1, 0, 1);
    palette->addWidget(abcColorComboBox8, 0, 1);  // the same place: one of the two is shown
    palette->addWidget(abcSuperLabel35, 1, 0);
    palette->addWidget(abcColorComboBox2, 1, 1);
    palette->addWidget(abcSuperLabel36, 2, 0);
    palette->addWidget(abcColorComboBox3, 2, 1);
    palette->addWidget(abcSuperLabel34, 3, 0);
    palette->addWidget(abcColorComboBox4, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GroupBox9);
    layout->addLayout(buttons);

    // activated and clicked are emitted only on user action, not on setCurrentIndex or setChecked
    // from code, so loading values does not run these handlers by itself.
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Change(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this]() { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this]() { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this]() { CheckBox3Click(); });
    // ColorComboBox reports through its onChanged callback rather than a signal; all eight boxes
    // lead to ColorBoxChange.
    for (ColorComboBox* box : {abcColorComboBox1, abcColorComboBox2, abcColorComboBox3, abcColorComboBox4,
                               abcColorComboBox5, abcColorComboBox6, abcColorComboBox7, abcColorComboBox8})
        box->onChanged = [this]() { ColorBoxChange(); };
    connect(Button1, &QPushButton::clicked, this, [this]() { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this]() { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this]() { Button3Click(); });

    // Sizes the dialog to its layout, then centres it on the primary screen's free area; without a
    // primary screen the position is left to Qt.
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TsetMG::LoadFromGroup() {
    if (!group) return;
    const multigraph& g = *group;
    {
        const QSignalBlocker b(ComboBox1);
        // A colorMode outside 0..2 selects nothing (index -1); ComboBox1Change then lays out as
        // Interpolate, and a later store writes -1 back. For example, colorMode 5 gives index -1.
        ComboBox1->setCurrentIndex(g.colorMode >= 0 && g.colorMode <= 2 ? g.colorMode : -1);
    }
    abcColorComboBox1->setColor(g.minColor);
    abcColorComboBox2->setColor(g.oneThirdColor);
    abcColorComboBox3->setColor(g.twoThirdsColor);
    abcColorComboBox4->setColor(g.maxColor);
    abcColorComboBox8->setColor(g.constantColor);
    abcColorComboBox5->setColor(g.lineColor);
    abcColorComboBox6->setColor(g.pointerColor);
    abcColorComboBox7->setColor(g.borderColor);
    CheckBox1->setChecked(g.ownLineColor);
    CheckBox2->setChecked(g.ownPointerColor);
    CheckBox3->setChecked(g.ownBorderColor);
    // Before the dialog is shown, the handlers are run here to set enabled and visible states;
    // their storeAndRebuild returns at once, so loading writes nothing back. A visible dialog, as
    // in Button2Click, runs the handlers itself.
    if (!isVisible()) {
        ComboBox1Change();
        CheckBox1Click();
        CheckBox2Click();
        CheckBox3Click();
    }
}

void TsetMG::StoreToGroup() {
    if (!group) return;
    multigraph& g = *group;
    g.colorMode = ComboBox1->currentIndex();
    g.minColor = abcColorComboBox1->color();
    g.oneThirdColor = abcColorComboBox2->color();
    g.twoThirdsColor = abcColorComboBox3->color();
    g.maxColor = abcColorComboBox4->color();
    g.constantColor = abcColorComboBox8->color();
    g.lineColor = abcColorComboBox5->color();
    g.pointerColor = abcColorComboBox6->color();
    g.borderColor = abcColorComboBox7->color();
    g.ownLineColor = CheckBox1->isChecked();
    g.ownPointerColor = CheckBox2->isChecked();
    g.ownBorderColor = CheckBox3->isChecked();
}

// The visibility guard makes the handlers only adjust controls during the first load; once the
// dialog is shown, every change is written to the group and the series are rebuilt at once.
void TsetMG::storeAndRebuild() {
    if (!isVisible() || !group) return;
    StoreToGroup();
    CreateMultigraphSeries(*group);
}

void TsetMG::ComboBox1Change() {
    // keys are the four palette stops; others are the labels of every stop but the first, whose
    // label is renamed instead.
    ColorComboBox* keys[4] = {abcColorComboBox1, abcColorComboBox2, abcColorComboBox3, abcColorComboBox4};
    QLabel* others[3] = {abcSuperLabel35, abcSuperLabel36, abcSuperLabel34};
    switch (ComboBox1->currentIndex()) {
        // One colour box, number 8, takes the Min color cell under the label "Color"; the four
        // stops and the other labels are hidden.
        case 1:  // "Constant"
            GroupBox9->setEnabled(true);
            for (auto* k : keys) k->setEnabled(false), k->setVisible(false);
            abcSuperLabel33->setText(QStringLiteral("  Color"));
            abcColorComboBox8->setVisible(true);
            for (auto* l : others) l->setVisible(false);
            break;
        // The whole palette is disabled but all four stops stay in view; the constant box is
        // hidden.
        case 2:  // "Random"
            GroupBox9->setEnabled(false);
            abcSuperLabel33->setText(QStringLiteral("  Min color"));
            for (auto* k : keys) k->setVisible(true), k->setEnabled(false);
            abcColorComboBox8->setVisible(false);
            for (auto* l : others) l->setVisible(true);
            break;
        // Also taken for index -1: all four stops shown and editable.
        default:  // "Interpolate"
            GroupBox9->setEnabled(true);
            for (auto* k : keys) k->setEnabled(true), k->setVisible(true);
            abcColorComboBox8->setVisible(false);
            for (auto* l : others) l->setVisible(true);
            abcSuperLabel33->setText(QStringLiteral("  Min color"));
            break;
    }
    storeAndRebuild();
}

void TsetMG::CheckBox1Click() {
    // The colour box is enabled only while its box is checked; both the flag and the colour are
    // stored either way.
    abcColorComboBox5->setEnabled(CheckBox1->isChecked());
    storeAndRebuild();
}

void TsetMG::CheckBox2Click() {
    abcColorComboBox6->setEnabled(CheckBox2->isChecked());
    storeAndRebuild();
}

void TsetMG::CheckBox3Click() {
    abcColorComboBox7->setEnabled(CheckBox3->isChecked());
    storeAndRebuild();
}

void TsetMG::ColorBoxChange() { storeAndRebuild(); }

void TsetMG::Button1Click() {
    // Uses the first series as the template that the series editor changes; returns when there is
    // no group, no series or a null first series.
    if (!group || group->series.empty() || !group->series[0]) return;
    ChartSeries* first = group->series[0];
    RunSeriesEditor(first);
    multigraph& g = *group;
    const SeriesLook& l = first->look();
    g.lineColor = QColorToChartColor(first->color());
    // A pointer brush left at ChartColorDefault takes the line colour, so the pointer box shows
    // the colour actually drawn.
    g.pointerColor = l.pointer.brush.color == ChartColorDefault ? g.lineColor : l.pointer.brush.color;
    g.borderColor = l.pointer.pen.color;
    abcColorComboBox5->setColor(g.lineColor);
    abcColorComboBox6->setColor(g.pointerColor);
    abcColorComboBox7->setColor(g.borderColor);
    // The edited look is kept as text in the group before the rebuild.
    g.seriesLook = SeriesLookToText(*first);
    CreateMultigraphSeries(g);
}

void TsetMG::Button2Click() {
    if (!group) return;
    // Resets the parameters from defaultParamsText and the look from defaultSeriesLook, then
    // rebuilds and reloads the controls.
    MultigraphParamsFromText(*group, group->defaultParamsText);
    group->seriesLook = group->defaultSeriesLook;
    CreateMultigraphSeries(*group);
    LoadFromGroup();
    // The dialog is visible here, so LoadFromGroup skipped the handlers; each one below also
    // stores the values just loaded and rebuilds the series again.
    ComboBox1Change();
    CheckBox1Click();
    CheckBox2Click();
    CheckBox3Click();
}

void TsetMG::Button3Click() {
    // Rebuilds once more before closing; there is no cancel path that restores earlier values.
    if (group) CreateMultigraphSeries(*group);
    accept();
}

void ShowMultigraphSetup(multigraph& group, QWidget* parent) {
    TsetMG dialog(parent);
    // The group must be set before LoadFromGroup, which runs while the dialog is still hidden, so
    // that the handlers only set up the controls.
    dialog.group = &group;
    dialog.LoadFromGroup();
    RunChartDialog(dialog);
}

}  // namespace quor
