#include "app/printpages.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "ui/chart/chart.h"
#include "ui/chart/printpreview.h"
#include "ui/chart/symbolfont.h"
#include "ui/grid/stringgrid.h"
#include "app/mainform.h"
#include "ui/modal.h"
#include "app/projectinfo.h"
#include "app/views/viewregistry.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

// What the picture of a grid takes from its source.
struct GridPictureStyle {
    int maxColWidth = 400;
    QColor lineColor = Qt::black;
    bool sourceColours = true;  // the source's own cell painting (the layer table's states)
};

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

// Visible columns of a grid in order (hidden ones keep their number but take no room).
std::vector<int> shownColumns(const StringGrid& g) {
    std::vector<int> cols;
    for (int c = 0; c < g.colCount(); ++c)
        if (!g.gridColumnHidden(c)) cols.push_back(c);
    return cols;
}

void drawCell(QPainter& p, const StringGrid& g, const QRect& cell, int col, int row, const GridPictureStyle& style) {
    GridCellState state;  // nothing selected or current on a picture
    state.fixed = col < g.fixedCols() || row < g.fixedRows();
    const QRect inner = cell.adjusted(0, 0, -1, -1);  // the lines run along the right and bottom
    p.save();
    p.setClipRect(cell);
    bool drawn = false;
    if (style.sourceColours && !state.fixed && g.onDrawCell) drawn = g.onDrawCell(p, inner, col, row, state);
    if (!drawn) {
        GridCellLook look = style.sourceColours ? g.cellLook(col, row, state)
                                                : GridCellLook{Qt::white, g.font(), Qt::black};
        // The picture has no header cells: they are painted like the others.
        if (state.fixed) look.background = Qt::white;
        p.fillRect(inner, look.background);
        QString text = g.cell(col, row);
        if (!text.isEmpty()) {
            p.setFont(SymbolResolvedFont(look.font, text));
            p.setPen(look.fontColor);
            p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, text);
        }
    }
    p.restore();
}

void renderGridPicture(const StringGrid& g, const QRect& place, QImage& picture, const GridPictureStyle& style) {
    // The place's edges: right and bottom exclusive.
    const int placeW = place.width(), placeH = place.height();
    if (placeW <= 0 || placeH <= 0) {
        picture = QImage();
        return;
    }
    const std::vector<int> cols = shownColumns(g);
    std::vector<int> heights, widths;
    for (int r = 0; r < g.rowCount(); ++r) heights.push_back(g.rowHeights(r));
    for (int c : cols) widths.push_back(g.shownColWidth(c));
    const GridPictureLayout layout = LayoutGridPicture(heights, widths, QSize(placeW + 1, placeH + 1), style.maxColWidth);

    picture = QImage(placeW, placeH, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        const int x0 = RoundToInt(placeW / 2.0 - layout.gridSize.width() / 2.0);
        const int y0 = 1;
        // The grid's own outline is 1 pixel; the cells sit inside it.
        p.setPen(style.lineColor);
        p.drawLine(x0, y0, x0 + layout.gridSize.width() - 1, y0);
        p.drawLine(x0, y0, x0, y0 + layout.gridSize.height() - 1);
        int y = y0 + 1;
        for (size_t r = 0; r < layout.rowHeights.size() && y < placeH; ++r) {
            const int h = layout.rowHeights[r];
            int x = x0 + 1;
            for (size_t i = 0; i < cols.size(); ++i) {
                const int w = layout.colWidths[i];
                if (x < placeW && x + w > 0) {
                    const QRect cell(x, y, w, h);
                    drawCell(p, g, cell, cols[i], static_cast<int>(r), style);
                    p.setPen(style.lineColor);
                    p.drawLine(cell.topRight(), cell.bottomRight());
                    p.drawLine(cell.bottomLeft(), cell.bottomRight());
                }
                x += w;
            }
            y += h;
        }
    }
    // White shows what lies under the picture.
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] == 0xFFFFFFFFu) line[x] = 0x00FFFFFFu;
    }
}

// What a page changes of its view: put back when the page closes.
struct ViewPrintState {
    PrintMargins margins;
    bool proportional;
    int resolution, id, kind;
    bool usePicture;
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

struct PanelSpec {
    int id, kind;
    PrintMargins margins;
};

void showPage(QWidget* owner, Chart& view, const QString& placement, int orientation,
              const std::vector<PanelSpec>& specs) {
    const ViewPrintState saved(view);
    TChartPreview form(owner);
    TTeePreviewPanel* page = form.TeePreviewPanel1;
    AtScopeEnd end([&] {
        try {
            IniFile ini(SettingsFilePath());
            page->SavePanels(ini, placement);
        } catch (...) {
            // The arrangement is lost; the page still goes.
        }
        page->clearPanels();
        PrintPagePreview() = nullptr;
        saved.restore(view);
        view.replot();
    });

    view.printProportional = false;
    PrintPagePreview() = &form;
    std::vector<PicturePanel*> extra;  // children of the form: freed with it
    for (size_t i = 1; i < specs.size(); ++i) {
        auto* panel = new PicturePanel(&form);
        panel->hide();
        panel->setObjectName(QStringLiteral("%1%2").arg(placement).arg(specs[i].id));
        panel->printProportional = false;
        extra.push_back(panel);
    }

    view.panelId = specs[0].id;
    for (size_t i = 1; i < specs.size(); ++i) extra[i - 1]->panelId = specs[i].id;

    form.setWindowTitle(QStringLiteral("Print preview"));
    form.Panel2->hide();
    view.printResolution = -100;
    page->SmoothBitmap = false;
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
        IniFile ini(SettingsFilePath());
        page->LoadPanels(ini, placement);
    }
    view.replot();
    page->update();

    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    modal().execDialog(&form);
}

