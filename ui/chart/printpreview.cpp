/*
 * Lays out chart panels on a preview of a page and prints them to a printer, a PDF file or a
 * bitmap. TTeePreviewPanel keeps a list of PrintPanel pointers, each paired with its QObject so
 * that a destroyed panel is dropped. Each paint recomputes paper_ from the widget size and the
 * page shape, then draws the panels from the back of the list to the front and stores each place
 * in previewRect; the mouse handlers hit-test against those stored rectangles. Dragging the first
 * panel's edges, corners or body rewrites its percent margins and emits marginsChanged.
 * TChartPreview is the dialog around the preview; its filling_ flag keeps control updates made by
 * the code from being written back into the panel.
 */
#include "ui/chart/printpreview.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "ui/modal.h"
#include "core/looks/fonttext.h"
#include "core/project/project.h"
#include "core/settings/inifile.h"
#include "ui/savebytes.h"

namespace quor {

namespace {

// std::nearbyint rounds to the nearest integer; under the default rounding mode an exact half goes
// to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) { return int(std::nearbyint(v)); }

// A printed panel gets at most this many device pixels per pixel of its layout (an A4 page at
// 600 dpi needs about 4 for a panel of the screen's size).
constexpr qreal MaxPrintPixelRatio = 6;

// Right and bottom of a rectangle as exclusive edges.
int rightOf(const QRect& r) { return r.left() + r.width(); }
int bottomOf(const QRect& r) { return r.top() + r.height(); }
QRect fromEdges(int l, int t, int r, int b) { return QRect(QPoint(l, t), QSize(r - l, b - t)); }

// The grab distance for edges and corners: a point up to 4 pixels on either side of an edge still
// counts as on it.
bool near4(int a, int b) { return std::abs(a - b) <= 4; }

}  // namespace

// Zones: 1 left, 2 top, 3 right, 4 bottom, 5 inside (move), 6 top-left, 7 top-right, 8
// bottom-left, 9 bottom-right, 0 none. Corners are tested first so they win over edges. Edge bands
// accept the exclusive right/bottom edge itself, while the move zone stops one pixel short of it.
// Example: place (10,10) 100x50 gives r=110 and b=60; point (12,58) is near l and near b, so the
// zone is 8.
int PreviewZone(const QRect& place, const QPoint& p, bool allowMove, bool allowResize) {
    const int l = place.left(), t = place.top(), r = rightOf(place), b = bottomOf(place);
    const int x = p.x(), y = p.y();
    if (allowResize) {
        if (near4(x, l) && near4(y, t)) return 6;
        if (near4(x, l) && near4(y, b)) return 8;
        if (near4(x, r) && near4(y, t)) return 7;
        if (near4(x, r) && near4(y, b)) return 9;
        const bool inY = y >= t && y <= b, inX = x >= l && x <= r;
        if (near4(x, l) && inY) return 1;
        if (near4(x, r) && inY) return 3;
        if (near4(y, t) && inX) return 2;
        if (near4(y, b) && inX) return 4;
    }
    if (allowMove && x >= l && x < r && y >= t && y < b)
        return 5;
    return 0;
}

// Opposite edges share a split cursor. The top-left/bottom-right corners share one diagonal and
// the other two corners share the other.
Qt::CursorShape PreviewZoneCursor(int zone) {
    switch (zone) {
    case 1:
    case 3: return Qt::SplitHCursor;
    case 2:
    case 4: return Qt::SplitVCursor;
    case 5: return Qt::OpenHandCursor;
    case 6:
    case 9: return Qt::SizeFDiagCursor;
    case 7:
    case 8: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// Each margin is a percent of the paper's width or height, measured inward from its own edge.
// Example: paper 400x300 at the origin with 15% margins gives left 60, right 340, top 45 and
// bottom 255, i.e. QRect(60,45,280x210). Margins adding up to 100% or more give an empty or
// negative size, which callers test with width()/height() <= 0.
QRect PanelPlace(const QRect& paper, const PrintMargins& m) {
    const int W = paper.width(), H = paper.height();
    const int l = paper.left() + MulDiv(m.left, W, 100);
    const int r = rightOf(paper) - MulDiv(m.right, W, 100);
    const int t = paper.top() + MulDiv(m.top, H, 100);
    const int b = bottomOf(paper) - MulDiv(m.bottom, H, 100);
    return fromEdges(l, t, r, b);
}

// Fits the page shape into the client area, leaving 2% of the limiting side free and starting 1%
// in, and centres it along the other side. Example: client 600x400 with page 210x297 (taller than
// the client) gives h=392, top=4, w=round(392*210/297)=277, x=(600-277)/2=161.
QRect PaperRect(const QSize& client, const QSizeF& page) {
    const double cw = client.width(), ch = client.height();
    if (cw <= 0 || ch <= 0 || page.width() <= 0 || page.height() <= 0)
        return QRect();
    // The page is relatively taller than the client, so the client's height limits the paper.
    if (page.height() / page.width() > ch / cw) {
        const int h = int(ch) - roundEven(ch / 50.0);
        const int top = roundEven(ch / 100.0);
        const int w = roundEven(h * page.width() / page.height());
        return QRect((int(cw) - w) / 2, top, w, h);
    }
    const int w = int(cw) - roundEven(cw / 50.0);
    const int left = roundEven(cw / 100.0);
    const int h = roundEven(w * page.height() / page.width());
    return QRect(left, (int(ch) - h) / 2, w, h);
}

namespace {

// The PNG form of a bitmap: its pixels at 16 bits per channel, as the picture saving has made it.
bool pngBytes(const QImage& bmp, QByteArray& bytes) {
    // Converting to RGBX64 first makes the PNG writer store 16 bits per channel. The bytes are
    // cleared so that a failed write leaves nothing behind.
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    return writer.write(bmp.convertToFormat(QImage::Format_RGBX64));
}

}  // namespace

// Replaces a BMP file's contents with PNG bytes under the same file name; the name itself is not
// changed.
bool ConvertBmpFileToPng(const QString& fileName, QString* error) {
    QImage bmp;
    if (!bmp.load(fileName, "BMP")) {
        if (error) *error = QStringLiteral("Cannot read bitmap ") + fileName;
        return false;
    }
    QByteArray bytes;
    if (!pngBytes(bmp, bytes) || !SaveBytesAtomically(fileName, bytes)) {
        if (error) *error = QStringLiteral("Cannot write file ") + fileName;
        return false;
    }
    return true;
}

QImage PrintPanel::renderPanelImage(const QSize& size, qreal ratio) {
    // A ratio below 1 is raised to 1, so the image never has fewer device pixels than the layout
    // size. Example: size 640x480 with ratio 2.5 gives a 1600x1200 image.
    ratio = std::max<qreal>(1, ratio);
    QImage img(QSize(std::max(1, qRound(size.width() * ratio)), std::max(1, qRound(size.height() * ratio))),
               QImage::Format_RGB32);
    // With the device pixel ratio set, the painter works in layout pixels. renderPanel therefore
    // gets a rectangle of the layout size, and the extra device pixels only add sharpness.
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::white);
    QPainter ip(&img);
    renderPanel(ip, QRect(QPoint(0, 0), size));
    return img;
}

void PicturePanel::renderPanel(QPainter& painter, const QRect& target) {
    if (!picture.isNull())
        painter.drawImage(target, picture);
}

// ---------------------------------------------------------------------------------------------

TTeePreviewPanel::TTeePreviewPanel(QWidget* parent) : QWidget(parent) {
    // Mouse tracking lets moves without a button set the zone cursor. When no printer is
    // installed, no QPrinter is made and the printer-dependent methods fall back to defaults.
    setObjectName(QStringLiteral("TeePreviewPanel1"));
    resize(432, 312);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The default printer is preferred; the first available printer is used only when there is no
    // default.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        printer_ = new QPrinter(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                                       : QPrinterInfo::defaultPrinter());
}

TTeePreviewPanel::~TTeePreviewPanel() {
    clearPanels();
    delete printer_;
}

void TTeePreviewPanel::setPrinterName(const QString& name) {
    if (!printer_)
        return;
    printer_->setPrinterName(name);
    update();
}

QSizeF TTeePreviewPanel::pageSize() const {
    // The orientation is pushed into the printer even in this const method (through the pointer),
    // so the printer's layout matches the preview before its size is read. Only the proportions of
    // the result matter to PaperRect.
    if (printer_ && printer_->isValid()) {
        if (Orientation == 1)
            printer_->setPageOrientation(QPageLayout::Portrait);
        else if (Orientation == 2)
            printer_->setPageOrientation(QPageLayout::Landscape);
        QSizeF s = printer_->pageLayout().fullRectPoints().size();
        if (s.width() > 0 && s.height() > 0)
            return s;
    }
    // Without a printer a page asked for in an orientation is an A4 sheet in it.
    if (Orientation == 1)
        return QSizeF(210, 297);
    if (Orientation == 2)
        return QSizeF(297, 210);
    // With no printer and no chosen orientation, the paper takes the screen's proportions. A
    // missing or empty screen falls back to 1024x768.
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize s = screen ? screen->size() : QSize(1024, 768);
    if (s.isEmpty())
        s = QSize(1024, 768);
    return QSizeF(s);
}

void TTeePreviewPanel::watch(PrintPanel* panel) {
    // objects_ pairs each panel with its QObject, so a destroyed object can be matched to its
    // panel by address alone. A panel already in objects_ is not added again.
    QObject* o = panel->panelObject();
    for (const auto& po : objects_)
        if (po.first == panel)
            return;
    objects_.emplace_back(panel, o);
    if (o)
        connect(o, &QObject::destroyed, this, &TTeePreviewPanel::forget, Qt::UniqueConnection);
}

void TTeePreviewPanel::forget(QObject* obj) {
    // Called from the panel's QObject destructor: compare identities only, never touch it.
    for (auto it = objects_.begin(); it != objects_.end();) {
        // Every panel whose object is obj is removed from both lists. One destroyed object can
        // therefore drop several panels.
        if (it->second == obj) {
            panels_.erase(std::remove(panels_.begin(), panels_.end(), it->first), panels_.end());
            it = objects_.erase(it);
        } else {
            ++it;
        }
    }
    update();
}

void TTeePreviewPanel::appendPanel(PrintPanel* panel) {
    if (!panel || std::find(panels_.begin(), panels_.end(), panel) != panels_.end())
        return;
    panels_.push_back(panel);
    watch(panel);
    update();
}

void TTeePreviewPanel::clearPanels() {
    // The destroyed connections are undone before the lists are cleared, so objects destroyed
    // later no longer call forget. The destructor relies on this too.
    for (const auto& po : objects_)
        if (po.second)
            disconnect(po.second, &QObject::destroyed, this, &TTeePreviewPanel::forget);
    objects_.clear();
    panels_.clear();
    update();
}

void TTeePreviewPanel::SetPanel(PrintPanel* panel) {
    // A null panel, the panel already in place, or a panel whose object is the preview itself is
    // refused.
    if (!panel || panel == Panel() || panel->panelObject() == this)
        return;
    if (!panels_.empty()) {
        // The old first panel leaves both lists and its destroyed connection is undone. The new
        // panel is then appended, unless it is already listed.
        PrintPanel* old = panels_.front();
        panels_.erase(panels_.begin());
        for (auto it = objects_.begin(); it != objects_.end(); ++it)
            if (it->first == old) {
                if (it->second)
                    disconnect(it->second, &QObject::destroyed, this, &TTeePreviewPanel::forget);
                objects_.erase(it);
                break;
            }
    }
    if (std::find(panels_.begin(), panels_.end(), panel) == panels_.end()) {
        panels_.push_back(panel);
        watch(panel);
    }
    update();
}

void TTeePreviewPanel::SavePanels(IniFile& ini, const QString& name) const {
    IniFile::Batch batch(ini);
    for (PrintPanel* p : panels_) {
        // Each panel has its own section: the given name followed by the panelId, e.g. "Page3" for
        // name "Page" and id 3. Two panels with the same id therefore share a section.
        const std::string section = (name + QString::number(p->panelId)).toStdString();
        ini.writeInteger(section, "left", p->printMargins.left);
        ini.writeInteger(section, "right", p->printMargins.right);
        ini.writeInteger(section, "top", p->printMargins.top);
        ini.writeInteger(section, "bottom", p->printMargins.bottom);
        ini.writeString(section, "filename", p->pictureFile.toStdString());
    }
}

void TTeePreviewPanel::LoadPanels(IniFile& ini, const QString& name) {
    for (PrintPanel* p : panels_) {
        const std::string section = (name + QString::number(p->panelId)).toStdString();
        PrintMargins m = p->printMargins;
        // Whole percent of the paper.
        m.left = ini.readInteger(section, "left", m.left, 0, 100);
        m.right = ini.readInteger(section, "right", m.right, 0, 100);
        m.top = ini.readInteger(section, "top", m.top, 0, 100);
        m.bottom = ini.readInteger(section, "bottom", m.bottom, 0, 100);
        p->printMargins = m;
        // An empty or missing filename clears pictureFile but leaves the panel's current picture
        // untouched. A file that exists but does not load as a BMP keeps the old picture and shows
        // a message.
        p->pictureFile = QString::fromStdString(ini.readString(section, "filename", std::string()));
        if (!p->pictureFile.isEmpty() && QFileInfo(p->pictureFile).isFile()) {
            QImage img;
            if (img.load(p->pictureFile, "BMP"))
                p->picture = img;
            else
                modal().message(this, QStringLiteral("Error"),
                                QStringLiteral("Bitmap image is not valid: ") + p->pictureFile);
        }
    }
    update();
}

// For a proportional panel, the place inside the margins shrinks to the panel's own aspect and is
// centred. Example: place 280x210 and own size 400x200 give fit 280x140, placed 35 pixels below
// the place's top.
QRect ProportionalPlace(const QRect& paper, const PrintPanel& panel) {
    const QRect place = PanelPlace(paper, panel.printMargins);
    if (!panel.printProportional || place.width() <= 0 || place.height() <= 0)
        return place;
    const QSize own = panel.panelSize();
    if (own.width() <= 0 || own.height() <= 0)
        return place;
    const QSize fit = own.scaled(place.size(), Qt::KeepAspectRatio);
    return QRect(place.left() + (place.width() - fit.width()) / 2, place.top() + (place.height() - fit.height()) / 2,
                 fit.width(), fit.height());
}

// The size at which a panel is laid out before its image is drawn into place. A panel without a
// size of its own counts as 640x480.
QSize PanelLayoutSize(const PrintPanel& panel, const QSize& place) {
    if (place.width() <= 0 || place.height() <= 0)
        return QSize();
    QSize own = panel.panelSize();
    if (own.width() <= 0 || own.height() <= 0)
        own = QSize(640, 480);
    // A proportional panel is laid out at its own size; one stretched by its margins at its
    // place's shape with its own area, so that the text keeps about its share of the panel.
    if (panel.printProportional)
        return own;
    // A stretched panel keeps its own area at the place's shape. Example: own 640x480 (area
    // 307200) and place 300x100 (ratio 3) give h=sqrt(102400)=320 and a layout of 960x320.
    const double placeRatio = double(place.width()) / place.height();
    const double area = double(own.width()) * own.height();
    const double h = std::sqrt(area / placeRatio);
    return QSize(std::max(1, roundEven(h * placeRatio)), std::max(1, roundEven(h)));
}

QRect TTeePreviewPanel::placeOf(PrintPanel* panel) const {
    // Without a panel, the place is the one given by the default 15% margins.
    if (!panel)
        return PanelPlace(paper_, PrintMargins{});
    return ProportionalPlace(paper_, *panel);
}

void TTeePreviewPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintPage(p);
}

void TTeePreviewPanel::paintPage(QPainter& p) {
    // paper_ is recomputed on every paint; the mouse handlers use the value from the last paint.
    p.fillRect(rect(), palette().color(QPalette::Mid));
    paper_ = PaperRect(size(), pageSize());
    if (paper_.isEmpty())
        return;
    p.fillRect(paper_.translated(PaperShadowSize, PaperShadowSize), PaperShadowColor);
    p.fillRect(paper_, PaperColor);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(paper_.adjusted(0, 0, -1, -1));

    // The margin lines follow the first panel's place as it is drawn, including the proportional
    // fit.
    const QRect frame = placeOf(Panel());
    // Panels are drawn from the back of the list to the front, so the first panel is painted last
    // and lies on top.
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
        PrintPanel* panel = *it;
        const QRect place = placeOf(panel);
        // The place is stored even when it is empty, so a panel without room cannot be hit by the
        // mouse.
        panel->previewRect = place;
        if (place.width() <= 0 || place.height() <= 0)
            continue;
        p.save();
        p.setClipRect(place);
        if (panel->usePicture) {
            // An owner picture (kinds 1 and 2) is drawn at its own size from the place's top-left
            // and clipped to the place. The owner callback runs before the draw, so it can refresh
            // the picture for the current place.
            if (panel->placeKind <= 2) {
                if (panel->onDrawPicture)
                    panel->onDrawPicture(panel);
                if (!panel->picture.isNull())
                    p.drawImage(place.topLeft(), panel->picture);
            } else {
                // Kind 3 shows a framed "pic" placeholder. A loaded picture is stretched over the
                // whole place and covers the placeholder.
                p.setPen(QPen(QColor(0, 0, 0), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(place.adjusted(0, 0, -1, -1));
                p.drawText(place, Qt::AlignCenter, QStringLiteral("pic"));
                if (!panel->picture.isNull())
                    p.drawImage(place, panel->picture);
            }
        } else if (ShowImage) {
            // Bitmap drawing renders the panel at its own size and lets the painter scale it into
            // the place, smoothing only when SmoothBitmap is set.
            if (AsBitmap) {
                QSize own = panel->panelSize();
                if (own.isEmpty())
                    own = place.size();
                QImage img(own, QImage::Format_RGB32);
                img.fill(Qt::white);
                {
                    QPainter ip(&img);
                    panel->renderPanel(ip, img.rect());
                }
                p.setRenderHint(QPainter::SmoothPixmapTransform, SmoothBitmap);
                p.drawImage(place, img);
            } else {
                // Laid out as it is printed (a proportional panel at its own size), drawn with the
                // place's pixels.
                const QSize layout = PanelLayoutSize(*panel, place.size());
                // The ratio is how many place pixels fall on one layout pixel, but it is at least
                // 1. Layouts larger than their place are therefore rendered at layout size and
                // scaled down by the scaled() call below.
                const qreal ratio =
                    std::min(qreal(place.width()) / layout.width(), qreal(place.height()) / layout.height());
                QImage img = panel->renderPanelImage(layout, std::max<qreal>(1, ratio));
                if (img.size() != place.size())
                    img = img.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                // With a ratio of 1, drawImage at the top-left maps each image pixel to one widget
                // pixel, and the image already has exactly the place's size.
                img.setDevicePixelRatio(1);
                p.drawImage(place.topLeft(), img);
            }
        }
        p.restore();
    }

    if (marginsVisible && Panel()) {
        p.save();
        p.setClipRect(paper_);
        QPen pen(QColor(0, 0, 0), 1, Qt::DotLine);
        p.setPen(pen);
        // Where the paint engine supports raster operations, the dotted lines invert what lies
        // under them so they stay visible on any colour. Otherwise they are drawn plainly in
        // black.
        if (p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
            p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        // Each line spans the whole paper at the last pixel column or row inside the frame.
        const int l = frame.left(), r = rightOf(frame) - 1, t = frame.top(), b = bottomOf(frame) - 1;
        p.drawLine(l, paper_.top(), l, bottomOf(paper_) - 1);
        p.drawLine(r, paper_.top(), r, bottomOf(paper_) - 1);
        p.drawLine(paper_.left(), t, rightOf(paper_) - 1, t);
        p.drawLine(paper_.left(), b, rightOf(paper_) - 1, b);
        p.restore();
    }
}

void TTeePreviewPanel::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // The first panel met from the back of the list whose last drawn place holds the press is
    // swapped with the first panel of the list, so it is drawn last and is the one the drag acts
    // on. it.base() - 1 is the forward iterator of the element that it points to.
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
        if ((*it)->previewRect.contains(pos)) {
            if (it.base() - 1 != panels_.begin())
                std::iter_swap(it.base() - 1, panels_.begin());
            break;
        }
    }
    if (e->button() == Qt::RightButton) {
        // The loop runs over a copy because owner callbacks and dialogs can change panels_ while
        // it runs. Kinds other than 2 and 3 ignore right clicks.
        for (PrintPanel* panel : std::vector<PrintPanel*>(panels_)) {
            if (!panel->previewRect.contains(pos))
                continue;
            if (panel->placeKind == 2) {
                if (panel->onPanelRightClick)
                    panel->onPanelRightClick(panel);
                update();
            } else if (panel->placeKind == 3) {
                const QString file = modal().openFileName(this, QStringLiteral("Open"), QString(),
                                                          QStringLiteral("Pictures|*.bmp"));
                // A cancelled dialog or an unreadable bitmap leaves the panel's picture and file
                // as they were.
                if (file.isEmpty())
                    continue;
                QImage img;
                if (!img.load(file, "BMP")) {
                    modal().message(this, QStringLiteral("Error"), QStringLiteral("Bitmap image is not valid: ") + file);
                    continue;
                }
                panel->picture = img;
                panel->pictureFile = file;
                update();
            }
        }
        update();
        return;
    }
    // The zone is taken from the first panel's current place. dragStart_ and dragPlace_ keep the
    // press state, so each move is computed from the start of the drag rather than from the
    // previous move.
    dragZone_ = Panel() ? PreviewZone(placeOf(Panel()), pos, AllowMove, AllowResize) : 0;
    dragging_ = dragZone_ != 0;
    dragStart_ = pos;
    dragPlace_ = placeOf(Panel());
    update();
}

void TTeePreviewPanel::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (!dragging_) {
        // Without a drag, only the cursor changes. This happens only over the paper and not while
        // the right button is held.
        if ((e->buttons() & Qt::RightButton) || !paper_.contains(pos))
            return;
        const int zone = Panel() ? PreviewZone(placeOf(Panel()), pos, AllowMove, AllowResize) : 0;
        setCursor(PreviewZoneCursor(zone));
        return;
    }
    PrintPanel* panel = Panel();
    if (!panel)
        return;
    const int pl = paper_.left(), pt = paper_.top(), pr = rightOf(paper_), pb = bottomOf(paper_);
    int l = dragPlace_.left(), t = dragPlace_.top(), r = rightOf(dragPlace_), b = bottomOf(dragPlace_);
    const int dx = pos.x() - dragStart_.x(), dy = pos.y() - dragStart_.y();
    // Each moved edge stays on the paper and at least one pixel from its opposite edge. The
    // lambdas read l, t, r and b as they are at the moment of the call.
    auto moveLeft = [&] { l = std::clamp(dragPlace_.left() + dx, pl, r - 1); };
    auto moveRight = [&] { r = std::clamp(rightOf(dragPlace_) + dx, l + 1, pr); };
    auto moveTop = [&] { t = std::clamp(dragPlace_.top() + dy, pt, b - 1); };
    auto moveBottom = [&] { b = std::clamp(bottomOf(dragPlace_) + dy, t + 1, pb); };
    switch (dragZone_) {
    case 1: moveLeft(); break;
    case 2: moveTop(); break;
    case 3: moveRight(); break;
    case 4: moveBottom(); break;
    case 6: moveLeft(); moveTop(); break;
    case 7: moveRight(); moveTop(); break;
    case 8: moveLeft(); moveBottom(); break;
    case 9: moveRight(); moveBottom(); break;
    case 5: {
        // A move shifts the whole rectangle by at most as far as it can go while staying on the
        // paper. Example: paper left 10, place left 30 and dx=-50 give mx=clamp(-50,-20,...)=-20,
        // so the place ends on the paper's left edge.
        const int mx = std::clamp(dx, pl - l, pr - r);
        const int my = std::clamp(dy, pt - t, pb - b);
        l += mx; r += mx; t += my; b += my;
        break;
    }
    // A zero zone (a press beside the panel) changes nothing.
    default: return;
    }
    const double W = paper_.width(), H = paper_.height();
    // After a drag the panel fills its new margins exactly, so proportional fitting is switched
    // off. Otherwise the fit would move the place away from the mouse.
    panel->printProportional = false;
    // Pixels become whole percent of the paper, rounded. Example: on 400-pixel paper, a left edge
    // 62 pixels in gives round(15.5)=16 under half-to-even rounding.
    panel->printMargins.left = roundEven(100.0 * (l - pl) / W);
    panel->printMargins.right = roundEven(100.0 * (pr - r) / W);
    panel->printMargins.top = roundEven(100.0 * (t - pt) / H);
    panel->printMargins.bottom = roundEven(100.0 * (pb - b) / H);
    emit marginsChanged(panel->printMargins);
    update();
}

