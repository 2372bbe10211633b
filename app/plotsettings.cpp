/*
 * Setup dialog for the chart panes: one window with a page for each kind of chart (pseudo-section,
 * model section, profile plot, curve and model plot) stacked without tabs. InitFromChart binds a
 * chart, picks its kind and page from its dynamic type and copies the chart's settings into the
 * controls. ApplySettings writes the controls back to that chart, or to every registered chart of
 * its family, and redraws. Apply and Close re-read the chart after writing, so the fields show
 * what the chart kept. InstallPlotSettingsDialog sets two hooks: the pane hook reuses one shared
 * form, and the chart hook makes a fresh form for each call.
 */
#include "app/plotsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

#include "ui/chart/chart.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/fontrecordqt.h"
#include "ui/chart/multigraph.h"
#include "ui/chart/setupmg.h"
#include "ui/modal.h"
#include "ui/viewkit/displaystate.h"
#include "app/views/threewindow.h"
#include "ui/viewkit/viewinterfaces.h"
#include "app/views/viewrefresh.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "ui/palette/gradpalette.h"
#include "views/section/levelsdialog.h"
#include "ui/palette/palettedialog.h"
#include "views/section/pseudosection.h"
#include "views/station/curveplot.h"
#include "views/station/modelchart.h"
#include "views/station/profilechart.h"