const StationData* shownStation() {
    const auto& line = project.profile.lineStations;
    const int i = project.currentStation;
    if (i < 0 || static_cast<size_t>(i) >= line.size()) return nullptr;
    return &line[static_cast<size_t>(i)];
}

}  // namespace

GridPictureLayout LayoutGridPicture(const std::vector<int>& sourceRowHeights, const std::vector<int>& sourceColWidths,
                                    QSize area, int maxColWidth) {
    GridPictureLayout out;
    auto share = [](const std::vector<int>& sizes, int room, int low, int high, std::vector<int>& result) {
        double total = 0;
        for (int s : sizes) total += std::max(0, s);
        int sum = 0;
        for (int s : sizes) {
            const double part = total > 0 ? std::max(0, s) / total : 0.0;
            const int v = std::clamp(RoundToInt(part * (room - 10)), low, high);
            result.push_back(v);
            sum += v;
        }
        return sum + 2;
    };
    const int h = share(sourceRowHeights, area.height(), 10, 40, out.rowHeights);
    const int w = share(sourceColWidths, area.width(), 10, std::max(10, maxColWidth), out.colWidths);
    out.gridSize = QSize(w, h);
    return out;
}

void RenderDataTablePicture(const StringGrid& source, const QRect& place, QImage& picture) {
    renderGridPicture(source, place, picture, GridPictureStyle{400, QColor(Qt::black), true});
}

void RenderInfoPicture(const StringGrid& grid, const QRect& place, QImage& picture) {
    // 8421504: the grey of the grid lines.
    renderGridPicture(grid, place, picture, GridPictureStyle{600, QColor(128, 128, 128), false});
}

QPointer<TChartPreview>& PrintPagePreview() {
    static QPointer<TChartPreview> form;
    return form;
}

void DrawTablePanel(PrintPanel* panel) {
    if (!panel) return;
    if (const auto* grid = dynamic_cast<const StringGrid*>(viewRegistry().dataTable))
        RenderDataTablePicture(*grid, panel->previewRect, panel->picture);
    else
        panel->picture = QImage();
}

void DrawInfoPanel(PrintPanel* panel) {
    if (!panel) return;
    RenderInfoPicture(*InfoForm()->grid(), panel->previewRect, panel->picture);
}

void EditInfoPanel(PrintPanel* panel) {
    Tinfofrm* info = InfoForm();
    StringGrid* grid = info->grid();
    // The information window, table and all, is shown in a modal window of its own for the
    // edit and goes back where it was afterwards.
    QWidget* oldParent = info->parentWidget();
    const Qt::WindowFlags oldFlags = info->windowFlags();
    const QRect oldGeometry = info->geometry();
    const bool wasVisible = info->isVisible();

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
    info->setParent(&dialog, Qt::Widget);
    layout->addWidget(info);
    info->show();
    dialog.resize(std::max(info->width(), 510), std::max(info->height(), 150) + 10);
    modal().execDialog(&dialog);
    if (panel) panel->picture = QImage();  // drawn again with the edited table
}

void ShowStationPrintPreview(QWidget* owner, Chart& modelChart) {
    showPage(owner, modelChart, QStringLiteral("tabledata"), 1,
             {{PageViewPanel, 0, {10, 5, 10, 60}},
              {PageTablePanel, 1, {10, 45, 10, 20}},
              {PageInfoPanel, 2, {1, 85, 1, 1}},
              {PagePicture1, 3, {88, 1, 3, 92}},
              {PagePicture2, 3, {3, 1, 88, 92}}});
}

void ShowSectionPrintPreview(QWidget* owner, Chart& modelSection) {
    showPage(owner, modelSection, QStringLiteral("sectdata"), 2,
             {{PageViewPanel, 0, {5, 20, 5, 35}},
              {PageInfoPanel, 2, {1, 85, 1, 1}},
              {PagePicture1, 3, {92, 1, 3, 92}},
              {PagePicture2, 3, {3, 1, 92, 92}}});
}

void Station1Click(TMainForm& form) {
    if (!viewRegistry().modelCharts[0]) return;
    const int active = project.activeModelChart;
    if (active < 0 || active >= static_cast<int>(viewRegistry().modelCharts.size())) return;
    auto* chart = dynamic_cast<Chart*>(viewRegistry().modelCharts[static_cast<size_t>(active)]);
    if (!chart || !chart->isVisible()) return;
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
    form.connectCommand(QStringLiteral("Station1"), [&form] { Station1Click(form); });
    form.connectCommand(QStringLiteral("Section1"), [&form] { Section1Click(form); });
}

}  // namespace quor
