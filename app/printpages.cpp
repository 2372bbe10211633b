/*
 * Builds the station and section print pages around one chart and runs the print preview modally.
 * showPage saves the chart's print fields in a ViewPrintState and adds one hidden PicturePanel for
 * each PanelSpec after the first. It loads the saved arrangement and shows the form; however the
 * page ends, an AtScopeEnd saves the arrangement, clears the panels, resets PrintPagePreview and
 * restores the chart. The table and information panels draw through DrawTablePanel and
 * DrawInfoPanel, and a right click runs EditInfoPanel, which lends the shared information window
 * to a modal dialog. Station1Click and Section1Click pick the chart and put its title back
 * afterwards.
 */
#include "app/printpages.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "ui/chart/chart.h"
#include "ui/chart/printpreview.h"
#include "ui/grid/gridpicture.h"
#include "ui/grid/stringgrid.h"
#include "app/mainform.h"
#include "ui/modal.h"
#include "app/projectinfo.h"
#include "app/views/viewregistry.h"
#include "ui/viewkit/projectinfolink.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// Runs a routine when the scope ends, also by an exception.
template <class F>
class AtScopeEnd {
public:
    explicit AtScopeEnd(F f) : f_(std::move(f)) {}
    // The routine runs in the destructor, which is implicitly noexcept, so an exception escaping
    // it would call std::terminate; the lambdas passed here catch what they expect.
    ~AtScopeEnd() { f_(); }
    // Copying is deleted so the routine can only run once, from the one object that owns it.
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    F f_;
};

// What a page changes of its view: put back when the page closes.
struct ViewPrintState {
    PrintMargins margins;
    bool proportional;
    int resolution, id, kind;
    bool usePicture;
    // Captures exactly the six fields showPage overwrites, so restore undoes every change the page
    // makes to the view.
    explicit ViewPrintState(const PrintPanel& p)
        : margins(p.printMargins), proportional(p.printProportional), resolution(p.printResolution), id(p.panelId),
          kind(p.placeKind), usePicture(p.usePicture) {}
    void restore(PrintPanel& p) const {
        p.printMargins = margins;
        p.printProportional = proportional;
        p.printResolution = resolution;
        p.panelId = id;
        p.placeKind = kind;
        p.usePicture = usePicture;
    }
};

// One panel of a page: its PrintPagePanelId, its place kind and its margins. Spec 0 is always the
// view itself; each later spec becomes a PicturePanel.
struct PanelSpec {
    int id, kind;
    PrintMargins margins;
};

// The name a page is printed and saved under: the project's file name and the page's own.
QString pageTitle(const QString& page) {
    // completeBaseName drops the folder and the last extension, so "/data/line3.prf" with page
    // "section" gives "line3 - section"; without a file name the page name stands alone.
    const QString file = QFileInfo(QString::fromStdString(project.profile.fileName)).completeBaseName();
    return file.isEmpty() ? page : file + QStringLiteral(" - ") + page;
}

