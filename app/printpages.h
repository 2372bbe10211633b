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

#include "ui/grid/gridpicture.h"

namespace quor {

class Chart;
class PrintPanel;
class StringGrid;
class TChartPreview;
class TMainForm;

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
