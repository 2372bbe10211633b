/*
 * Builds the boundary tool's floating strip (a drag grip and five buttons) on the main window's
 * tool window 3, and keeps one owned chart series per line of the core's boundaryLines list, at
 * the same index. The mode flag boundaryMode gates every button but the mode toggle. "Add new
 * boundary" appends an empty line with its series, each press on the carrying section adds a node
 * to the last line, and a right press adds its node and then finishes the line through the same
 * toggle. A separate working series draws the line from the last node to the mouse. The charts
 * never own these series, so every series is detached from its chart before it is freed.
 */
#include "app/boundarytool.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/mainform.h"
#include "app/views/layout.h"
#include "core/files/bndfile.h"
#include "core/settings/settings.h"
#include "ui/chart/chartseries.h"
#include "ui/modal.h"

namespace quor {

namespace {

// The strip's client area.
constexpr int StripWidth = 32;
constexpr int StripHeight = 137;
// The strip's distance from the corner of the profile area.
constexpr int StripMargin = 4;
// The grip above the buttons by which the strip is dragged: a title bar as narrow as the strip
// has no room left beside the window manager's icon.
constexpr int GripHeight = 10;

// A dotted handle that moves the whole strip window by following the mouse between press and
// release.
class StripGrip : public QWidget {
public:
    explicit StripGrip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("StripGrip"));
        setFixedHeight(GripHeight);
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("Drag to move"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        // Dots 3 pixels apart inside a small margin: for a grip 28 wide and 10 high, x runs 4, 7 …
        // 22 and y runs 2, 5, 8, giving 7 columns of 3 dots.
        for (int x = 4; x < width() - 3; x += 3)
            for (int y = 2; y < height() - 1; y += 3) p.drawPoint(x, y);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // The strip follows the mouse itself: that works under every window manager.
        dragging_ = true;
        // Keeps the grab point fixed on the window: a press at global (500,300) on a window at
        // (480,290) gives offset (20,10), so the mouse at (600,350) moves the window to (580,340).
        offset_ = event->globalPosition().toPoint() - window()->pos();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moves only while the left button is still held.
        if (dragging_ && (event->buttons() & Qt::LeftButton)) window()->move(event->globalPosition().toPoint() - offset_);
    }
    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

private:
    bool dragging_ = false;
    QPoint offset_;
};

// One strip button: its object name, its tooltip and whether it stays down. Index i of Buttons is
// also the index into buttons_ and picks the click handler connected in buildStrip.
struct ButtonEntry {
    const char* name;
    const char* hint;
    bool checkable;
};
const ButtonEntry Buttons[5] = {
    {"abcToolbarButton6", "Enable/Disable adding boundaries mode", true},
    {"abcToolbarButton7", "Add new boundary.\nUse left mouse button to add boundary node.\nRight button to close boundary.", true},
    {"abcToolbarButton12", "Delete boundary", false},
    {"abcToolbarButton13", "Save boundaries to file", false},
    {"abcToolbarButton14", "Load boundaries from file", false},
};

// Small pictures of the five buttons: a boundary, a boundary with a new node, the boundaries
// crossed out, saved (arrow into the tray) and loaded (arrow out of it).
QIcon buttonIcon(int i) {
    // 20 by 20 to match the icon size set on the buttons.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shared four-node line drawn by icons 0 to 2.
    QPainterPath line;
    line.moveTo(2, 13);
    line.lineTo(7, 8);
    line.lineTo(12, 12);
    line.lineTo(18, 6);
    const QPen dark(QColor(30, 30, 30), 1.6);
    switch (i) {
        case 0:
            p.setPen(dark);
            p.drawPath(line);
            p.setBrush(Qt::black);
            for (QPointF node : {QPointF(2, 13), QPointF(7, 8), QPointF(12, 12), QPointF(18, 6)}) p.drawEllipse(node, 1.5, 1.5);
            break;
        case 1:
            p.setPen(dark);
            p.drawPath(line);
            p.setPen(QPen(QColor(0, 120, 0), 2));
            p.drawLine(QPointF(14, 13), QPointF(14, 19));
            p.drawLine(QPointF(11, 16), QPointF(17, 16));
            break;
        case 2:
            p.setPen(dark);
            p.drawPath(line);
            p.setPen(QPen(QColor(200, 0, 0), 2));
            p.drawLine(QPointF(4, 4), QPointF(16, 16));
            p.drawLine(QPointF(16, 4), QPointF(4, 16));
            break;
        default: {
            // Save and load share the tray and the arrow shaft and differ only in colour and in
            // which end carries the head.
            const bool save = i == 3;
            p.setPen(QPen(QColor(30, 30, 30), 1.4));
            p.drawPolyline(QPolygonF({QPointF(3, 13), QPointF(3, 18), QPointF(17, 18), QPointF(17, 13)}));
            p.setPen(QPen(save ? QColor(0, 70, 170) : QColor(0, 120, 0), 2));
            p.drawLine(QPointF(10, 2), QPointF(10, 14));
            // Save puts the head at the bottom (tip y 14, barbs back up to 9), pointing into the
            // tray; load puts it at the top (tip y 2, barbs down to 7), pointing out.
            const double tip = save ? 14 : 2, back = save ? 9 : 7;
            p.drawLine(QPointF(10, tip), QPointF(6, back));
            p.drawLine(QPointF(10, tip), QPointF(14, back));
            break;
        }
    }
    return QIcon(pm);
}

// Takes a series off the chart that shows it (the chart never owns the tool's series).
void takeOff(ChartSeries* s) {
    // A null series, or one not on any chart, is left alone.
    if (s && s->chart()) s->chart()->detachSeries(s);
}

void replotChart(Chart* chart) {
    // A queued replot merges several requests into one repaint; a null chart is skipped.
    if (chart) chart->replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace

// Parented to the main window, so it is deleted with it; Reset also creates the first working
// line.
BoundaryTool::BoundaryTool(TMainForm& form) : QObject(&form), form_(form) {
    setObjectName(QStringLiteral("BoundaryTool"));
    buildStrip();
    Reset();
}

BoundaryTool::~BoundaryTool() {
    // Clears the shared drawing hook only if it still points at this tool.
    if (boundaryDrawing() == this) boundaryDrawing() = nullptr;
    freeAll();
    takeOff(working_.get());
}

void BoundaryTool::buildStrip() {
    // Without tool window 3 there is no strip, and buttons_ stays all null.
    strip_ = form_.toolWindow(3);
    if (!strip_) return;
    strip_->setFixedSize(StripWidth, StripHeight + GripHeight);
    // Reuses the window's vertical layout if it already has one.
    auto* layout = qobject_cast<QVBoxLayout*>(strip_->layout());
    if (!layout) layout = new QVBoxLayout(strip_);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    layout->addWidget(new StripGrip(strip_));
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(strip_);
        b->setObjectName(QString::fromLatin1(Buttons[i].name));
        b->setToolTip(QString::fromLatin1(Buttons[i].hint));
        b->setIcon(buttonIcon(i));
        b->setIconSize(QSize(20, 20));
        b->setFixedSize(StripWidth - 4, 26);
        b->setCheckable(Buttons[i].checkable);
        b->setAutoRaise(false);  // the buttons start raised
        layout->addWidget(b);
        buttons_[static_cast<size_t>(i)] = b;
    }
    connect(buttons_[0], &QToolButton::clicked, this, [this] { abcToolbarButton6Click(); });
    connect(buttons_[1], &QToolButton::clicked, this, [this] { abcToolbarButton7Click(); });
    connect(buttons_[2], &QToolButton::clicked, this, [this] { abcToolbarButton12Click(); });
    connect(buttons_[3], &QToolButton::clicked, this, [this] { abcToolbarButton13Click(); });
    connect(buttons_[4], &QToolButton::clicked, this, [this] { abcToolbarButton14Click(); });
}

bool BoundaryTool::adding() const { return adding_; }

// Presses draw only while the mode is on and "Add new boundary" is down.
bool BoundaryTool::drawing() const { return boundaryMode && adding_; }

// ---- series ----

std::unique_ptr<ChartSeries> BoundaryTool::makeSeries(const BoundaryLine& line) const {
    // The default look is set first, so a line with an empty look text still gets a full look.
    auto s = std::make_unique<ChartSeries>(ChartSeriesType::Line);
    s->seriesLook() = DefaultBoundaryLook();
    if (!line.look.empty()) {
        try {
            SeriesLookFromText(s.get(), line.look);
        } catch (const std::exception&) {
            // Resets the whole look, dropping anything the failed parse had already applied.
            s->seriesLook() = DefaultBoundaryLook();  // a damaged look text: the default look
        }
    }
    s->setTitle(QStringLiteral("Boundary"));
    s->showInLegend = false;
    // Kept out of the automatic axis ranges, so boundaries never change the section's scale.
    s->excludeFromXAuto = true;
    s->excludeFromYAuto = true;
    s->setActive(boundaryMode);
    // A node is stored as a complex number: re is x, im is z.
    for (const complex& p : line.points) s->addXY(p.re, p.im);
    return s;
}

void BoundaryTool::freeAll() {
    // Remembers a chart that showed a series, so it is replotted once after all are taken off
    // rather than once per series.
    Chart* shown = nullptr;
    while (!series_.empty()) {
        ChartSeries* s = series_.back().get();
        if (s->chart()) shown = s->chart();
        takeOff(s);
        // The series is destroyed only after it has been detached.
        series_.pop_back();
    }
    replotChart(shown);
}

void BoundaryTool::attach(ChartSeries* s) {
    if (s && section_) section_->attachSeries(s);
}

void BoundaryTool::showPoints(size_t i) {
    // Checks both lists, since the series and the lines are kept only in step.
    if (i >= series_.size() || i >= boundaryLines.size()) return;
    ChartSeries* s = series_[i].get();
    // Rebuilt from all the line's points, so the series always matches the core's data.
    s->clear();
    for (const complex& p : boundaryLines[i].points) s->addXY(p.re, p.im);
    replotChart(s->chart());
}

void BoundaryTool::storeLooks() {
    // Stops at the shorter of the two lists.
    for (size_t i = 0; i < series_.size() && i < boundaryLines.size(); ++i)
        boundaryLines[i].look = SeriesLookToText(*series_[i]);
}

// ---- commands ----

void BoundaryTool::Setboundaries1Click() {
    if (!strip_) return;
    // The first time at the left edge of the profile area, below the menu bar and the toolbar;
    // afterwards where the user left it.
    if (!placed_) {
        const QWidget* area = form_.centralWidget() ? form_.centralWidget() : &form_;
        // The strip is its own top-level window, so the corner is mapped to screen coordinates: an
        // area at global (100,80) puts the strip at (104,84).
        strip_->move(area->mapToGlobal(QPoint(StripMargin, StripMargin)));
        placed_ = true;
    }
    ShowInFront(strip_);
}

void BoundaryTool::abcToolbarButton6Click() {
    // The button also toggles itself when clicked; its checked state is set from the flag so the
    // two cannot drift apart.
    boundaryMode = !boundaryMode;
    for (auto& s : series_) s->setActive(boundaryMode);
    buttons_[0]->setChecked(boundaryMode);
    if (working_) working_->setActive(boundaryMode);
    // Turning the mode off attaches nothing, and the series stay where they are, only inactive.
    ChangeBModelmode();
    replotChart(section_);
}

void BoundaryTool::abcToolbarButton7Click() {
    if (!boundaryMode) {
        // With the mode off the click is undone: the button is set back to the current adding
        // state.
        buttons_[1]->setChecked(adding_);
        return;
    }
    adding_ = !adding_;
    buttons_[1]->setChecked(adding_);
    if (adding_) {
        // A new line starts with no points and the default look text; its series is pushed at the
        // same index, which keeps series_ and boundaryLines parallel.
        boundaryLines.push_back({{}, DefaultBoundaryLookText()});
        series_.push_back(makeSeries(boundaryLines.back()));
        // Without a carrying section nothing is attached yet; the first press on a section
        // attaches it through ChangeBModelmode.
        attach(series_.back().get());
    } else if (working_) {
        // The boundary is finished: the working line from its last node goes.
        working_->clear();
        replotChart(working_->chart());
    }
}

void BoundaryTool::abcToolbarButton12Click() {
    if (!boundaryMode) return;
    // Series are detached and freed before the lines they show are dropped.
    freeAll();
    boundaryLines.clear();
}

void BoundaryTool::abcToolbarButton13Click() {
    if (!boundaryMode) return;
    const FileChoice choice =
        modal().saveFile(&form_, QStringLiteral("Save boundaries"), QString(), QStringLiteral("Boundaries (*.bnd)|*.bnd|All files|*"));
    if (!choice.accepted()) return;
    const std::string name = WithBndExtension(choice.fileName.toStdString());
    // Series looks are copied into the lines first, so changes made in the chart editors are
    // written too.
    storeLooks();
    // On failure the user gets a message and the boundaries stay as they are.
    if (!WriteBoundaryFile(name, boundaryLines))
        modal().message(&form_, QString::fromStdString(programName),
                        QStringLiteral("Could not write ") + QString::fromStdString(name));
}

void BoundaryTool::abcToolbarButton14Click() {
    if (!boundaryMode) return;
    const FileChoice choice =
        modal().openFile(&form_, QStringLiteral("Load boundaries"), QString(), QStringLiteral("Boundaries (*.bnd)|*.bnd|All files|*"));
    if (!choice.accepted()) return;
    // Read first: a file that cannot be read leaves the boundaries drawn.
    std::vector<BoundaryLine> read;
    if (!ReadBoundaryFile(choice.fileName.toStdString(), read)) {
        modal().message(&form_, QString::fromStdString(programName), QStringLiteral("Could not read ") + choice.fileName);
        return;
    }
    freeAll();
    // One new series per loaded line, in file order; they go on the carrying section only if the
    // mode is on and a section is known.
    boundaryLines = std::move(read);
    for (const BoundaryLine& line : boundaryLines) series_.push_back(makeSeries(line));
    ChangeBModelmode();
}

void BoundaryTool::ChangeBModelmode() {
    // With the mode off or no carrying section yet, nothing is attached.
    if (!boundaryMode || !section_) return;
    for (auto& s : series_) attach(s.get());
    attach(working_.get());
    replotChart(section_);
}

void BoundaryTool::Reset() {
    freeAll();
    boundaryLines.clear();
    takeOff(working_.get());
    // The next press while drawing picks the carrying section afresh.
    section_ = nullptr;
    // The old working line was taken off its chart first; this assignment frees it.
    working_ = std::make_unique<ChartSeries>(ChartSeriesType::Line);
    SeriesLook& look = working_->seriesLook();
    // The working line is black and shows no point markers.
    look.pointer.visible = false;
    look.seriesColor = ChartColorBlack;
    look.linePen.color = ChartColorBlack;
    working_->setTitle(QStringLiteral("Boundary working line"));
    working_->showInLegend = false;
    working_->excludeFromXAuto = true;
    working_->excludeFromYAuto = true;
    working_->setActive(boundaryMode);
}

// ---- presses on a model section ----

void BoundaryTool::sectionPress(Chart* section, double x, double z, bool rightButton) {
    // Presses are ignored unless the mode is on and a boundary is being added.
    if (!drawing() || !section) return;
    if (section != section_) {
        // This section now carries the boundaries (they leave the one that had them).
        section_ = section;
        ChangeBModelmode();
    }
    // If all boundaries were deleted while adding, presses add nothing until a new boundary is
    // started.
    if (boundaryLines.empty()) return;
    if (series_.size() != boundaryLines.size()) return;  // never: every line has its series
    // Nodes always go to the last line, which is the one being drawn.
    boundaryLines.back().points.push_back({x, z});
    showPoints(boundaryLines.size() - 1);
    // Three left presses and then a right press give a line of four nodes; the toggle then ends
    // adding and clears the working line.
    if (rightButton) abcToolbarButton7Click();
}

void BoundaryTool::sectionMove(Chart* section, double x, double z) {
    // Follows the mouse only on the section that carries the boundaries.
    if (!drawing() || !section || section != section_ || !working_) return;
    if (boundaryLines.empty() || boundaryLines.back().points.empty()) return;
    // Two points: the last node of the line being drawn and the mouse position.
    const complex last = boundaryLines.back().points.back();
    working_->clear();
    working_->addXY(last.re, last.im);
    working_->addXY(x, z);
    replotChart(section);
}

// ---- installation ----

BoundaryTool* InstallBoundaryTool(TMainForm& form) {
    auto* tool = new BoundaryTool(form);
    // The shared drawing hook, the "Set boundaries" command and the layout reset callback all
    // point at this one tool.
    boundaryDrawing() = tool;
    form.connectCommand(QStringLiteral("Setboundaries1"), [tool] { tool->Setboundaries1Click(); });
    boundaryToolReset() = [tool] { tool->Reset(); };
    // Once the tool is destroyed, a layout rebuild no longer calls its Reset.
    QObject::connect(tool, &QObject::destroyed, [] { boundaryToolReset() = nullptr; });
    return tool;
}

// Found by the object name set in the constructor; null if the tool was never installed.
BoundaryTool* boundaryToolOf(const TMainForm& form) { return form.findChild<BoundaryTool*>(QStringLiteral("BoundaryTool")); }

}  // namespace quor