void TTeePreviewPanel::mouseReleaseEvent(QMouseEvent* e) {
    // A right release does not end a left drag that is in progress.
    if (e->button() == Qt::RightButton)
        return;
    dragging_ = false;
    dragZone_ = 0;
    update();
}

QString TTeePreviewPanel::documentTitle(const QString& fallback) const {
    // The page's name; else the caption of the window that holds the chart; else the fallback
    // (never the name of a class).
    if (!Title.isEmpty())
        return Title;
    if (PrintPanel* panel = Panel()) {
        // The walk goes up through the parents of the panel's widget and stops at the first
        // window. A caption on an enclosing window further out is not used.
        for (auto* w = qobject_cast<QWidget*>(panel->panelObject()); w; w = w->parentWidget()) {
            if (!w->windowTitle().isEmpty())
                return w->windowTitle();
            if (w->isWindow())
                break;
        }
    }
    return fallback;
}

QString TTeePreviewPanel::OfferedPdfName() const {
    QString name = documentTitle(Panel() ? Panel()->panelName() : QString());
    // A caption's shortcut marks are no part of the name, nor what a file name cannot hold.
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(forbidden, QStringLiteral("_"));
    name = name.trimmed();
    // Leading dots are removed, so the name cannot become a hidden file or a bare extension.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("page");
    const QString data = QString::fromStdString(project.profile.fileName);
    const QFileInfo info(data);
    // The PDF is offered beside the project's profile file when that is an existing file;
    // otherwise the name is offered without a folder.
    if (data.isEmpty() || !info.isFile())
        return name + QStringLiteral(".pdf");
    return info.absoluteDir().filePath(name + QStringLiteral(".pdf"));
}

