// The pseudo-section view: a chart showing a whole line of measurements as a colour section
// built from scattered points (position along the line, spacing, value). It keeps its look in
// the settings file under "PS" + layout style + data kind.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ui/chart/chart.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/looks/fonttext.h"
#include "ui/section/levelset.h"
#include "ui/section/sectiondata.h"
#include "views/section/smoothimage.h"

class QMenu;
class QAction;

namespace quor {
class ImageTool;
class MarksTipTool;
}  // namespace quor

namespace quor {

class TPseudoSection : public Chart, public PseudoSectionView {
    Q_OBJECT
public:
    // The section shows what display says (kept by reference: it must outlive the section).
    explicit TPseudoSection(DisplayState& display, QWidget* parent = nullptr);
    ~TPseudoSection() override;

    // ---- fields ----
    PseudoSectionData data;         // points, triangles, levels and the contour picture
    bool drawPoints = false;        // "drawgrid"
    bool colorBarVisible = true;    // "CBVisible"
    bool joinedLevelScale = false;  // "JoinedLevelScale"
    FontRecord axisFont;            // "axisfont"
    int currentStation = -1;
    // Clicks pick stations of the current line (a map over the plan has no line to pick on).
    bool pickStations = true;
    int contourPictureDraws = 0;    // times the contour picture was drawn on the chart
    int contourPicturePaints = 0;   // times its polygons were painted (on screen once per picture)
    int contourPicturesLaidAhead = 0;  // of those, pictures painted ahead of their replot (PrepareImage)
    int contourPicturesRefit = 0;  // pictures made again for the grid of pixels they were painted on
    int subIndexList0 = 0;          // sub-index of the last choice along spacing list 0 / 1
    int subIndexList1 = 0;
    ChartSeries* extentSeries = nullptr;   // two hidden points at the raw extents of the points
    ImageTool* imageTool = nullptr;        // the smooth image over the extent rectangle
    ChartSeries* pointSeries = nullptr;    // the data points ("drawgrid")
    ChartSeries* stationSeries = nullptr;  // the station markers
    MarksTipTool* marksTip = nullptr;
    SmoothSectionImage smoothImage;        // the picture of the image mode
    std::vector<scr> namedColors;          // the named colours of level files
    // Part of the chart under the mouse at its last move: 0 the plot image, 1 left, 2 right,
    // 3 above, 4 below.
    int mouseZone = 0;
    bool imageMode() const { return data.imageMode; }

    // The settings section of a caller's name, or "PS" + ProgramStyle + dataKind for none.
    std::string SectionName(const std::string& sectionName) const;

    // ---- PseudoSectionView ----
    void AddPoint(bool firstOfColumn, double x, double y, double value) override;
    void SetPointFlag(int index, bool flag) override;
    void Retriangulate(bool withAdjacency) override;
    void StartRetriangulate(bool withAdjacency, const PseudoSectionData* lender = nullptr) override;
    void FinishRetriangulate() override;
    void UpdateLevels() override;
    void RenderContours() override;
    void StartContours() override;
    void FinishContours() override;
    // Waits for the work left to another thread (every use of the point store does first).
    void joinBackground();
    // The contour picture painted ahead for the next replot (see PrepareImage) waited for: done
    // before the picture changes.
    void joinImageJob();
    // Paints the contour picture ahead on another thread (the work reads nothing but the
    // picture); an earlier one is waited for first.
    void startImageJob(std::function<void()> work);
    void Redraw() override;
    void RefreshImage() override;
    void PrepareImage() override;
    void UpdateStationMarkers(int s) override;
    void ShowEmpty(double xMin, double xMax, double yMin, double yMax) override;
    Chart* sectionChart() override { return this; }
    PseudoSectionData* sectionData() override { return &data; }

    // ---- drawing ----
    // Extent points, plotted coordinates per axis, extents, in image mode the smooth image at
    // the size of the image rectangle, then the contour picture; nothing with fewer than three
    // points. A coordinate without a place on its axis (the logarithm of a value <= 0) leaves
    // the section empty.
    void DrawSection();
    // A map filled by its window (no project data kind): the value range from the user's
    // limits when they are on and usable, else from the points (which then become the user's
    // limits when takeAutomaticAsUser); then the levels and the drawing, so that the map's
    // bands and its colour bar follow the settings just made.
    void ApplyOwnLimits(bool takeAutomaticAsUser);
    // The smooth image rendered anew at the rectangle's size (image mode only).
    void ImageToolResized();
    // The plotted coordinate of a raw value along an axis: log10 on a logarithmic axis, the
    // axis' own mapping on a lin-log one, the value on a linear one.
    static double PlottedCoordinate(const ChartAxis* axis, double v);
    // The rectangle the contour picture is stretched over, in chart pixels: left/top at the
    // pixel of the smallest raw x / y, right/bottom at the largest (not normalised).
    QRectF ExtentRect() const;
    // The pixel grid a long line's contour picture is made for: the chart's buffer as laid out
    // now. A shorter line's picture, and one seen through (over a background), are made whole.
    std::optional<ContourPixelGrid> pictureGrid();