void showPage(QWidget* owner, Chart& view, const QString& placement, int orientation,
              const std::vector<PanelSpec>& specs, const QString& title) {
    // Taken before any field changes, so the cleanup puts back the caller's values and not the
    // page's.
    const ViewPrintState saved(view);
    TChartPreview form(owner);
    TTeePreviewPanel* page = form.TeePreviewPanel1;
    // Declared after form, so it runs before the form and its child panels are destroyed: the
    // arrangement is saved and the panel list cleared while every panel still exists.
    AtScopeEnd end([&] {
        try {
            IniFile ini(SettingsFilePath());
            page->SavePanels(ini, placement);
        } catch (...) {
            // The arrangement is lost; the page still goes.
        }
        page->clearPanels();
        // After this, EditInfoPanel parents its dialog to the information window's old parent
        // instead of the preview.
        PrintPagePreview() = nullptr;
        saved.restore(view);
        view.replot();
    });

    view.printProportional = false;
    // Published so EditInfoPanel, called from a panel's right click, can parent its dialog to the
    // preview.
    PrintPagePreview() = &form;
    std::vector<PicturePanel*> extra;  // children of the form: freed with it
    // With five specs this makes four panels; each object name is the placement followed by the
    // id, e.g. "sectdata2".
    for (size_t i = 1; i < specs.size(); ++i) {
        auto* panel = new PicturePanel(&form);
        panel->hide();
        panel->setObjectName(QStringLiteral("%1%2").arg(placement).arg(specs[i].id));
        panel->printProportional = false;
        extra.push_back(panel);
    }

    view.panelId = specs[0].id;
    // extra has no entry for spec 0, so extra[i - 1] pairs with specs[i].
    for (size_t i = 1; i < specs.size(); ++i) extra[i - 1]->panelId = specs[i].id;

    form.setWindowTitle(QStringLiteral("Print preview"));
    form.Panel2->hide();
    view.printResolution = -100;
    page->SmoothBitmap = false;
    page->Title = title;
    page->Orientation = orientation;
    page->marginsVisible = false;

    page->clearPanels();
    view.printMargins = specs[0].margins;
    view.placeKind = specs[0].kind;
    page->appendPanel(&view);
    for (size_t i = 1; i < specs.size(); ++i) {
        PicturePanel* panel = extra[i - 1];
        panel->printMargins = specs[i].margins;
        panel->placeKind = specs[i].kind;
        panel->usePicture = true;
        // Handlers are chosen by panel id: the table and information panels draw themselves, while
        // the two picture panels get none here.
        if (specs[i].id == PageTablePanel) panel->onDrawPicture = DrawTablePanel;
        if (specs[i].id == PageInfoPanel) {
            panel->onDrawPicture = DrawInfoPanel;
            panel->onPanelRightClick = EditInfoPanel;
        }
        page->appendPanel(panel);
    }
    page->AsBitmap = false;
    view.replot();
    page->update();

    {
        // Read only after every panel is appended, and in its own block so the IniFile is
        // destroyed before the page is drawn again and the dialog runs.
        IniFile ini(SettingsFilePath());
        page->LoadPanels(ini, placement);
    }
    view.replot();
    page->update();

    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    // Blocks until the preview closes; the cleanup then runs as the function returns.
    modal().execDialog(&form);
}

const StationData* shownStation() {
    const auto& line = project.profile.lineStations;
    const int i = project.currentStation;
    // A negative or too large index, e.g. 5 with five stations, gives null.
    if (i < 0 || static_cast<size_t>(i) >= line.size()) return nullptr;
    return &line[static_cast<size_t>(i)];
}

}  // namespace

QPointer<TChartPreview>& PrintPagePreview() {
    // Created on first call; being a QPointer, it reads null by itself once the form it points at
    // is destroyed.
    static QPointer<TChartPreview> form;
    return form;
}

void DrawTablePanel(PrintPanel* panel) {
    if (!panel) return;
    // A missing data table, or one that is not a StringGrid, leaves the panel with an empty
    // picture.
    if (const auto* grid = dynamic_cast<const StringGrid*>(viewRegistry().dataTable))
        RenderDataTablePicture(*grid, panel->previewRect, panel->picture);
    else
        panel->picture = QImage();
}

void DrawInfoPanel(PrintPanel* panel) {
    if (!panel) return;
    // InfoForm creates the window on first use, so this also works before the information window
    // was ever opened.
    RenderInfoPicture(*InfoForm()->grid(), panel->previewRect, panel->picture);
}