bool TTeePreviewPanel::Print(QPrinter& printer, QString* error) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        // The destructor restores the wait cursor on every return path.
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    if (Orientation == 1)
        printer.setPageOrientation(QPageLayout::Portrait);
    else if (Orientation == 2)
        printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(documentTitle(Panel() ? Panel()->panelName() : QString()));
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("Printer is not ready");
        return false;
    }
    // The paint rectangle's size in device pixels, placed at the painter's origin, is the paper
    // that the margins are measured on.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    if (!paintPanels(p, QRect(0, 0, page.width(), page.height()), error))
        return false;
    if (!p.end()) {
        if (error) *error = QStringLiteral("Printing failed");
        return false;
    }
    return true;
}

bool TTeePreviewPanel::paintPanels(QPainter& p, const QRect& paper, QString* error) {
    // Panels are drawn back to front, as the preview draws them. Unlike the preview, a picture
    // here is always stretched over its whole place, and a picture panel with no picture draws
    // nothing.
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it) {
        PrintPanel* panel = *it;
        // The place as the preview shows it, on this paper.
        const QRect place = ProportionalPlace(paper, *panel);
        if (place.width() > 0 && place.height() > 0) {
            if (panel->usePicture && !panel->picture.isNull()) {
                p.drawImage(place, panel->picture);
            } else if (!panel->usePicture) {
                // printResolution -100..0 becomes a layout scale of 2.0..1.0. Example: -50 lays
                // out a 640x480 panel at 960x720. With a place of 4000x3000 device pixels, the
                // ratio is then min(4.17,4.17)=4.17, within 1..6.
                const double scale = (100 - std::clamp(panel->printResolution, -100, 0)) / 100.0;
                // Laid out as the preview lays it out (never at one shape and then stretched to
                // another), drawn with as many pixels as the paper has there: what the preview
                // shows at the sharpness of the printer or the PDF.
                const QSize own = PanelLayoutSize(*panel, place.size());
                const QSize sz(std::max(1, roundEven(own.width() * scale)), std::max(1, roundEven(own.height() * scale)));
                const qreal ratio = std::clamp<qreal>(
                    std::min(qreal(place.width()) / sz.width(), qreal(place.height()) / sz.height()), 1, MaxPrintPixelRatio);
                const QImage img = panel->renderPanelImage(sz, ratio);
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(place, img);
            }
        }
        // Events are processed after each panel, so the window keeps responding. A painter that is
        // no longer active afterwards is reported as an abort.
        QCoreApplication::processEvents();
        if (!p.isActive()) {
            if (error) *error = QStringLiteral("Printing was aborted");
            return false;
        }
    }
    return true;
}