namespace quor {

namespace {

// A missing limit shows as "*"; any other limit shows as the text of the number.
QString limitText(double v) {
    if (IsMissing(v)) return QStringLiteral("*");
    return QString::fromStdString(FloatToTextDigits(0, true, v));
}

// Empty or unreadable text: the no-value number (an automatic limit).
double readLimit(const QLineEdit* edit) {
    // Trimmed first, so spaces around a typed number do not make it unreadable; anything outside
    // ±1e308 is not taken as a limit.
    const std::string text = edit->text().trimmed().toStdString();
    return TextToFloatChecked(text, true, -1e308, 1e308);
}

// QSpinBox clamps every value set later to this range; for example, 150 in a 0..100 margins box
// becomes 100.
QSpinBox* spin(QWidget* parent, const char* name, int low, int high) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    return s;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, pressing Enter in an edit of the dialog does not press this button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A margins box: "  Left margin" .. "  Bottom margin", 0..100 pixels each.
QGroupBox* marginsBox(QWidget* parent, QSpinBox* (&boxes)[4], const char* const names[4]) {
    // Fills the caller's array in the order left, top, right, bottom, so `names[i]` and `boxes[i]`
    // belong to the same margin.
    auto* g = new QGroupBox(QStringLiteral("Box margins (pixels)"), parent);
    auto* l = new QGridLayout(g);
    const char* captions[4] = {"  Left margin", "  Top margin", "  Right margin", "  Bottom margin"};
    for (int i = 0; i < 4; ++i) {
        boxes[i] = spin(g, names[i], 0, 100);
        l->addWidget(new QLabel(QString::fromLatin1(captions[i]), g), i, 0);
        l->addWidget(boxes[i], i, 1);
    }
    return g;
}

// The button's own font previews the font it stands for.
void showFont(QPushButton* b, const FontRecord& font) { b->setFont(FontRecordToQFont(font)); }

// The font dialog on a font of a chart: on OK the button shows the new font and the chart gets a
// copy of it; Cancel leaves both alone.
bool pickFont(QWidget* parent, QPushButton* b, FontRecord& target) {
    // The chosen font is turned back into a record starting from the chart's old record, and the
    // chart gets a clone of the result.
    QFont f = FontRecordToQFont(target);
    if (!modal().chooseFont(parent, f)) return false;
    target = CloneFont(QFontToFontRecord(f, target));
    showFont(b, target);
    return true;
}

}  // namespace

// A tool window. The pages sit in a stacked widget that has no tabs, so the user sees only the
// page that InitFromChart picks.
TSetupObjectsForm::TSetupObjectsForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("SetupObjectsForm"));
    setWindowTitle(QStringLiteral("Setup"));
    resize(479, 341);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    // ---- "Pseudo-section" ----
    TabPseudo = new QWidget;
    TabPseudo->setObjectName(QStringLiteral("Pseudo-section"));
    {
        auto* grid = new QGridLayout(TabPseudo);
        // A local array that marginsBox fills; its four boxes are then kept in the named fields.
        QSpinBox* m[4];
        const char* names[4] = {"PSLeftval", "PStopval", "PSRightval", "PSBottomval"};
        grid->addWidget(marginsBox(TabPseudo, m, names), 0, 0, 2, 1);
        PSLeftval = m[0];
        PStopval = m[1];
        PSRightval = m[2];
        PSBottomval = m[3];

        auto* scale = new QGroupBox(QStringLiteral("ColorScale"), TabPseudo);
        auto* sl = new QGridLayout(scale);
        // The pseudo-section allows 2..1000 levels, while the model section below allows only
        // 2..50.
        PSLevNum = spin(scale, "PSLevNum", 2, 1000);
        sl->addWidget(new QLabel(QStringLiteral("  Num levels"), scale), 0, 0);
        sl->addWidget(PSLevNum, 0, 1);
        PSLinesVisible = check(scale, "PSLinesVisible", QStringLiteral("  Isolines"));
        sl->addWidget(PSLinesVisible, 1, 0, 1, 2);
        BitBtn4 = button(scale, "BitBtn4", QStringLiteral("Settings"));
        CheckBox1 = check(scale, "CheckBox1", QStringLiteral("Fixed"));
        sl->addWidget(BitBtn4, 2, 0);
        sl->addWidget(CheckBox1, 2, 1);
        grid->addWidget(scale, 0, 1);

        PSLimitsGroup = new QGroupBox(QStringLiteral("User data limits"), TabPseudo);
        PSLimitsGroup->setObjectName(QStringLiteral("PSLimitsGroup"));
        auto* ll = new QGridLayout(PSLimitsGroup);
        // This check has no caption; the group title "User data limits" labels it.
        PSuseExternal = check(PSLimitsGroup, "PSuseExternal", QString());
        PSExtMin = edit(PSLimitsGroup, "PSExtMin");
        PSExtMax = edit(PSLimitsGroup, "PSExtMax");
        ll->addWidget(PSuseExternal, 0, 0, 1, 2);
        ll->addWidget(new QLabel(QStringLiteral("  Min"), PSLimitsGroup), 1, 0);
        ll->addWidget(PSExtMin, 1, 1);
        ll->addWidget(new QLabel(QStringLiteral("  Max"), PSLimitsGroup), 2, 0);
        ll->addWidget(PSExtMax, 2, 1);
        grid->addWidget(PSLimitsGroup, 1, 1);

        BitBtn6 = button(TabPseudo, "BitBtn6", QStringLiteral("Axis font "));
        grid->addWidget(BitBtn6, 2, 0);
    }

    // ---- "Model-section" ----
    TabModel = new QWidget;
    TabModel->setObjectName(QStringLiteral("Model-section"));
    {
        auto* grid = new QGridLayout(TabModel);
        QSpinBox* m[4];
        const char* names[4] = {"MSLeft", "MSTop", "MSRight", "MSBottom"};
        grid->addWidget(marginsBox(TabModel, m, names), 0, 0, 2, 1);
        MSLeft = m[0];
        MSTop = m[1];
        MSRight = m[2];
        MSBottom = m[3];

        auto* scale = new QGroupBox(QStringLiteral("ColorScale"), TabModel);
        auto* sl = new QGridLayout(scale);
        MSNumLevels = spin(scale, "MSNumLevels", 2, 50);
        sl->addWidget(new QLabel(QStringLiteral("  Num levels"), scale), 0, 0);
        sl->addWidget(MSNumLevels, 0, 1);
        CheckBox3 = check(scale, "CheckBox3", QStringLiteral("  Draw border"));
        sl->addWidget(CheckBox3, 1, 0, 1, 2);
        BitBtn1 = button(scale, "BitBtn1", QStringLiteral("Palette"));
        sl->addWidget(BitBtn1, 2, 0, 1, 2);
        grid->addWidget(scale, 0, 1);

        auto* limits = new QGroupBox(QStringLiteral("User data limits"), TabModel);
        auto* ll = new QGridLayout(limits);
        MSuseext = check(limits, "MSuseext", QStringLiteral("  User limits"));
        MSextmin = edit(limits, "MSextmin");
        MSextmax = edit(limits, "MSextmax");
        ll->addWidget(MSuseext, 0, 0, 1, 2);
        ll->addWidget(new QLabel(QStringLiteral("  Minimum"), limits), 1, 0);
        ll->addWidget(MSextmin, 1, 1);
        ll->addWidget(new QLabel(QStringLiteral("  Maximum"), limits), 2, 0);
        ll->addWidget(MSextmax, 2, 1);
        grid->addWidget(limits, 1, 1);

        auto* from = new QGroupBox(QStringLiteral("From Pseudo-section"), TabModel);
        auto* fl = new QVBoxLayout(from);
        MSCommonSizes = check(from, "MSCommonSizes", QStringLiteral("  Box margins"));
        MSCommonCB = check(from, "MSCommonCB", QStringLiteral("  ColorBar"));
        fl->addWidget(MSCommonSizes);
        fl->addWidget(MSCommonCB);
        grid->addWidget(from, 2, 0);

        auto* fonts = new QHBoxLayout;
        BitBtn2 = button(TabModel, "BitBtn2", QStringLiteral("Marks font "));
        BitBtn3 = button(TabModel, "BitBtn3", QStringLiteral("ColorBar font "));
        fonts->addWidget(BitBtn2);
        fonts->addWidget(BitBtn3);
        grid->addLayout(fonts, 2, 1);
    }

    // ---- "Profile plot" ----
    TabProfile = new QWidget;
    TabProfile->setObjectName(QStringLiteral("Profile plot"));
    {
        auto* grid = new QGridLayout(TabProfile);
        pplabelstyle = new QComboBox(TabProfile);
        pplabelstyle->setObjectName(QStringLiteral("pplabelstyle"));
        // The item order is the value mapping: InitFromChart selects item `labelStyle`, and Apply
        // stores `currentIndex()` back.
        pplabelstyle->addItems({QStringLiteral("Left points"), QStringLiteral("All points"),
                                QStringLiteral("Right points")});
        grid->addWidget(new QLabel(QStringLiteral("  Mark style"), TabProfile), 0, 0);
        grid->addWidget(pplabelstyle, 0, 1);
        BitBtn7 = button(TabProfile, "BitBtn7", QStringLiteral("Observed "));
        BitBtn8 = button(TabProfile, "BitBtn8", QStringLiteral("Calculated "));
        grid->addWidget(BitBtn7, 1, 0);
        grid->addWidget(BitBtn8, 1, 1);
        grid->setRowStretch(2, 1);
    }

    // ---- "Curve&&Model plot" ----
    TabCurveModel = new QWidget;
    TabCurveModel->setObjectName(QStringLiteral("Curve&Model plot"));
    {
        auto* grid = new QGridLayout(TabCurveModel);
        MCLabelStyle = new QComboBox(TabCurveModel);
        MCLabelStyle->setObjectName(QStringLiteral("MCLabelStyle"));
        // Same mapping as the profile list, plus "None" as index 3, which only the curve and model
        // page offers.
        MCLabelStyle->addItems({QStringLiteral("Left points"), QStringLiteral("All points"),
                                QStringLiteral("Right points"), QStringLiteral("None")});
        grid->addWidget(new QLabel(QStringLiteral("  Mark style"), TabCurveModel), 0, 0);
        grid->addWidget(MCLabelStyle, 0, 1);
        MCMargin = edit(TabCurveModel, "MCMargin");
        grid->addWidget(new QLabel(QStringLiteral("  Curves shift (%)"), TabCurveModel), 1, 0);
        grid->addWidget(MCMargin, 1, 1);
        ComboBox1 = new QComboBox(TabCurveModel);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox1->addItems({QStringLiteral("Curve"), QStringLiteral("MinMax curve")});
        grid->addWidget(new QLabel(QStringLiteral("  Image type"), TabCurveModel), 2, 0);
        grid->addWidget(ComboBox1, 2, 1);
        grid->setRowStretch(3, 1);
    }

    // Adds the four pages to the stack in this order.
    for (QWidget* page : {TabPseudo, TabModel, TabProfile, TabCurveModel}) PageControl1->addWidget(page);

    applyButton = button(this, "ApplyButton", QStringLiteral("Apply"));
    closeButton = button(this, "CloseButton", QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(applyButton);
    buttons->addWidget(closeButton);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl1, 1);
    main->addLayout(buttons);

    connect(applyButton, &QPushButton::clicked, this, [this] { ApplyClick(); });
    connect(closeButton, &QPushButton::clicked, this, [this] { CloseClick(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // The spin box's inner line edit emits textEdited only when the user types, not on setValue,
    // so filling the form never clears "Fixed". Without an inner edit there is no connection.
    if (auto* line = PSLevNum->findChild<QLineEdit*>())
        connect(line, &QLineEdit::textEdited, this, [this] { PSLevNumTyped(); });
    connect(PSuseExternal, &QCheckBox::clicked, this, [this] { PSuseExternalClick(); });
    connect(MSuseext, &QCheckBox::clicked, this, [this] { MSuseextClick(); });
    connect(MSCommonCB, &QCheckBox::clicked, this, [this] { MSCommonCBClick(); });
    connect(MSCommonSizes, &QCheckBox::clicked, this, [this] { MSCommonSizesClick(); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { BitBtn6Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { BitBtn7Click(); });
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    // Centred on the desktop.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

// Pages switch only while InitFromChart runs with `initializing` set; any other call does nothing.
void TSetupObjectsForm::showPage(QWidget* page) {
    // Only the bound page can be shown; the user has no way to change it.
    if (!initializing) return;
    PageControl1->setCurrentWidget(page);
}

// "Fixed" forces user limits on and disables the limits group. The Min and Max edits follow the
// user-limits check.
void TSetupObjectsForm::updatePseudoEnabling() {
    const bool fixed = CheckBox1->isChecked();
    if (fixed) PSuseExternal->setChecked(true);
    PSLimitsGroup->setEnabled(!fixed);
    PSuseExternal->setEnabled(!fixed);
    PSExtMin->setEnabled(PSuseExternal->isChecked());
    PSExtMax->setEnabled(PSuseExternal->isChecked());
}

// A joined colour scale takes over the level count, limits and palette, so their own controls are
// disabled. Joined margins disable the four margin boxes.
void TSetupObjectsForm::updateModelEnabling() {
    const bool joined = MSCommonCB->isChecked();
    MSNumLevels->setEnabled(!joined);
    MSuseext->setEnabled(!joined);
    BitBtn1->setEnabled(!joined);
    MSextmin->setEnabled(!joined && MSuseext->isChecked());
    MSextmax->setEnabled(!joined && MSuseext->isChecked());
    const bool sizes = MSCommonSizes->isChecked();
    for (QSpinBox* s : {MSLeft, MSTop, MSRight, MSBottom}) s->setEnabled(!sizes);
}

// Kind codes: 3 model chart, 2 curve plot, 1 model section, 0 pseudo-section, 4 profile chart, -1
// nothing known. The casts are tried in that order and the first match wins. The pointers of the
// other types stay null, which is what the button handlers test.
void TSetupObjectsForm::InitFromChart(Chart* chart) {
    initializing = true;
    kind = -1;
    boundChart = chart;
    modelChart = dynamic_cast<TModelChart*>(chart);
    curvePlot = dynamic_cast<TMultiCurvePlot*>(chart);
    modelSection = dynamic_cast<ModelSectionView*>(chart);
    pseudoSection = dynamic_cast<TPseudoSection*>(chart);
    profileChart = dynamic_cast<TProfileChart*>(chart);

    if (modelChart) {
        kind = 3;
        showPage(TabCurveModel);
        MCLabelStyle->setCurrentIndex(modelChart->labelStyle);
    } else if (curvePlot) {
        kind = 2;
        showPage(TabCurveModel);
        MCLabelStyle->setCurrentIndex(curvePlot->labelStyle);
        // Only curve plots fill the shift field; for a model chart it keeps the text it had.
        MCMargin->setText(QString::number(curvePlot->curveShift));
    } else if (modelSection) {
        kind = 1;
        showPage(TabModel);
        showFont(BitBtn2, modelSection->marksFont);
        showFont(BitBtn3, modelSection->axisFont);
        CheckBox3->setChecked(modelSection->drawBorder);
        const QMargins m = chart->chartMargins();
        MSLeft->setValue(m.left());
        MSTop->setValue(m.top());
        MSRight->setValue(m.right());
        MSBottom->setValue(m.bottom());
        MSCommonSizes->setChecked(modelSection->joinedMargins);
        MSCommonCB->setChecked(modelSection->joinedLevelScale);
        MSNumLevels->setValue(modelSection->levelCount);
        MSuseext->setChecked(modelSection->useUserLimits);
        MSextmin->setText(limitText(modelSection->userMin));
        MSextmax->setText(limitText(modelSection->userMax));
        updateModelEnabling();
    } else if (pseudoSection) {
        kind = 0;
        showPage(TabPseudo);
        PseudoSectionData& d = pseudoSection->data;
        showFont(BitBtn6, pseudoSection->axisFont);
        const QMargins m = chart->chartMargins();
        PSLeftval->setValue(m.left());
        PStopval->setValue(m.top());
        PSRightval->setValue(m.right());
        PSBottomval->setValue(m.bottom());
        PSLevNum->setValue(d.levelCount);
        PSLinesVisible->setChecked(d.linesVisible);
        PSuseExternal->setChecked(d.useUserLimits);
        PSExtMin->setText(limitText(d.userMin));
        PSExtMax->setText(limitText(d.userMax));
        CheckBox1->setChecked(d.fixedLevels);
        updatePseudoEnabling();
    } else if (profileChart) {
        kind = 4;
        showPage(TabProfile);
        pplabelstyle->setCurrentIndex(profileChart->labelStyle);
    }
    // The title comes from paneKindNames when the kind indexes it. Otherwise the previous title
    // ("Setup", or an earlier chart's title) stays.
    if (kind >= 0 && kind < PaneKindCount)
        setWindowTitle(QString::fromStdString(paneKindNames[static_cast<size_t>(kind)]) + QStringLiteral(" setup"));
    initializing = false;
}

// Dispatches on the kind InitFromChart chose. With kind -1, nothing is written.
void TSetupObjectsForm::ApplySettings() {
    switch (kind) {
        case 3: {
            // The charts of the layout the edited chart belongs to.
            const DisplayState& display = modelChart->display();
            // Every registered model chart gets the label style and loses all its observed and
            // computed series. Only those below modelChartCount are refilled: with 3 registered
            // and a count of 2, charts 0 and 1 are refilled and chart 2 stays empty.
            for (size_t i = 0; i < viewRegistry().modelCharts.size(); ++i) {
                auto* c = dynamic_cast<TModelChart*>(viewRegistry().modelCharts[i]);
                if (!c) continue;
                c->labelStyle = MCLabelStyle->currentIndex();
                for (auto* arrays : {&c->observedSeries, &c->computedSeries})
                    for (auto& list : *arrays) {
                        for (ChartSeries* s : list) c->removeSeries(s);
                        list.clear();
                    }
                if (static_cast<int>(i) < display.modelChartCount) {
                    c->ShowStation(c->station);
                    // A curve kind of -1 is an unused slot and is skipped.
                    for (int k : display.modelChartCurveKinds) {
                        if (k == -1) continue;
                        c->FillObserved(k);
                        c->FillComputed(k, true);
                    }
                }
            }
            // Only the first model chart fits its axes 1 and 2 afterwards.
            if (auto* first = dynamic_cast<TModelChart*>(viewRegistry().modelCharts[0])) {
                first->FitAxes(1, false);
                first->FitAxes(2, false);
            }
            break;
        }
        case 2: {
            bool ok = false;
            // An integer is required. A text such as "12.5" or "abc" fails toInt, and each plot
            // keeps its own curveShift.
            const int shift = MCMargin->text().trimmed().toInt(&ok);
            const DisplayState& display = curvePlot->display();
            for (size_t i = 0; i < viewRegistry().curvePlots.size(); ++i) {
                auto* c = dynamic_cast<TMultiCurvePlot*>(viewRegistry().curvePlots[i]);
                if (!c) continue;
                c->labelStyle = MCLabelStyle->currentIndex();
                if (ok) c->curveShift = shift;
                // All four series lists of the plot are emptied before it is redrawn.
                for (size_t a = 0; a < 4; ++a) {
                    for (ChartSeries* s : c->curveSeries[a]) c->removeSeries(s);
                    c->curveSeries[a].clear();
                }
                if (static_cast<int>(i) < display.curvePlotCount) {
                    c->ShowStation(c->station, false);
                    for (int k : display.curvePlotKinds) {
                        if (k == -1) continue;
                        c->FillObserved(k);
                        c->FillComputed(k, true);
                    }
                }
            }
            if (auto* first = dynamic_cast<TMultiCurvePlot*>(viewRegistry().curvePlots[0])) {
                // Axes 1 and 2 are updated only when the first two curve kinds are in use; axis 0
                // is always updated.
                if (display.curvePlotKinds[0] != -1) first->UpdateAxes(1, false);
                if (display.curvePlotKinds[1] != -1) first->UpdateAxes(2, false);
                first->UpdateAxes(0, false);
            }
            break;
        }
        case 1: {
            ModelSectionView* s = modelSection;
            // Unlike the model charts, only the bound section is written. It is then rebuilt, its
            // levels recomputed and its picture resized, cleared and painted again.
            s->drawBorder = CheckBox3->isChecked();
            boundChart->setChartMargins(MSLeft->value(), MSTop->value(), MSRight->value(), MSBottom->value());
            s->joinedMargins = MSCommonSizes->isChecked();
            s->joinedLevelScale = MSCommonCB->isChecked();
            s->levelCount = MSNumLevels->value();
            s->useUserLimits = MSuseext->isChecked();
            // An empty or unreadable field gives the no-value number, which is an automatic limit.
            s->userMin = readLimit(MSextmin);
            s->userMax = readLimit(MSextmax);
            s->BuildSection();
            s->UpdateLevels();
            s->ResizeImage();
            s->ClearImage();
            s->RepaintSection();
            s->ResizeImage();
            s->RequestRepaint();
            break;
        }
        case 0: {
            TPseudoSection* p = pseudoSection;
            PseudoSectionData& d = p->data;
            boundChart->setChartMargins(PSLeftval->value(), PStopval->value(), PSRightval->value(),
                                        PSBottomval->value());
            d.levelCount = PSLevNum->value();
            d.linesVisible = PSLinesVisible->isChecked();
            d.useUserLimits = PSuseExternal->isChecked();
            d.userMin = readLimit(PSExtMin);
            d.userMax = readLimit(PSExtMax);
            // The section's own `userMax` is kept equal to the data's.
            p->userMax = d.userMax;
            // A data kind of -1 marks a map filled by its window. Any other kind is refilled from
            // the project, and then the joined level scale is applied.
            if (p->dataKind != -1) {
                FillPseudoSection(project, p->display(), p->dataKind, p->subIndex, p->axisMode);
                p->ApplyJoinedLevelScale();
            } else {
                // A map its window filled: its levels follow the count and limits now, so that
                // the bands and the colour bar agree before the dialog closes.
                p->ApplyOwnLimits(false);
                p->replot(QCustomPlot::rpQueuedReplot);
            }
            break;
        }
        case 4:
            // The new mark style takes effect only after the series are built again.
            profileChart->labelStyle = pplabelstyle->currentIndex();
            profileChart->BuildSeries();
            break;
        default:
            break;
    }
}

// Does nothing before a known chart is bound. Re-reading shows what the chart kept: an unreadable
// limit comes back as "*", and an unreadable shift comes back as the old shift.
void TSetupObjectsForm::ApplyClick() {
    if (kind < 0) return;
    ApplySettings();
    InitFromChart(boundChart);
}

// Close applies first, so closing with Close never discards edits.
void TSetupObjectsForm::CloseClick() {
    ApplyClick();
    accept();
}

// The "Fixed" flag goes straight into the pseudo-section data on the click, without waiting for
// Apply.
void TSetupObjectsForm::CheckBox1Click() {
    if (pseudoSection) pseudoSection->data.fixedLevels = CheckBox1->isChecked();
    updatePseudoEnabling();
}

// Only typing while the box has focus counts. A typed level count unticks "Fixed" and stores that
// in the data at once.
void TSetupObjectsForm::PSLevNumTyped() {
    if (initializing || !PSLevNum->hasFocus()) return;
    CheckBox1->setChecked(false);
    CheckBox1Click();
}

void TSetupObjectsForm::PSuseExternalClick() { updatePseudoEnabling(); }
void TSetupObjectsForm::MSuseextClick() { updateModelEnabling(); }
void TSetupObjectsForm::MSCommonCBClick() { updateModelEnabling(); }
void TSetupObjectsForm::MSCommonSizesClick() { updateModelEnabling(); }

// A font chosen here reaches the chart and is redrawn at once, without Apply.
void TSetupObjectsForm::BitBtn6Click() {
    if (pseudoSection && pickFont(this, BitBtn6, pseudoSection->axisFont))
        pseudoSection->replot(QCustomPlot::rpQueuedReplot);
}

void TSetupObjectsForm::BitBtn2Click() {
    if (modelSection && pickFont(this, BitBtn2, modelSection->marksFont)) modelSection->RequestRepaint();
}

void TSetupObjectsForm::BitBtn3Click() {
    if (modelSection && pickFont(this, BitBtn3, modelSection->axisFont)) modelSection->RequestRepaint();
}

// The palette is edited in place on the section's own palette object.
void TSetupObjectsForm::BitBtn1Click() {
    if (!modelSection) return;
    TGradPalette* p = modelSection->sectionPalette();
    if (!p) return;
    EditPaletteModal(*p, this);
    // The section shows the new palette at once: level colours, picture and colour bar.
    modelSection->UpdateLevels();
    modelSection->RepaintSection();
    modelSection->RequestRepaint();
}

void TSetupObjectsForm::BitBtn7Click() {
    if (profileChart) ShowMultigraphSetup(profileChart->observedGroup, this);
}

void TSetupObjectsForm::BitBtn8Click() {
    if (profileChart) ShowMultigraphSetup(profileChart->computedGroup, this);
}

// "Settings" of the pseudo-section's colour scale, run as a fixed sequence. The level count is
// synced first, then the levels are fixed, edited, and read back into the form.
void TSetupObjectsForm::BitBtn4Click() {
    if (!pseudoSection) return;
    PseudoSectionData& d = pseudoSection->data;
    // 1. The shared editor is made by EditLevelsModal on first use.
    // 2. A changed level count recomputes the levels first.
    if (PSLevNum->value() != static_cast<int>(d.levels.size())) {
        d.levelCount = PSLevNum->value();
        pseudoSection->UpdateLevels();
    }
    // 3. User limits on, "Fixed" set.
    PSuseExternal->setChecked(true);
    CheckBox1->setChecked(true);
    CheckBox1Click();
    // 4.-6. The editor on copies of the levels; everything comes back afterwards.
    const bool changed = EditLevelsModal(d, window());
    if (changed) {
        PSuseExternal->setChecked(true);
        // After an edit, the limit fields show the first and last level. For levels from 1 to 100,
        // Min reads "1" and Max reads "100".
        if (!d.levels.empty()) {
            PSExtMin->setText(limitText(d.levels.front()));
            PSExtMax->setText(limitText(d.levels.back()));
        }
    }
    // Whether or not anything changed, the level count and the box follow the number of levels the
    // editor left, and "Fixed" stays set.
    d.levelCount = static_cast<int>(d.levels.size());
    PSLevNum->setValue(d.levelCount);
    CheckBox1->setChecked(true);
    CheckBox1Click();
    // Bands, isolines and the smooth image are drawn again with the bar.
    pseudoSection->DrawSection();
}

// One form serves every pane. The QPointer turns null if the form is deleted, and a new one is
// then made. Its parent is the window given on the call that creates it.
TSetupObjectsForm* paneSetupForm(QWidget* mainWindow) {
    static QPointer<TSetupObjectsForm> form;
    if (!form) form = new TSetupObjectsForm(mainWindow);
    return form;
}

// The owner is held by QPointer. If the main window is gone, the forms are made without a parent.
void InstallPlotSettingsDialog(QWidget* mainWindow) {
    QPointer<QWidget> owner(mainWindow);
    // Panes that are not charts are ignored. A chart pane reuses the shared form, re-bound to this
    // chart.
    paneSetupDialog() = [owner](QWidget* pane, PaneView*) {
        auto* chart = dynamic_cast<Chart*>(pane);
        if (!chart) return;
        TSetupObjectsForm* form = paneSetupForm(owner);
        form->InitFromChart(chart);
        modal().execDialog(form);
    };
    // A form of its own, on the stack, which lasts only for this modal run.
    chartSetupDialog() = [owner](Chart& chart) {
        TSetupObjectsForm form(owner);
        form.InitFromChart(&chart);
        modal().execDialog(&form);
    };
}

}  // namespace quor