void EditInfoPanel(PrintPanel* panel) {
    Tinfofrm* info = InfoForm();
    StringGrid* grid = info->grid();
    // The information window, table and all, is shown in a modal window of its own for the
    // edit and goes back where it was afterwards.
    QWidget* oldParent = info->parentWidget();
    // Parent, flags, geometry and visibility are kept so the window goes back exactly as it was.
    const Qt::WindowFlags oldFlags = info->windowFlags();
    const QRect oldGeometry = info->geometry();
    const bool wasVisible = info->isVisible();

    // While a page is shown the dialog sits over the preview; otherwise over the window's old
    // parent.
    QDialog dialog(PrintPagePreview() ? static_cast<QWidget*>(PrintPagePreview().data()) : oldParent);
    dialog.setObjectName(QStringLiteral("infoedit"));
    dialog.setWindowTitle(info->windowTitle());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    AtScopeEnd back([&] {
        // A text still being typed is taken as if Enter had been pressed.
        if (grid->isEditing() && grid->cellEditor() && grid->col() >= 0 && grid->row() >= 0)
            grid->editCell(grid->col(), grid->row(), grid->cellEditor()->text());
        grid->hideCellEditor();
        layout->removeWidget(info);
        info->setParent(oldParent, oldFlags);
        info->setGeometry(oldGeometry);
        info->setVisible(wasVisible);
    });
    // Qt::Widget makes the window an embedded child of the dialog rather than a window of its own.
    info->setParent(&dialog, Qt::Widget);
    layout->addWidget(info);
    info->show();
    // At least 510 by 160: a 400 by 120 window gives a 510 by 160 dialog, a 600 by 200 one gives
    // 600 by 210.
    dialog.resize(std::max(info->width(), 510), std::max(info->height(), 150) + 10);
    modal().execDialog(&dialog);
    if (panel) panel->picture = QImage();  // drawn again with the edited table
}

void ShowStationPrintPreview(QWidget* owner, Chart& modelChart) {
    const StationData* st = project.currentStation >= 0 &&
                                    static_cast<size_t>(project.currentStation) < project.profile.lineStations.size()
                                ? &project.profile.lineStations[static_cast<size_t>(project.currentStation)]
                                : nullptr;
    showPage(owner, modelChart, QStringLiteral("tabledata"), 1,
             {{PageViewPanel, 0, {10, 5, 10, 60}},
              {PageTablePanel, 1, {10, 45, 10, 20}},
              {PageInfoPanel, 2, {1, 85, 1, 1}},
              {PagePicture1, 3, {88, 1, 3, 92}},
              {PagePicture2, 3, {3, 1, 88, 92}}},
             pageTitle(st ? QStringLiteral("station ") + QString::fromStdString(st->name) : QStringLiteral("station")));
}

void ShowSectionPrintPreview(QWidget* owner, Chart& modelSection) {
    showPage(owner, modelSection, QStringLiteral("sectdata"), 2,
             {{PageViewPanel, 0, {5, 20, 5, 35}},
              {PageInfoPanel, 2, {1, 85, 1, 1}},
              {PagePicture1, 3, {92, 1, 3, 92}},
              {PagePicture2, 3, {3, 1, 92, 92}}},
             pageTitle(QStringLiteral("section")));
}

void Station1Click(TMainForm& form) {
    // Nothing happens without a first model chart, with an active index outside the list, or with
    // a hidden active chart.
    if (!viewRegistry().modelCharts[0]) return;
    const int active = project.activeModelChart;
    if (active < 0 || active >= static_cast<int>(viewRegistry().modelCharts.size())) return;
    auto* chart = dynamic_cast<Chart*>(viewRegistry().modelCharts[static_cast<size_t>(active)]);
    if (!chart || !chart->isVisible()) return;
    // The whole title is copied so the cleanup removes the ERR line; it runs after showPage has
    // restored the chart's print fields.
    const QStringList title = chart->title()->lines;
    AtScopeEnd restore([&] {
        chart->title()->lines = title;
        chart->replot();
    });
    if (const StationData* st = shownStation())
        chart->title()->lines.append(QStringLiteral(" ERR = ") +
                                     QString::fromStdString(FloatToTextDigits(0, true, st->misfit)));
    ShowStationPrintPreview(&form, *chart);
}

void Section1Click(TMainForm& form) {
    auto* section = dynamic_cast<Chart*>(viewRegistry().modelSections[0]);
    if (!section || !section->isVisible()) return;
    const QStringList title = section->title()->lines;
    AtScopeEnd restore([&] {
        section->title()->lines = title;
        section->replot();
    });
    ShowSectionPrintPreview(&form, *section);
}

void ConnectPrintPageCommands(TMainForm& form) {
    // Printouts of other windows carry the same information table.
    projectInfoLink().grid = [] { return InfoForm()->grid(); };
    projectInfoLink().edit = EditInfoPanel;
    form.connectCommand(QStringLiteral("Station1"), [&form] { Station1Click(form); });
    form.connectCommand(QStringLiteral("Section1"), [&form] { Section1Click(form); });
}

}  // namespace quor