QPageLayout TTeePreviewPanel::pdfPageLayout() const {
    if (printer_ && printer_->isValid()) {
        // The call is made only for its side effect of setting the printer's orientation; its
        // return value is not used.
        pageSize();  // gives the printer the preview's orientation
        const QPageLayout printed = printer_->pageLayout();
        // The PDF takes the printer's paper and orientation, with no margins. In full-page mode
        // the whole sheet is the drawing area.
        QPageLayout layout(printed.pageSize(), printed.orientation(), QMarginsF());
        layout.setMode(QPageLayout::FullPageMode);
        return layout;
    }
    QPageLayout layout;
    if (Orientation == 1 || Orientation == 2) {
        layout = QPageLayout(QPageSize(QPageSize::A4), Orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape,
                             QMarginsF());
    } else {
        // The paper of the preview has the screen's proportions: a sheet of them, 297 mm long.
        const QSizeF shape = pageSize();
        // The longer side is scaled to 297 mm. Example: a 1920x1080 screen gives scale 297/1920
        // and 297x167.1 mm. The page size is given upright as 167.1x297 and the orientation is
        // landscape.
        const double scale = 297.0 / std::max(shape.width(), shape.height());
        const QSizeF mm(shape.width() * scale, shape.height() * scale);
        const QSizeF upright(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height()));
        layout = QPageLayout(QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                             mm.width() > mm.height() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    }
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

int TTeePreviewPanel::pdfResolution() const {
    // Without a valid printer reporting a positive resolution, the PDF is made at 300 dpi.
    return printer_ && printer_->isValid() && printer_->resolution() > 0 ? printer_->resolution() : 300;
}

bool TTeePreviewPanel::PrintToPdf(const QString& fileName, QString* error) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // The panels' places as the preview shows them (proportional panels adjusted to the paper),
    // and the pictures their owners draw for those places.
    paper_ = PaperRect(size(), pageSize());
    for (PrintPanel* panel : panels_) {
        panel->previewRect = placeOf(panel);
        if (panel->usePicture && panel->placeKind <= 2 && panel->onDrawPicture && !panel->previewRect.isEmpty())
            panel->onDrawPicture(panel);
    }
    // The document is made in memory and written in one go.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setResolution(pdfResolution());
        if (!writer.setPageLayout(pdfPageLayout())) {
            if (error) *error = QStringLiteral("Cannot create file ") + fileName;
            return false;
        }
        writer.setTitle(documentTitle(QFileInfo(fileName).completeBaseName()));
        writer.setCreator(QCoreApplication::applicationName());
        QPainter p;
        if (!p.begin(&writer)) {
            if (error) *error = QStringLiteral("Cannot create file ") + fileName;
            return false;
        }
        // The paper is the writer's full page in device pixels, at the resolution set above.
        if (!paintPanels(p, QRect(0, 0, writer.width(), writer.height()), error))
            return false;
        if (!p.end()) {
            if (error) *error = QStringLiteral("Cannot write file ") + fileName;
            return false;
        }
    }
    if (!SaveBytesAtomically(fileName, bytes)) {
        if (error) *error = QStringLiteral("Cannot create file ") + fileName;
        return false;
    }
    return true;
}

