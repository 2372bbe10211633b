// The pseudo-section's popup menu: plot settings, print preview, scale, smooth image, labels,
// colour bar, the point table and the picture, and the choice of the data kind and curve shown.
#include <QAction>
#include <QBuffer>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "ui/offeredname.h"
#include "ui/viewkit/viewlinks.h"
#include "ui/chart/chartglobals.h"
#include "ui/chart/charttools.h"
#include "ui/chart/printpreview.h"
#include "ui/modal.h"
#include "ui/viewkit/displaystate.h"
#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "core/settings/messages.h"
#include "ui/palette/gradpalette.h"
#include "views/section/imagetoolmap.h"
#include "views/section/pseudosection.h"
#include "ui/viewkit/stationglobals.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

// Every menu caption and dialog text below is a message number passed through here to become a
// QString.
QString msg(int k) { return QString::fromStdString(MessageText(k)); }

// Items before the data-kind items.
enum MenuItem {
    // Each value is the index of a fixed action in popupMenu's action list, so the caption order
    // in buildPopupMenu must match it. PopupMenuClick switches on these same indices.
    ItemSetup = 0,
    ItemPrintPreview = 1,
    ItemLogScale = 2,
    ItemSmoothImage = 3,
    ItemLabels = 4,
    ItemColorBar = 5,
    ItemSaveXyz = 6,
    ItemSavePicture = 7,
};

}  // namespace

// A function-local static shared by every pseudo-section. It starts empty, and whoever installs it
// decides how a view is refilled for a kind, curve and axis.
std::function<void(int, int, int)>& TPseudoSection::sectionRefill() {
    static std::function<void(int, int, int)> refill;
    return refill;
}

// While no refill function is installed this does nothing, so kind and curve choices then only
// change the stored fields.
void TPseudoSection::refill(int kind, int sub, int axis) {
    if (sectionRefill()) sectionRefill()(kind, sub, axis);
}

// Adds the eight fixed items in MenuItem order, then one checkable item per data kind enabled in
// the display state, then a curve item if any enabled kind has curve mode 2. Separators are
// actions too, so positions are read from actions().size(). With both kinds enabled and one in
// mode 2: separator 8, kind items 9 and 10, separator 11, setActiveItem 12.
void TPseudoSection::buildPopupMenu() {
    popupMenu = new QMenu(this);
    // Message numbers of the eight fixed captions, in MenuItem order.
    const int captions[] = {3, 4, 0, 27, 1, 2, 29, 6};
    for (int k : captions) popupMenu->addAction(msg(k));
    // Only indices 2 to 5 (log scale, smooth image, labels, colour bar) are toggles.
    for (int i = ItemLogScale; i <= ItemColorBar; ++i) popupMenu->actions()[i]->setCheckable(true);
    popupMenu->addSeparator();
    firstKindItem = static_cast<int>(popupMenu->actions().size());
    kindItemKinds.clear();
    bool multiCurve = false;
    for (int k = 0; k < 2; ++k) {
        if (!display_.pseudoSectionKindMenu[static_cast<size_t>(k)]) continue;
        QAction* a = popupMenu->addAction(msg(105 + k) + msg(16));
        a->setCheckable(true);
        // Maps each kind item back to its kind with no gap for a disabled kind. For example, only
        // kind 1 enabled gives one item at index 9 that maps to 1.
        kindItemKinds.push_back(k);
        if (display_.dataKindCurveMode[static_cast<size_t>(k)] == 2) multiCurve = true;
    }
    setActiveItem = -1;
    // With no curve item, setActiveItem stays -1, which no click index matches.
    if (multiCurve) {
        popupMenu->addSeparator();
        setActiveItem = static_cast<int>(popupMenu->actions().size());
        popupMenu->addAction(msg(32) + QString::fromStdString(display_.subIndexName));
    }
}