    // ---- colour bar ----
    struct BarLabel {
        int y = 0;      // top of the text
        QString text;
        int level = 0;  // level index
    };
    // Labels drawn by the last DrawColorBar.
    std::vector<BarLabel> barLabels;
    // The bar at (left, top) of width x height: bands (or the palette's table in image mode)
    // from the last band at the top, ticks in the isoline colours, labels that do not overlap,
    // the caption above and a black frame.
    void DrawColorBar(QPainter& painter, int left, int top, int width, int height, const FontRecord& font,
                      const QString& caption);
    // The caption above the bar: valueSuffix for other data, else the kind's symbol.
    QString BarCaption() const;
    // The least decimals of a level's label: from the smaller of the gap to the level below and
    // the level itself; a gap that is not positive uses the level alone. The bar's labels are
    // LevelLabels of the levels, the same rule as the model section's bar.
    static int LevelDecimals(double level, double gap);

    // ---- joined level scale ----
    // Slot of the model section that shows the parameter of this data kind (the last such
    // slot), -1 when none.
    int JoinedModelSectionIndex() const;
    // Hands the palette to the joined model section and has it recompute and repaint.
    void ApplyJoinedLevelScale();

    // ---- mouse ----
    void SectionMouseMove(int x, int y);
    void FindMouseZone(int x, int y);
    void SeriesClick(ChartSeries* series, int index, Qt::MouseButton button);
    QString GetTipText(ChartSeries* series, int index) const;

    // ---- popup menu ----
    QMenu* popupMenu = nullptr;
    int firstKindItem = 9;
    std::vector<int> kindItemKinds;  // data kind of each kind item, in menu order
    int setActiveItem = -1;          // index of the "Set active " item, -1 when none
    // Opens the menu unless the double-click was on the plot image.
    void SectionDblClick();
    // Runs the command of the item at index.
    void PopupMenuClick(int index);
    // The refill of a data kind (FillPseudoSection of the main window; tests record it).
    static std::function<void(int kind, int subIndex, int axisMode)>& sectionRefill();
    // Writes the chart as an SVG picture (atomically); false with error set on failure.
    bool SavePicture(const QString& fileName, QString& error);

    // ---- station picking ----
    // The station of the current line nearest to x along the line (the first of equally near
    // ones); -1 when the line has no stations.
    int NearestStation(double x) const;
    // A left press strictly inside the chart rectangle picks the station nearest to the
    // position of the last mouse move.
    void SectionMouseDown(Qt::MouseButton button, int x, int y);
    double mouseX = 0, mouseY = 0;
    // Tells the owner, then makes the station current (through the edit route).
    void DoChangeStation(int station);
    std::function<void(int station)> onChangeStation;
    void LoadSettings(const std::string& sectionName) override;
    void SaveSettings() override { SaveSettings(std::string()); }
    void SaveSettings(const std::string& sectionName);

    std::string statusText() const override { return mouseText; }
    std::string mouseText;
    DisplayState& display() const { return display_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DisplayState& display_;
    void buildPopupMenu();
    void refill(int kind, int sub, int axis);
    void saveXyzFromMenu();
    void savePictureFromMenu();
    void setupFromMenu();
    void chooseSubIndex(int& newSub);
    bool sectionDrawn_ = false;  // the last DrawSection placed every point
    // The station markers hold the marks of the line's stations (places and names): a new
    // current station only changes their colours.
    bool markersShown() const;
    // The view's counters and switches into the point store (the fill protocol sets them on
    // the view).
    void syncToData();
    // Of those, the count of points alone.
    void syncPointCount();
    // The extent points, the axes laid out, the plotted coordinates per axis and the extents;
    // false (nothing placed) with fewer than three points or a point without a place on its
    // axis.
    bool placePoints();
    bool ownerIsCrossPlot() const;
    // A long line's work on the point store left to another thread (the triangles since
    // StartRetriangulate, the contour picture since StartContours), and what that threw.
    void startBackground(std::function<void()> work);
    std::thread background_;
    std::thread imageJob_;
    QCPLayerable* contourLayer_ = nullptr;
    std::exception_ptr backgroundFailure_;
    // The triangles begun by StartRetriangulate, their completion left to FinishRetriangulate.
    bool retriangulating_ = false;
};

}  // namespace quor