QImage TTeePreviewPanel::PaperImage() {
    // paper_ is computed first only to detect an empty paper. paintPage computes it again and
    // draws the whole widget, and the copy keeps only the paper.
    paper_ = PaperRect(size(), pageSize());
    if (paper_.isEmpty())
        return QImage();
    QImage whole(size(), QImage::Format_RGB32);
    {
        QPainter p(&whole);
        paintPage(p);
    }
    return whole.copy(paper_);
}

bool TTeePreviewPanel::SavePaper(const QString& fileName, bool png, QString* error) {
    const QImage img = PaperImage();
    if (img.isNull()) {
        if (error) *error = QStringLiteral("Nothing to save");
        return false;
    }
    // The bitmap (and for a PNG its 16-bit form made from that bitmap) is made in memory and
    // written once: a failure leaves no bitmap under a PNG's name.
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "BMP");
        if (!writer.write(img)) {
            if (error) *error = QStringLiteral("Cannot create file ") + fileName;
            return false;
        }
    }
    if (png) {
        QImage bmp;
        // The PNG is decoded from the BMP bytes just made, so it holds exactly the pixels the
        // bitmap holds. The same byte array is then overwritten with the PNG form.
        if (!bmp.loadFromData(bytes, "BMP") || !pngBytes(bmp, bytes)) {
            if (error) *error = QStringLiteral("Cannot write file ") + fileName;
            return false;
        }
    }
    if (!SaveBytesAtomically(fileName, bytes)) {
        if (error) *error = QStringLiteral("Cannot create file ") + fileName;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

TChartPreview::TChartPreview(QWidget* owner) : QDialog(owner) {
    // The controls are built in a left column with the preview to their right; the preview takes
    // all extra width.
    setObjectName(QStringLiteral("ChartPreview"));
    setWindowTitle(QStringLiteral("Quor Print Preview"));
    resize(617, 392);

    auto* grid = new QGridLayout(this);
    auto* side = new QVBoxLayout;
    grid->addLayout(side, 0, 0);

    auto* printerLabel = new QLabel(QStringLiteral("P&rinter:"));
    side->addWidget(printerLabel);
    Printers = new QComboBox;
    Printers->setObjectName(QStringLiteral("Printers"));
    printerLabel->setBuddy(Printers);
    side->addWidget(Printers);
    BSetupPrinter = new QPushButton(QStringLiteral("&Setup..."));
    BPrint = new QPushButton(QStringLiteral("&Print"));
    Button1 = new QPushButton(QStringLiteral("Save"));
    BPdf = new QPushButton(QStringLiteral("Print to PDF file"));
    BPdf->setObjectName(QStringLiteral("BPdf"));
    BClose = new QPushButton(QStringLiteral("Close"));
    BSetupPrinter->setObjectName(QStringLiteral("BSetupPrinter"));
    BPrint->setObjectName(QStringLiteral("BPrint"));
    Button1->setObjectName(QStringLiteral("Button1"));
    BClose->setObjectName(QStringLiteral("BClose"));
    for (QPushButton* b : {BSetupPrinter, BPrint, BPdf, Button1, BClose}) {
        // Buttons never become the dialog's default, so Enter, which ends a margin field's typing,
        // presses none of them.
        b->setAutoDefault(false);
        side->addWidget(b);
    }

    auto* orient = new QGroupBox(QStringLiteral("Orien&tation:"));
    auto* ol = new QVBoxLayout(orient);
    RBPortrait = new QRadioButton(QStringLiteral("P&ortrait"));
    RBLandscape = new QRadioButton(QStringLiteral("&Landscape"));
    RBPortrait->setObjectName(QStringLiteral("RBPortrait"));
    RBLandscape->setObjectName(QStringLiteral("RBLandscape"));
    ol->addWidget(RBPortrait);
    ol->addWidget(RBLandscape);
    side->addWidget(orient);

    auto* margins = new QGroupBox(QStringLiteral("Margins (%)"));
    auto* ml = new QGridLayout(margins);
    auto makeSpin = [&](const char* name) {
        auto* s = new QSpinBox;
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 100);
        // A typed margin is judged when the typing ends (Enter, or the field loses the keyboard),
        // not digit by digit: the "5" of "50" would otherwise be taken on the way, and a refused
        // "50" would leave the field at 5 instead of the margin in force.
        s->setKeyboardTracking(false);
        return s;
    };
    SETopMa = makeSpin("SETopMa");
    SELeftMa = makeSpin("SELeftMa");
    SERightMa = makeSpin("SERightMa");
    SEBotMa = makeSpin("SEBotMa");
    // The four margin fields sit in a cross: top above, left and right beside, bottom below.
    ml->addWidget(SETopMa, 0, 1);
    ml->addWidget(SELeftMa, 1, 0);
    ml->addWidget(SERightMa, 1, 2);
    ml->addWidget(SEBotMa, 2, 1);
    side->addWidget(margins);

    // The page options (detail, proportions, smoothing) in a box of their own, which pages
    // that fix these options hide.
    Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* options = new QVBoxLayout(Panel2);
    options->setContentsMargins(0, 0, 0, 0);
    options->addWidget(new QLabel(QStringLiteral("Detail:")));
    auto* detailRow = new QHBoxLayout;
    detailRow->addWidget(new QLabel(QStringLiteral("More")));
    ChangeDetailGroup = new QSlider(Qt::Horizontal);
    ChangeDetailGroup->setObjectName(QStringLiteral("ChangeDetailGroup"));
    ChangeDetailGroup->setRange(0, 100);
    detailRow->addWidget(ChangeDetailGroup);
    detailRow->addWidget(new QLabel(QStringLiteral("Normal")));
    options->addLayout(detailRow);

    BReset = new QPushButton(QStringLiteral("Reset &Margins"));
    BReset->setObjectName(QStringLiteral("BReset"));
    BReset->setAutoDefault(false);
    side->addWidget(BReset);
    ShowMargins = new QCheckBox(QStringLiteral("&View Margins"));
    CBProp = new QCheckBox(QStringLiteral("Proport&ional"));
    CBSmooth = new QCheckBox(QStringLiteral("S&mooth"));
    ShowMargins->setObjectName(QStringLiteral("ShowMargins"));
    CBProp->setObjectName(QStringLiteral("CBProp"));
    CBSmooth->setObjectName(QStringLiteral("CBSmooth"));
    ShowMargins->setChecked(true);
    side->addWidget(ShowMargins);
    options->addWidget(CBProp);
    options->addWidget(CBSmooth);
    side->addWidget(Panel2);
    side->addStretch();

    TeePreviewPanel1 = new TTeePreviewPanel(this);
    grid->addWidget(TeePreviewPanel1, 0, 1);
    grid->setColumnStretch(1, 1);

    connect(Printers, &QComboBox::currentTextChanged, this, [this](const QString& n) {
        // The filling_ check in this and the other slots keeps values set by refreshControls and
        // showMarginsInForce from being applied to the panel or the preview as user choices.
        if (!filling_) TeePreviewPanel1->setPrinterName(n);
    });
    connect(BSetupPrinter, &QPushButton::clicked, this, [this] {
        if (QPrinter* pr = TeePreviewPanel1->printer()) {
            QPageSetupDialog dlg(pr, this);
            modal().execDialog(&dlg);
            TeePreviewPanel1->update();
        }
    });
    connect(BPrint, &QPushButton::clicked, this, &TChartPreview::printPage);
    connect(Button1, &QPushButton::clicked, this, &TChartPreview::Button1Click);
    connect(BPdf, &QPushButton::clicked, this, &TChartPreview::BPdfClick);
    connect(BClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(RBPortrait, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !filling_) { TeePreviewPanel1->Orientation = 1; TeePreviewPanel1->update(); }
    });
    connect(RBLandscape, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !filling_) { TeePreviewPanel1->Orientation = 2; TeePreviewPanel1->update(); }
    });
    for (QSpinBox* s : {SETopMa, SELeftMa, SERightMa, SEBotMa})
        connect(s, &QSpinBox::valueChanged, this, [this, s] { marginEdited(s); });
    connect(ChangeDetailGroup, &QSlider::valueChanged, this, [this](int v) {
        // The slider's 0..100 becomes printResolution -100..0, so the "More" end lays the panel
        // out at twice its size when printing.
        if (!filling_ && TeePreviewPanel1->Panel()) TeePreviewPanel1->Panel()->printResolution = v - 100;
    });
    connect(BReset, &QPushButton::clicked, this, [this] {
        if (PrintPanel* p = TeePreviewPanel1->Panel()) {
            // Reset restores only the margins that were in force when the dialog was shown; the
            // proportional flag stays as it is.
            p->printMargins = remembered_;
            showMarginsInForce();
            BReset->setEnabled(false);
            TeePreviewPanel1->update();
        }
    });
    connect(ShowMargins, &QCheckBox::toggled, this, [this](bool on) {
        TeePreviewPanel1->marginsVisible = on;
        TeePreviewPanel1->update();
    });
    connect(CBProp, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_) return;
        if (PrintPanel* p = TeePreviewPanel1->Panel()) p->printProportional = on;
        TeePreviewPanel1->update();
    });
    connect(CBSmooth, &QCheckBox::toggled, this, [this](bool on) {
        // Smooth switches the preview to drawing the panel as a bitmap rendered at its own size.
        TeePreviewPanel1->AsBitmap = on;
        TeePreviewPanel1->update();
    });
    connect(TeePreviewPanel1, &TTeePreviewPanel::marginsChanged, this, [this](const PrintMargins&) {
        showMarginsInForce();
        // filling_ is set while Proportional is unchecked so that the CBProp slot does not write
        // the flag back. The drag has already cleared printProportional.
        filling_ = true;
        CBProp->setChecked(false);
        filling_ = false;
        if (PrintPanel* p = TeePreviewPanel1->Panel())
            BReset->setEnabled(!(p->printMargins == remembered_));
    });
}

