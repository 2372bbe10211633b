// The printout of the 3D sections viewer: the 3D view on a landscape page with the project's
// information stamp below it.
#include <QImage>
#include <QPainter>

#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "ui/chart/printpreview.h"
#include "ui/grid/gridpicture.h"
#include "ui/grid/stringgrid.h"
#include "ui/modal.h"
#include "ui/viewkit/projectinfolink.h"
#include "views/viewer3d/chart3.h"
#include "views/viewer3d/sectionsviewer.h"

namespace quor {

namespace {

const QString kPlacement = QStringLiteral("sectdata3d");

// Runs a routine when the scope ends, also by an exception.
template <class F>
class AtScopeEnd {
public:
    explicit AtScopeEnd(F f) : f_(std::move(f)) {}
    ~AtScopeEnd() { f_(); }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

private:
    F f_;
};

}  // namespace

void Tsect3dfrm::PaintInfoStamp(const StringGrid& grid, const QRect& rect, QImage& picture) {
    // Rows within 10..40 pixels, columns within 10..600, grey lines, centred one pixel from the
    // top; white lets the page show through.
    RenderInfoPicture(grid, rect.normalized(), picture);
}

void Tsect3dfrm::PaintStampPanel(PrintPanel* panel) {
    if (!panel) return;
    StringGrid* grid = projectInfoLink().grid ? projectInfoLink().grid() : nullptr;
    if (!grid) {
        panel->picture = QImage();
        return;
    }
    PaintInfoStamp(*grid, panel->previewRect, panel->picture);
}

void Tsect3dfrm::ShowProjectInfo(PrintPanel* panel) {
    if (projectInfoLink().edit) projectInfoLink().edit(panel);
}

void Tsect3dfrm::ShowPrintPreview(QWidget* owner) {
    Chart3* chart = chart3();
    // What the page changes of the view, put back when it closes.
    const PrintMargins margins = chart->printMargins;
    const bool proportional = chart->printProportional;
    const int resolution = chart->printResolution;
    const int id = chart->panelId;

    TChartPreview form(owner);
    TTeePreviewPanel* page = form.TeePreviewPanel1;
    PicturePanel stamp(&form);
    stamp.hide();
    stamp.setObjectName(kPlacement + QStringLiteral("2"));
    previewForm_ = &form;
    AtScopeEnd end([&] {
        try {
            IniFile ini(SettingsFilePath());
            page->SavePanels(ini, kPlacement);
        } catch (...) {
            // The arrangement is lost; the page still goes.
        }
        page->clearPanels();
        previewForm_ = nullptr;
        chart->printMargins = margins;
        chart->printProportional = proportional;
        chart->printResolution = resolution;
        chart->panelId = id;
        chart->update();
    });

    chart->printProportional = false;
    form.setWindowTitle(QStringLiteral("Print preview"));
    form.Panel2->hide();
    chart->printResolution = -100;
    page->SmoothBitmap = true;
    page->AsBitmap = true;
    page->Orientation = 2;
    page->marginsVisible = false;

    page->clearPanels();
    chart->panelId = 0;
    chart->printMargins = {5, 20, 5, 25};
    page->appendPanel(chart);
    stamp.panelId = 2;
    stamp.printMargins = {1, 85, 1, 1};
    stamp.printProportional = false;
    stamp.placeKind = 2;
    stamp.usePicture = true;
    stamp.onDrawPicture = PaintStampPanel;
    stamp.onPanelRightClick = ShowProjectInfo;
    page->appendPanel(&stamp);
    {
        IniFile ini(SettingsFilePath());
        page->LoadPanels(ini, kPlacement);
    }
    page->update();
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    modal().execDialog(&form);
}

}  // namespace quor
