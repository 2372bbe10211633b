// The station and section print pages: File > "Print preview" > "Station" and "Section" put the
// current station's model chart (with its misfit), the layer table, the project's information
// table and two pictures of the user's (logos) on one page of the print preview, or the first
// model section with the information table and the two pictures. The arrangement of each page is
// kept in the settings file ("tabledata" and "sectdata" followed by the panel id), so a panel the
// user moved once is found there again. The two tables are painted as pictures of the size of
// their place.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <vector>

namespace quor {

class Chart;
class PrintPanel;
class StringGrid;
class TChartPreview;
class TMainForm;

// ---- grid pictures ----

// Row heights and column widths of a grid drawn into an area: each row takes its share of the
// source's total height of (area height - 10), to the nearest pixel (halves to even), kept
// within 10..40 pixels; each column likewise within 10..maxColWidth. gridSize is the sum of
// each plus 2 (the lines around).
struct GridPictureLayout {
    std::vector<int> rowHeights;
    std::vector<int> colWidths;
    QSize gridSize;
};
GridPictureLayout LayoutGridPicture(const std::vector<int>& sourceRowHeights, const std::vector<int>& sourceColWidths,
                                    QSize area, int maxColWidth);

// The layer table as a picture of the size of its place: the grid laid out by
// LayoutGridPicture (columns at most 400 pixels), cells centred, coloured as the table colours
// them, black grid lines; centred horizontally and 1 pixel from the top, cut where it does not
// fit. White is transparent. An empty place gives a null picture.
void RenderDataTablePicture(const StringGrid& source, const QRect& place, QImage& picture);
// The information table the same way, with columns of at most 600 pixels, grey lines and the
// grid's own looks. The information window itself is left as it is.
void RenderInfoPicture(const StringGrid& grid, const QRect& place, QImage& picture);

// ---- pages ----

// Panel ids of the pages: the view, the layer table, the information table, two pictures.
enum PrintPagePanelId { PageViewPanel = 0, PageTablePanel = 1, PageInfoPanel = 2, PagePicture1 = 3, PagePicture2 = 4 };

// The preview form while a page is shown (null otherwise).
QPointer<TChartPreview>& PrintPagePreview();

// Build the page around the view, show it maximised and modally, and when it ends, whatever ends
// it, store the arrangement and free the page. The view's own print settings are as before
// afterwards.
void ShowStationPrintPreview(QWidget* owner, Chart& modelChart);
void ShowSectionPrintPreview(QWidget* owner, Chart& modelSection);

// The panels' picture handlers.
void DrawTablePanel(PrintPanel* panel);
void DrawInfoPanel(PrintPanel* panel);
// A right click on the information panel: the information window is shown modally with its
// table filling it; the page then shows the edited table.
void EditInfoPanel(PrintPanel* panel);

// "Station": only with a first model chart and a visible active model chart; the chart's title
// gets a line " ERR = " with the current station's misfit while the page is shown.
void Station1Click(TMainForm& form);
// "Section": only with a visible first model section.
void Section1Click(TMainForm& form);

void ConnectPrintPageCommands(TMainForm& form);

}  // namespace quor
