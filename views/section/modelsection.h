// The model section view: the layered models of the current line's stations as one
// cross-section, every layer a cell coloured by the value of one model parameter on a scale of
// colour levels, with the colour bar beside the plot. The section is painted into a picture of
// its own that the chart's image tool shows over the rectangle of the section's extents, so
// that cells can be repainted one at a time. Its look is kept in the settings file under
// "PS" + layout style + parameter, shared with the pseudo-section of that index.
//
// The section's data (columns, extents, value range, levels) live in ModelSectionState; this
// class adds the chart objects, the popup menu and the settings.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>
#include <string>

#include "ui/chart/chart.h"
#include "ui/chart/charttools.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/looks/fonttext.h"
#include "core/project/dataconfig.h"
#include "ui/palette/gradpalette.h"
#include "views/section/smoothimage.h"

class QMenu;
class QPainter;

namespace quor {

class TPseudoSection;

class TModelSection : public Chart, public ModelSectionView {
    Q_OBJECT
public:
    // The section shows what display says (kept by reference: it must outlive the section).
    explicit TModelSection(DisplayState& display, QWidget* parent = nullptr);
    ~TModelSection() override;

    // ---- fields (the data of the section are those of ModelSectionState) ----
    bool busy = false;               // a mouse move is being handled
    QMenu* popupMenu = nullptr;      // the section's own popup (items by index, see PopupMenuClick)
    int parameterItemsStart = 25;    // items before the parameter items
    arofdoubleM bgElevations, bgPositions;  // the line's stations when a background was loaded
    ImageTool* backgroundTool = nullptr;    // background picture; none before the first one
    ChartSeries* backgroundSeries = nullptr;
    bool boreholesDirty = true;      // the boreholes are redrawn at the next drawing
    ImageTool* imageTool = nullptr;  // shows the section picture (imageTool->picture)
    ChartSeries* imageSeries = nullptr;    // hidden: (xMin, zTop) and (xMax, zBottom)
    ChartSeries* stationSeries = nullptr;  // station markers
    TGradPalette palette;            // colour scale of the levels ("pal")
    std::string mouseText;           // status bar text: cursor position and the hovered cell
    float cursorX = 0.0f, cursorZ = 0.0f;  // section point under the mouse
    uint8_t mouseZone = 0;           // part of the chart under the mouse
    // Off-screen renderer of the contour and smooth modes (its texture is the palette texture).
    SmoothSectionImage smoothImage;
    // The palette texture was built since the last reset and from the palette as it is now
    // (cleared by every change of palette, levels or level colours).
    bool textureReady = false;
    // Set by the interpolation dialog while it is open: true with the 1-based numbers of the two
    // stations its spin edits show, which the station markers then show in red.
    std::function<bool(int& first, int& second)> interpolationMarks;

    // The section picture: exactly the pixel size of the image rectangle, row 0 at zTop.
    QImage& sectionImage() { return imageTool->picture; }
    const QImage& sectionImage() const { return imageTool->picture; }

    // ---- PaneView ----
    std::string statusText() const override { return mouseText; }
    void SaveSettings() override;

    // ---- ModelSectionView ----
    void SetProfile(po& state) override;
    void SetCurrentStation(int s) override;
    void HighlightStation(int s, int32_t color) override;
    int FindJoinedPseudoSection() override;
    void LoadSettings() override;
    void RebuildSection() override;
    TGradPalette* sectionPalette() override { return &palette; }
    void UpdateLevels() override;
    void RequestRepaint() override;

    // ---- building ----
    // Columns, relief tops, extents and value range of the stations of profile.lineStations.
    void BuildSection();
    // The section's depth range from the stations (LineDepthRange); kept from then on
    // (depthRangeSet) until "Refresh section" or other stations come.
    void ComputeDepthRange();
    // zTop: the smallest surface depth over every station of the project; zBottom: the largest
    // last depth over the line (a little below zTop when that is not deeper).
    void LineDepthRange(float& lineTop, float& lineBottom) const;
    // autoLow/autoHigh (2 % and 98 % values) and valueMin/valueMax by the user-limit rule.
    void ComputeValueRange();
    // Axis ranges and the layout for the present extents, so that the picture is painted with
    // the mapping it will be shown with.
    void LayoutForDrawing();
    // The pseudo-section of the slot FindJoinedPseudoSection gives (null when none is open).
    TPseudoSection* JoinedPseudoSection();
    void SetDefaults();
    // "PS" + ProgramStyle + parameter.
    std::string SettingsSection() const;

    // ---- popup ----
    // Sets the check marks and shows the popup at a global position.
    void ShowPopupMenu(const QPoint& globalPos);
    void UpdatePopupChecks();
    // Runs popup item `index` (items 0..25, then one item per present parameter).
    void PopupMenuClick(int index);
    // The steps every item but "Add background" ends with.
    void FinishPopupCommand();
    // Parameter q from the popup: the layout's slot, the log default and the user limits.
    void SwitchParameter(int q);
    // Double click: outside the section image the popup is shown; on a cell a new value of the
    // cell is asked for.
    // True when it took the click (the chart's own handling then does not see it).
    bool SectionDblClick(const QPoint& pos, const QPoint& globalPos);
    // The image tool drew the section: the boreholes are drawn again.
    void ImageDrawn();

