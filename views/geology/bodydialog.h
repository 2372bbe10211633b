// The "Body parameters" dialog: the look, the label and the physical parameters of one
// sub-polygon of the polygon chart's model. The look buttons work on the body's shape directly
// (the model takes the new look on "Apply"); each row's check box copies the row's value to
// every other body; "As default" makes the body's values those of every new body. One dialog
// serves the whole run (TheBodyDialog).
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace quor {

class TPolygonChart;
struct BodyShape;

class TBsetup111 : public QDialog {
    Q_OBJECT
public:
    explicit TBsetup111(QWidget* parent = nullptr);

    // The chart worked for, the position of the body's shape in its map series (-1: none) and
    // the body (polygon and sub-polygon index).
    QPointer<TPolygonChart> chart;
    int shapeIndex = -1;
    int polygonIndex = 0;
    int subPolygonIndex = 0;

    QCheckBox* CheckBox1;  // copy the colour
    QCheckBox* CheckBox2;  // copy the pen
    QCheckBox* CheckBox3;  // copy the brush
    QCheckBox* CheckBox4;  // copy the gradient
    QCheckBox* CheckBox5;  // copy the label mode
    QPushButton* Button7;  // "Color"
    QPushButton* Button5;  // "Pen"
    QPushButton* Button1;  // "Brush"
    QPushButton* Button2;  // "Gradient"
    QComboBox* ComboBox1;  // label mode
    QLineEdit* Edit5;      // user text
    QGroupBox* GroupBox1;  // "Params"
    QLineEdit* Edit1;      // resistivity
    QLineEdit* Edit2;      // chargeability
    QLineEdit* Edit3;      // density
    QLineEdit* Edit4;      // magnetic susceptibility
    QPushButton* Button3;  // "Apply"
    QPushButton* Button8;  // "As default"
    QPushButton* Button4;  // "Close"

    // The controls from the body's values.
    void FillBodyDialog();
    // The controls into the body's values, and the checked rows into every other body.
    void ApplyBodyDialog();
    void Button3Click();  // "Apply"
    void Button4Click();  // "Close"
    void Button8Click();  // "As default"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void colorClick();
    void penClick();
    void brushClick();
    void gradientClick();
    // The body's shape, when the body has one and the chart still holds it.
    BodyShape* currentShape() const;
    void repaintShapes();
};

// The one dialog of the run, created on first use (without an owner window).
TBsetup111* TheBodyDialog();

}  // namespace quor
