// The print preview: a page of placed panels (charts, pictures) that the user moves and sizes
// with the mouse, prints, or saves as a picture, and the preview window around it.
#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "ui/chart/printpanel.h"

class QCheckBox;
class QComboBox;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace quor {

class IniFile;

// Zone of a point relative to a panel's place: 0 none, 1 left, 2 top, 3 right, 4 bottom edge,
// 5 inside, 6 top-left, 7 top-right, 8 bottom-left, 9 bottom-right corner.
int PreviewZone(const QRect& place, const QPoint& p, bool allowMove, bool allowResize);
Qt::CursorShape PreviewZoneCursor(int zone);

// Place of a panel on a paper rectangle (right and bottom exclusive) from its margins.
QRect PanelPlace(const QRect& paper, const PrintMargins& m);
// Place of a panel on a paper: that of its margins; a proportional panel keeps its own proportions,
// centred in it. The margins stay as the user set them, so every fit starts from them.
QRect ProportionalPlace(const QRect& paper, const PrintPanel& panel);
// The size a panel is laid out at to be drawn into a place of the given size (on the preview or
// on a printed page alike, so that both show the same picture): a proportional panel at its own
// size, the look it has on the screen scaled to the place; a panel stretched by its margins at the
// place's shape and the panel's own area.
QSize PanelLayoutSize(const PrintPanel& panel, const QSize& place);
// Paper rectangle inside a client area for a page of the given proportions.
QRect PaperRect(const QSize& client, const QSizeF& page);

// Loads a BMP file and writes it again under the same name as a PNG with 16 bits per sample,
// colour type RGB. False (and `error`) when it cannot be read or written; the file is replaced
// atomically.
bool ConvertBmpFileToPng(const QString& fileName, QString* error = nullptr);

class TTeePreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTeePreviewPanel(QWidget* parent = nullptr);
    ~TTeePreviewPanel() override;

    // Entry 0 is the current panel.
    const std::vector<PrintPanel*>& panels() const { return panels_; }
    void appendPanel(PrintPanel* panel);
    void clearPanels();
    PrintPanel* Panel() const { return panels_.empty() ? nullptr : panels_.front(); }
    void SetPanel(PrintPanel* panel);

    void SavePanels(IniFile& ini, const QString& name) const;
    void LoadPanels(IniFile& ini, const QString& name);

    // Prints every panel onto one page of the printer. False with `error` when the job failed.
    bool Print(QPrinter& printer, QString* error = nullptr);
    // The page as a PDF file: the paper of the preview (with a printer its page size,
    // orientation and resolution; without one an A4 sheet in the preview's orientation, or a
    // sheet of the screen's proportions 297 mm long, at 300 dots per inch), no margins, every
    // panel placed on it as on the preview. The file is replaced only when it was written whole.
    // False with `error` on failure.
    bool PrintToPdf(const QString& fileName, QString* error = nullptr);
    // The name "Print to PDF file" offers: the page's name (else the caption of the chart's
    // window) with ".pdf", in the folder of the project's data file when it has one.
    QString OfferedPdfName() const;
    // The page and resolution of that file.
    QPageLayout pdfPageLayout() const;
    int pdfResolution() const;
    // The paper area as shown (with the margin frame when visible).
    QImage PaperImage();
    // Saves the paper as shown: a BMP, turned into a PNG when asked. False with `error` on failure.
    bool SavePaper(const QString& fileName, bool png, QString* error = nullptr);

    bool marginsVisible = true;
    QColor PaperColor = QColor(255, 255, 255);
    QColor PaperShadowColor = QColor(128, 128, 128);
    int PaperShadowSize = 4;
    bool ShowImage = true;
    bool AsBitmap = false;
    bool SmoothBitmap = true;
    bool AllowMove = true;
    bool AllowResize = true;
    int Orientation = 0;  // 0 default, 1 portrait, 2 landscape
    QString Title;

    QRect paperRect() const { return paper_; }
    // The printer the paper takes its shape from; null when no printer is installed.
    QPrinter* printer() const { return printer_; }
    void setPrinterName(const QString& name);
    // Page proportions used for the paper (printer page, or the screen's without a printer).
    QSizeF pageSize() const;

signals:
    void marginsChanged(const quor::PrintMargins& margins);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void paintPage(QPainter& p);
    void forget(QObject* obj);
    void watch(PrintPanel* panel);
    QRect placeOf(PrintPanel* panel) const;
    // The printed document's title: the page's name, the caption of the chart's window, else
    // fallback.
    QString documentTitle(const QString& fallback) const;
    // Draws the panels, last to first, into their places on a paper of the painter's device.
    bool paintPanels(QPainter& p, const QRect& paper, QString* error);

    std::vector<PrintPanel*> panels_;
    // The object behind every panel, taken when it was added: a panel being destroyed can no
    // longer be asked.
    std::vector<std::pair<PrintPanel*, QObject*>> objects_;
    QRect paper_;
    QPrinter* printer_ = nullptr;
    int dragZone_ = 0;
    bool dragging_ = false;
    QPoint dragStart_;
    QRect dragPlace_;
};

class TChartPreview : public QDialog {
    Q_OBJECT
public:
    explicit TChartPreview(QWidget* owner = nullptr);

    TTeePreviewPanel* TeePreviewPanel1 = nullptr;
    QComboBox* Printers = nullptr;
    QPushButton* BSetupPrinter = nullptr;
    QPushButton* BPrint = nullptr;
    QPushButton* Button1 = nullptr;  // "Save"
    QPushButton* BPdf = nullptr;     // "Print to PDF file"
    QPushButton* BClose = nullptr;
    QRadioButton* RBPortrait = nullptr;
    QRadioButton* RBLandscape = nullptr;
    QSpinBox* SETopMa = nullptr;
    QSpinBox* SELeftMa = nullptr;
    QSpinBox* SEBotMa = nullptr;
    QSpinBox* SERightMa = nullptr;
    QSlider* ChangeDetailGroup = nullptr;
    QPushButton* BReset = nullptr;
    QCheckBox* ShowMargins = nullptr;
    QCheckBox* CBProp = nullptr;
    QCheckBox* CBSmooth = nullptr;
    QWidget* Panel2 = nullptr;  // the box of "Detail", "Proportional" and "Smooth"

    // Takes the current panel's settings into the controls and remembers its margins for
    // "Reset Margins"; called when shown.
    void refreshControls();
    void Button1Click();
    // Asks for a file name (".pdf" added when it has no extension) and prints the page into it.
    void BPdfClick();
    void printPage();

protected:
    void showEvent(QShowEvent*) override;

private:
    void marginEdited(QSpinBox* box);
    void showMarginsInForce();
    PrintMargins remembered_;
    bool filling_ = false;
};

// Opens the preview for one panel alone: margins 0, proportional printing on, modal.
void ShowChartPrintPreview(QWidget* owner, PrintPanel* panel);

}  // namespace quor
