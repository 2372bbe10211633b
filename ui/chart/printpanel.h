// What the print preview needs of a panel placed on a page: its place on the paper (margins in
// whole percent), an optional picture shown and printed instead of the panel, and the way to draw
// the panel itself. Every chart is a panel; PicturePanel is a panel that is only a picture (logos,
// scanned sections, tables drawn by their owner).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

namespace quor {

struct PrintMargins {
    int left = 15, top = 15, right = 15, bottom = 15;  // whole percent of the paper
    bool operator==(const PrintMargins&) const = default;
};

class PrintPanel {
public:
    virtual ~PrintPanel() = default;

    // The object behind the panel: the preview watches it to forget a destroyed panel.
    virtual QObject* panelObject() = 0;
    // The panel's own size in pixels (its proportions and the printed bitmap's size).
    virtual QSize panelSize() const = 0;
    // Draws the panel into a rectangle of a painter at the rectangle's size.
    virtual void renderPanel(QPainter& painter, const QRect& target) = 0;
    virtual QString panelName() const { return QString(); }
    // The panel laid out at `size` and drawn with `ratio` device pixels per pixel of that size
    // (a page prints it sharper without changing its look).
    virtual QImage renderPanelImage(const QSize& size, qreal ratio);

    int panelId = 0;
    QString pictureFile;
    QImage picture;          // null: none
    bool usePicture = false;
    QRect previewRect;       // where the preview drew it last
    // 0 ordinary; 1 picture produced by the owner; 2 the same and right clicks go to the owner;
    // 3 picture placeholder loaded by the user with a right click.
    int placeKind = 0;
    std::function<void(PrintPanel*)> onDrawPicture;
    std::function<void(PrintPanel*)> onPanelRightClick;

    PrintMargins printMargins;
    bool printProportional = true;
    int printResolution = 0;  // -100..0: printed bitmap size is (100 - value) % of the panel
};

// A panel that is only a picture.
class PicturePanel : public QWidget, public PrintPanel {
public:
    explicit PicturePanel(QWidget* parent = nullptr) : QWidget(parent) { usePicture = true; }
    QObject* panelObject() override { return this; }
    QSize panelSize() const override { return picture.isNull() ? size() : picture.size(); }
    void renderPanel(QPainter& painter, const QRect& target) override;
    QString panelName() const override { return objectName(); }
};

}  // namespace quor
