// The "Table colors" dialog: edits the grid's Ttablecolors object in place (six colours, the
// font of the data cells and the cell height).
#pragma once

#include <QDialog>
#include <QFont>
#include <QToolButton>

#include <array>

#include "views/station/tablecolors.h"

class QPushButton;
class QSpinBox;

namespace quor {

// A colour button: shows its colour and drops down a palette of 4 x 5 colours, 8 x 2 custom
// colours and "&Other" for any colour (the colour dialog of the dialog seam).
class TableColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TableColorButton(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& c);
    // The palette's colours (20 fixed, then the 16 custom ones).
    static const std::array<QColor, 20>& paletteColors();
    std::array<QColor, 16>& customColors() { return custom_; }
    // "&Other": the colour dialog; a chosen colour becomes the first custom colour too.
    void chooseOther();

signals:
    void colorChanged(const QColor& color);

private:
    void rebuildMenu();
    QColor color_ = Qt::black;
    std::array<QColor, 16> custom_;
};

class TtblcolSetfrm : public QDialog {
    Q_OBJECT
public:
    explicit TtblcolSetfrm(QWidget* parent = nullptr);

    Ttablecolors* colors = nullptr;  // the edited object (not owned)

    void ShowColors();
    void ReadColors();
    void abcPicBtn1Click();  // "Ok"
    void abcPicBtn2Click();  // "Default"
    void Button1Click();     // "ABC"

    std::array<TableColorButton*, 6> colorButtons{};  // Lock, Range, Free, Min, Max, Active
    QPushButton* Button1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* defaultButton = nullptr;
    QFont dialogFont;  // the font dialog's font
    FontRecord dialogFontRecord;
};

}  // namespace quor