    // ---- section pictures and the background picture (modelsection_background.cpp) ----
    // The section picture (cells or rendered image only) as "<name>.bmp" and its placement as
    // "<name>.sec": the picture's path, then xMin, zTop, xMax and zBottom (the section's own
    // depths, which the geological editor and the other readers place pictures by). The name's extension is replaced when it is ".bmp" or ".sec",
    // otherwise the extensions are added. False when a file could not be written, with its name
    // (the picture's when the section has none) in failedFile.
    bool SavePicture(const std::string& fileName, std::string& failedFile) override;
    const Chart* sectionChart() const override { return this; }
    // The whole section's picture (xMin at the left, zTop at the top).
    const QImage* sectionPicture() const override;
    // "Add background": a picture chosen through the dialog seam, placed with the "Set
    // rectangle" dialog (in the depth axis' units) or by its ".sec" file (depths; an earlier
    // file in the axis' labels through this section's axis), drawn under the
    // section, which becomes half transparent. A picture that cannot be shown gives a message
    // and changes nothing.
    void LoadBackground();
    // "Remove background": the picture goes, the section is opaque again (the popup's rebuild
    // follows).
    void RemoveBackground();
    // The picture pushed down by the relief of bgPositions / bgElevations (InsertTopographyImage).
    QImage InsertTopography(const QImage& picture, double bottom, double top, double right, double left) const;
    // Depth of a value as the depth axis labels it, and back.
    double DepthFromAxisLabel(double shown) const;
    double AxisLabelOfDepth(double depth) const;

    // ---- painting ----
    // Bitmap coordinates of a position and a depth (chart pixel minus the image rectangle's
    // left/top edge, rounded), and the axis values at a chart pixel.
    int XToPixel(double x) const;
    int DepthToPixel(double z) const;
    double PixelToX(int px) const;
    double PixelToDepth(int py) const;
    void PaintCell(int station, int layer, bool highlight);
    void RedrawCell(int station, int layer);
    void HighlightCell(int station, int layer);
    void PaintColumn(int s) override;
    void RepaintSection() override;
    // kind 0 a value, 1 a thickness, 2 a depth edit.
    void RefreshEditedLayer(int s, int kind, int layer) override;
    void ClearImage() override;
    // Before the image tool draws: the picture follows the size of its rectangle.
    void ResizeImage() override;
    // After every build and every change of the chart's look: sized, cleared, repainted.
    void DrawSection();
    void DrawCellLabel(int x1, int y1, double value, int y2, int x2);
    // After the chart is drawn: the colour bar right of the plot.
    void SectionAfterDraw(QPainter& painter);
    void DrawColorBar(int left, int top, QPainter& canvas, const QString& caption, const FontRecord& font,
                      const FontRecord& labelFont, int height, int width);
    // Contour and smooth modes.
    void CreateGL();
    void ReleaseGL();
    void BuildPaletteTexture() override;
    void FreeTextureBytes();
    // Whether the palette's key colours or stops differ from those the texture was built from.
    bool PaletteChangedSinceTexture() const;
    // After a change of the palette: the texture is reset, the picture repainted (the contour
    // and smooth modes with the new texture), the chart redrawn with its colour bar.
    void PaletteChanged();
    void ResetGL();
    void ResizeGL();
    void RenderImage();
    void RenderContour();
    void RenderSmooth();
    void DrawSmoothCellLabel(int station, int layer);
    // 0 at valueMax, 1 at valueMin (logarithmic when logScale).
    double TextureCoordinate(double v) const;
    DisplayState& display() const { return display_; }