void TChartPreview::showMarginsInForce() {
    PrintPanel* p = TeePreviewPanel1->Panel();
    if (!p)
        return;
    // The previous filling_ value is restored instead of false, because refreshControls and
    // marginEdited call this while filling_ may already be set. Each setValue would otherwise call
    // marginEdited again.
    const bool was = filling_;
    filling_ = true;
    SETopMa->setValue(p->printMargins.top);
    SELeftMa->setValue(p->printMargins.left);
    SERightMa->setValue(p->printMargins.right);
    SEBotMa->setValue(p->printMargins.bottom);
    filling_ = was;
}

void TChartPreview::refreshControls() {
    filling_ = true;
    const bool hasPrinter = TeePreviewPanel1->printer() != nullptr;
    Printers->clear();
    if (hasPrinter) {
        Printers->addItems(QPrinterInfo::availablePrinterNames());
        Printers->setCurrentText(TeePreviewPanel1->printer()->printerName());
    }
    // The paper starts in landscape, with a printer or without (a PDF file is printed in it).
    if (TeePreviewPanel1->Orientation == 0)
        TeePreviewPanel1->Orientation = 2;
    RBPortrait->setChecked(TeePreviewPanel1->Orientation == 1);
    RBLandscape->setChecked(TeePreviewPanel1->Orientation != 1);
    BSetupPrinter->setEnabled(hasPrinter);
    Printers->setEnabled(hasPrinter);
    // The orientation is the paper's also without a printer: a PDF file is printed in it.
    RBPortrait->setEnabled(true);
    RBLandscape->setEnabled(true);
    PrintPanel* p = TeePreviewPanel1->Panel();
    const bool hasPanel = p != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{SETopMa, SELeftMa, SERightMa, SEBotMa, ChangeDetailGroup, CBProp})
        w->setEnabled(hasPanel);
    BPrint->setEnabled(hasPanel && hasPrinter);
    BPdf->setEnabled(hasPanel);
    BReset->setEnabled(false);
    if (p) {
        // The margins in force when the dialog is shown are the ones Reset Margins returns to.
        remembered_ = p->printMargins;
        ChangeDetailGroup->setValue(p->printResolution + 100);
        CBProp->setChecked(p->printProportional);
    }
    CBSmooth->setChecked(TeePreviewPanel1->AsBitmap);
    ShowMargins->setChecked(TeePreviewPanel1->marginsVisible);
    filling_ = false;
    // The margin fields are filled after filling_ is cleared; showMarginsInForce sets the flag
    // again itself.
    showMarginsInForce();
}

