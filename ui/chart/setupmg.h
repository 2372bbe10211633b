// "Graphics setup": the colours and the look of a multi-curve graph group. Every change is
// applied to the group and its chart at once; there is no Cancel.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quor {

class ColorComboBox;
class multigraph;

class TsetMG : public QDialog {
public:
    explicit TsetMG(QWidget* parent = nullptr);

    multigraph* group = nullptr;
    void LoadFromGroup();
    void StoreToGroup();

    // Handlers (public so the group's owner and tests can run them as the controls do).
    void ComboBox1Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void ColorBoxChange();
    void Button1Click();  // "Options"
    void Button2Click();  // "Default"
    void Button3Click();  // "Close"

    QLabel* abcSuperLabel1;
    QComboBox* ComboBox1;
    QLabel* abcSuperLabel2;
    QCheckBox* CheckBox1;
    ColorComboBox* abcColorComboBox5;
    QLabel* abcSuperLabel3;
    QCheckBox* CheckBox2;
    ColorComboBox* abcColorComboBox6;
    QLabel* abcSuperLabel4;
    QCheckBox* CheckBox3;
    ColorComboBox* abcColorComboBox7;
    QGroupBox* GroupBox9;
    QLabel* abcSuperLabel33;
    ColorComboBox* abcColorComboBox1;
    QLabel* abcSuperLabel35;
    ColorComboBox* abcColorComboBox2;
    QLabel* abcSuperLabel36;
    ColorComboBox* abcColorComboBox3;
    QLabel* abcSuperLabel34;
    ColorComboBox* abcColorComboBox4;
    ColorComboBox* abcColorComboBox8;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

private:
    void storeAndRebuild();
};

// Opens the dialog modally on a group.
void ShowMultigraphSetup(multigraph& group, QWidget* parent = nullptr);

}  // namespace quor