    // ---- boreholes and log curves (modelsection_boreholes.cpp) ----
    // Only the first model section of the layout draws the project's boreholes; on any other
    // section these operations do nothing. Every record of the drawn list has a line series here
    // and, when it is a column, a picture tool (tagged with the record's index); the items are
    // rebuilt when the boreholes, the line or the section change, never while painting.
    struct BoreholeItems {
        ChartSeries* series = nullptr;
        ImageTool* tool = nullptr;  // columns only
        double top = 0.0;           // section depth of the borehole's top when last drawn
        int hintedLayer = -1;       // interval whose hint is shown
        // The column's rectangle and picture window its picture was painted for.
        QRectF paintedRect;
        QPointF paintedOffset;
    };
    std::vector<BoreholeItems> boreholeItems;  // by record index of the drawn list
    QString boreholeHint;                      // the column hint shown last
    ImageTool* boreholeHintTool = nullptr;     // the column whose hint the chart shows
    bool IsFirstModelSection() const;
    // elevation, stationIndex, map position and topOffset of the records of the current line.
    void AttachBoreholes() override { AttachBoreholes(boreholes); }
    void AttachBoreholes(arcar& list);
    // Series (and picture tools for columns) for every record; the items of records no longer
    // there go.
    void CreateBoreholeSeries(arcar& list);
    void DrawBoreholes(arcar& list, double xMax, double xMin);
    // Replaces the list by the boreholes of a borehole list text file and prepares them. False,
    // list and items untouched, when the file cannot be read or this is not the first section.
    bool LoadBoreholeList(const std::string& fileName, arcar& list);
    // Mouse over a column picture: the caption and thickness of the layer under the mouse.
    void BoreholeToolMouseMove(ImageTool* tool, QMouseEvent* event);
    void BoreholesChanged() override;
    // The project's borehole file, read when the section is built for the project it belongs to.
    void LoadProjectBoreholes();
    // After DrawSection and after a picture was drawn on a new rectangle.
    void RedrawBoreholes();
    void FreeBoreholeItems();
    // The records keep no references to this section's items once it is gone.
    void ForgetBoreholeItems();
    // Paints the picture of column record i (its tool has its rectangle).
    void PaintBoreholeColumn(const carotagedata& record, BoreholeItems& items);
    // Before a column picture is drawn: painted anew when the chart is laid out otherwise than
    // for the picture (a printed or saved picture of the chart), so that its frame, layers and
    // title are drawn at the size of the chart's other lines and texts, never stretched.
    void BoreholeToolBeforeDraw(ImageTool* tool);

    // ---- mouse editing (modelsection_edit.cpp) ----
    // Published before a station change and before a layer edit goes to the edit route.
    std::function<void(int station)> onChangeStation;
    std::function<void(int station, int field, EditMode mode, int layer, const arofdoubleM& values)>
        onChangeLayerParameter;
    // After every mouse move (the status bar shows statusText()).
    std::function<void(Qt::KeyboardModifiers, int x, int y)> onStatusMouseMove;
    // mouseZone for a chart pixel: 0 on the image where the plot shows it, 1 left of the plot, 3
    // above, 4 below, 2 right of it; a pixel fitting none keeps the zone it had, except that a
    // corner outside the plot is never on the image (3 above the plot, 4 below).
    void FindMouseZone(int x, int y);
    // The cell at section point (x, z): false off the image or off every column and above the
    // station's model; below the last boundary it is the last layer.
    bool HitCell(int& station, int& layer, double z, double x) const;
    // Depth index of the boundary under depth z (closer than 3 pixels), or -1. The surface is
    // never picked, nor anything of a station with one layer.
    int HitBoundary(int station, int layer, double z) const;
    // The split cursor over a boundary, the arrow elsewhere.
    void UpdateBoundaryCursor(int boundary);
    // The mouse protocol in chart pixels: hover and status, boundary drags, station picking,
    // the bottom strip left of the plot and boundary drawing. SectionMouseDown returns true
    // when it took the press (the chart's own zoom and pan then do not see it).
    void SectionMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    bool SectionMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void SectionMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DoChangeStation(int station);
    void DoChangeLayerParameter(int station, int field, arofdoubleM& values, int layer, EditMode mode);

    // ---- interpolation along the line (modelsection_interp.cpp) ----
    // Replaces the models of the stations strictly between the stations at places a < b along
    // the line by interpolation between the models of those two; each changed station is
    // recorded for undo first.
    void InterpolateModels(int a, int b);
    // The place of line station `station` along the line (0 the first), which the interpolation
    // dialog numbers the stations by.
    int placeAlongLine(int station) const;
    // "Model interpolation": the two stations from the interpolation dialog.
    void ModelInterpolation();
    // "Bad data interpolation": every station whose misfit exceeds the threshold asked for.
    void BadDataInterpolation();
    // The interpolation dialog's stations changed: the markers show them.
    void InterpDialogChange();

private:
    QRectF boreholeRect_;                 // the section's rectangle the items were drawn for
    QPointF pictureOffset_;               // where the picture lies in the whole section's picture
    int pictureTurns_ = 0;                // the axes' directions it was painted for (pictureTurns)
    // Which of the image rectangle's sides run backwards on the screen: 1 its width, 2 its height.
    int pictureTurns() const;
    mutable QImage wholePicture_;         // sectionPicture while the axes are zoomed or turned
    bool boreholeRedrawQueued_ = false;
public:

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // While the main window's boundary tool draws, presses on the image add boundary nodes (the
    // right button ends the boundary) and the mouse drags the working line.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DisplayState& display_;
    // The image rectangle on the chart, normalised (empty before the series has its points).
    QRectF imageRect() const;
    // Menu items by index (separators included), built once.
    std::vector<QAction*> menuItems_;
    // Parameter of each item from parameterItemsStart + 1 on.
    std::vector<int> parameterItems_;
    // The palette's key colours and stops when the texture was built.
    arofintM textureKeyColors_;
    arofdoubleM textureStops_;
    void buildPopupMenu();
};

}  // namespace quor