void TChartPreview::showEvent(QShowEvent* e) {
    refreshControls();
    QDialog::showEvent(e);
}

void TChartPreview::marginEdited(QSpinBox* box) {
    if (filling_)
        return;
    PrintPanel* p = TeePreviewPanel1->Panel();
    if (!p)
        return;
    PrintMargins m = p->printMargins;
    m.top = SETopMa->value();
    m.left = SELeftMa->value();
    m.right = SERightMa->value();
    m.bottom = SEBotMa->value();
    // Opposite margins must leave room for the panel. Example: left 60 and right 40 sum to 100 and
    // are refused, and the fields go back to the margins in force.
    if (m.left + m.right >= 100 || m.top + m.bottom >= 100) {
        showMarginsInForce();  // refused: the field shows the margin in force
        return;
    }
    p->printMargins = m;
    // Typed margins, like dragged ones, make the panel fill them exactly.
    p->printProportional = false;
    filling_ = true;
    CBProp->setChecked(false);
    filling_ = false;
    BReset->setEnabled(!(m == remembered_));
    Q_UNUSED(box);
    TeePreviewPanel1->update();
}

void TChartPreview::printPage() {
    QPrinter* pr = TeePreviewPanel1->printer();
    if (!pr || !TeePreviewPanel1->Panel())
        return;
    QString error;
    if (!TeePreviewPanel1->Print(*pr, &error))
        modal().message(this, QStringLiteral("Error"), error);
}