// The check marks are set from the current state before each popup. With mouseZone 0 a double
// click shows nothing.
void TPseudoSection::SectionDblClick() {
    if (mouseZone == 0) return;
    const QList<QAction*> items = popupMenu->actions();
    items[ItemLogScale]->setChecked(logScale);
    items[ItemSmoothImage]->setChecked(data.imageMode);
    items[ItemLabels]->setChecked(drawPoints);
    items[ItemColorBar]->setChecked(colorBarVisible);
    // With dataKind -1 the kind items keep their previous marks and visibility.
    if (dataKind != -1) {
        for (size_t i = 0; i < kindItemKinds.size(); ++i)
            items[firstKindItem + static_cast<int>(i)]->setChecked(kindItemKinds[i] == dataKind);
        // Everything after the kind items (the separator and the curve item) is shown only while
        // the current kind uses curve mode 2.
        const bool multi = (dataKind == 0 || dataKind == 1) && display_.dataKindCurveMode[static_cast<size_t>(dataKind)] == 2;
        for (int i = firstKindItem + static_cast<int>(kindItemKinds.size()); i < items.size(); ++i)
            items[i]->setVisible(multi);
    }
    cancelMouse = true;  // no zoom or panning from this click
    QAction* chosen = modal().popup(popupMenu, QCursor::pos());
    if (chosen == nullptr) return;
    // The chosen action's position in the menu is the index PopupMenuClick switches on.
    const int index = static_cast<int>(popupMenu->actions().indexOf(chosen));
    if (index >= 0) PopupMenuClick(index);
}

void TPseudoSection::setupFromMenu() {
    // Runs the installed setup dialog on this view, if one is installed.
    if (chartSetupDialog()) chartSetupDialog()(*this);
    if (dataKind != -1) return;  // for project data the dialog's own "Apply" refills
    // After the dialog limits that are not usable become the points' own.
    ApplyOwnLimits(true);
}

// Uses the user's limits when they are usable: enabled by useUserLimits, not NoValueMarker, below
// userMax, and positive under a log scale. Otherwise it uses pctLow/pctHigh, which
// takeAutomaticAsUser also copies into the user limits. Equal limits are widened a hundredfold
// each way, e.g. 5..5 becomes 0.05..500.
void TPseudoSection::ApplyOwnLimits(bool takeAutomaticAsUser) {
    syncToData();
    PseudoSectionData& d = data;
    if ((d.userMin > 0 || !logScale) && d.userMin < userMax && d.userMin != NoValueMarker && d.useUserLimits) {
        d.dataMax = userMax;
        d.dataMin = d.userMin;
    } else {
        d.dataMax = d.pctHigh;
        d.dataMin = d.pctLow;
        if (takeAutomaticAsUser) {
            userMax = d.pctHigh;
            d.userMin = d.pctLow;
        }
    }
    if (d.dataMin == d.dataMax) {
        d.dataMin /= 100;
        d.dataMax *= 100;
    }
    UpdateLevels();
    DrawSection();
}

void TPseudoSection::saveXyzFromMenu() {
    const QString filter = QStringLiteral("Data XYZ files [*.dat]|*.dat");
    const FileChoice choice = modal().saveFile(this, msg(29), QString(), filter, 1, OfferedSaveName(filter));
    if (!choice.accepted()) return;
    const QString name = WithFilterExtension(choice.fileName, filter, choice.filterIndex);
    // Only kinds 0 and 1 with their default axis-scale flag set are written linear. Kind -1 always
    // passes false.
    const bool linear = (dataKind == 0 || dataKind == 1) && display_.dataAxisScaleDefault[static_cast<size_t>(dataKind)];
    syncToData();
    std::string written, error;
    if (!data.SaveXYZFile(name.toStdString(), linear, written, error))
        modal().message(this, msg(29), QString::fromStdString(error));
}

// Renders into memory first and writes the file only after drawing succeeded, so a failed draw
// writes nothing. The inner block destroys the painter and generator before buffer.data() is read.
bool TPseudoSection::SavePicture(const QString& fileName, QString& error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size());
        svg.setResolution(logicalDpiX());  // the picture's physical size is the view's on screen
        // A view box equal to the size makes one SVG unit one pixel of the view.
        svg.setViewBox(QRect(QPoint(0, 0), size()));
        svg.setTitle(QFileInfo(fileName).completeBaseName());
        prepare();
        QCPPainter painter(&svg);
        if (!painter.isActive()) {
            error = QStringLiteral("Cannot draw the picture");
            return false;
        }
        // Each setMode call switches on one more mode, so both are active.
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        toPainter(&painter, width(), height());
        painter.end();
    }
    if (!SaveBytesAtomically(fileName, buffer.data())) {
        error = QStringLiteral("Cannot write ") + fileName;
        return false;
    }
    return true;
}

void TPseudoSection::savePictureFromMenu() {
    const QString filter = QStringLiteral("SVG pictures [*.svg]|*.svg");
    const FileChoice choice = modal().saveFile(this, msg(6), QString(), filter, 1, OfferedSaveName(filter));
    if (!choice.accepted()) return;
    // The name ends in .svg whatever extension was typed.
    const QString name = QString::fromStdString(ChangeFileExt(choice.fileName.toStdString(), ".svg"));
    QString error;
    if (!SavePicture(name, error)) modal().message(this, msg(6), error);
}