void TChartPreview::Button1Click() {
    FileChoice f = modal().saveFile(this, QStringLiteral("Save"), QString(),
                                    QStringLiteral("Bitmap files|*.bmp|PNG files|*.png"), 1);
    if (!f.accepted())
        return;
    // Filter index 2 is the PNG entry of the filter string.
    const bool png = f.filterIndex == 2;
    QFileInfo info(f.fileName);
    QString name = f.fileName;
    // Only the last suffix is replaced by the chosen type's. Example: "chart.old.bmp" saved as PNG
    // becomes "chart.old.png"; a name without a suffix just gets one.
    if (!info.suffix().isEmpty())
        name.chop(info.suffix().size() + 1);
    name += png ? QStringLiteral(".png") : QStringLiteral(".bmp");
    // Pending events are handled and the dialog is redrawn before the page image is made.
    QCoreApplication::processEvents();
    repaint();
    QString error;
    if (!TeePreviewPanel1->SavePaper(name, png, &error))
        modal().message(this, QStringLiteral("Error"), error);
}

void TChartPreview::BPdfClick() {
    if (!TeePreviewPanel1->Panel())
        return;
    const QString filter = QStringLiteral("PDF files|*.pdf");
    FileChoice f = modal().saveFile(this, QStringLiteral("Print to PDF file"), QString(), filter, 1,
                                    TeePreviewPanel1->OfferedPdfName());
    if (!f.accepted())
        return;
    QString name = f.fileName;
    // ".pdf" is added only when the name has no suffix at all, so "report.v2" is kept as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".pdf");
    QString error;
    if (!TeePreviewPanel1->PrintToPdf(name, &error))
        modal().message(this, QStringLiteral("Error"), error);
}

void ShowChartPrintPreview(QWidget* owner, PrintPanel* panel) {
    if (!panel)
        return;
    auto repaintPanel = [panel] {
        if (auto* w = qobject_cast<QWidget*>(panel->panelObject()))
            w->update();
    };
    // The panel is shown alone, over the whole paper (zero margins) and fitted to its own
    // proportions.
    TChartPreview form(owner);
    form.TeePreviewPanel1->clearPanels();
    panel->printMargins = PrintMargins{0, 0, 0, 0};
    panel->printProportional = true;
    form.TeePreviewPanel1->SetPanel(panel);
    // The chart leaves the preview as it came in: whole page, its own proportions.
    auto reset = [&] {
        panel->printMargins = PrintMargins{0, 0, 0, 0};
        panel->printProportional = true;
        repaintPanel();
    };
    // The panel is reset both when the dialog returns and when it throws; the exception is passed
    // on after the reset.
    try {
        modal().execDialog(&form);
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

}  // namespace quor