// Asks for a 1-based curve number until a whole number in 1..count is entered or the dialog is
// cancelled. newSub gets it 0-based, and it is remembered in the list for the current axisMode.
// Entering 2.6 with count 3 rounds to 3, giving newSub 2. With at most one spacing there is no
// choice to make.
void TPseudoSection::chooseSubIndex(int& newSub) {
    const int count = static_cast<int>(project.profile.secondSpacings.size());
    if (count <= 1) return;
    const QString caption = msg(24) + QString::fromStdString(display_.subIndexName) + msg(25);
    const QString prompt = msg(26) + QString::number(count);
    // The curve of the last choice, within the curves of this line. Cancel keeps the curve shown.
    const QString def = QString::number(std::clamp(subIndexList0 + 1, 1, count));
    for (;;) {
        QString answer = def;
        if (!modal().inputQuery(this, caption, prompt, answer)) return;
        const double v = TextToFloatChecked(answer.toStdString(), true, 0, 0);
        // Non-numeric or infinite input asks again with the default restored.
        if (IsMissing(v) || !std::isfinite(v)) continue;
        const double n = std::nearbyint(v);
        if (n >= 1 && n <= count) {
            newSub = static_cast<int>(n) - 1;
            if (axisMode == 0) subIndexList0 = newSub;
            else subIndexList1 = newSub;
            return;
        }
    }
}

// Fixed items act immediately. A kind or curve item only sets newKind or newSub, and any change
// then clears the user limits and refills. newAxis is not changed here.
void TPseudoSection::PopupMenuClick(int index) {
    int newKind = dataKind, newSub = subIndex, newAxis = axisMode;
    switch (index) {
        case ItemSetup: setupFromMenu(); break;
        case ItemPrintPreview: ShowChartPrintPreview(this, this); break;
        case ItemLogScale: {
            syncToData();
            logScale = !logScale;
            // Log scale is refused while the minimum, user minimum or low percentile is zero or
            // below, so switching it on can leave it off.
            if (data.dataMin <= 0 || data.userMin <= 0 || data.pctLow <= 0) logScale = false;
            // Data of kind -1 only recomputes levels and redraws; project data is refilled through
            // the installed function.
            if (dataKind == -1) {
                UpdateLevels();
                DrawSection();
            } else {
                refill(dataKind, subIndex, axisMode);
                ApplyJoinedLevelScale();
            }
            break;
        }
        case ItemSmoothImage:
            data.imageMode = !data.imageMode;
            // The smooth image is resized only when switched on with more than two points;
            // DrawSection runs either way.
            if (data.imageMode && pointCount > 2) {
                prepare();
                smoothImage.ResizeGL(ImageToolPixelSize(*imageTool));
            }
            DrawSection();
            break;
        case ItemLabels:
            drawPoints = !drawPoints;
            pointSeries->setActive(drawPoints);
            replot(rpQueuedReplot);
            break;
        case ItemColorBar:
            colorBarVisible = !colorBarVisible;
            RefreshImage();
            replot(rpQueuedReplot);
            break;
        case ItemSaveXyz: saveXyzFromMenu(); break;
        case ItemSavePicture: savePictureFromMenu(); break;
        default:
            if (index >= firstKindItem && index < firstKindItem + static_cast<int>(kindItemKinds.size()))
                newKind = kindItemKinds[static_cast<size_t>(index - firstKindItem)];
            else if (index == setActiveItem)
                chooseSubIndex(newSub);
            break;
    }
    // The layout remembers the kind of this view's slot.
    for (int i = 0; i < 2; ++i) {
        // The stored kind for slot i changes only when that slot of the layout is this very view,
        // and it is written even when the kind is unchanged.
        const int slot = KindSlot(display_.pseudoSectionKinds, i);
        if (slot >= 0 && viewLinks().pseudoSection(slot) == this)
            display_.pseudoSectionKinds[static_cast<size_t>(i)] = newKind;
    }
    if (newKind != dataKind || newSub != subIndex || newAxis != axisMode) {
        // NoValueMarker fails ApplyOwnLimits' usability test, so the new data takes its own
        // limits.
        userMax = NoValueMarker;
        data.userMin = NoValueMarker;
        dataKind = newKind;
        subIndex = newSub;
        axisMode = newAxis;
        refill(newKind, newSub, newAxis);
        ApplyJoinedLevelScale();
    }
}

}  // namespace quor
