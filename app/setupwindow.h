// The "Program setup" tool window: autosave, label fonts, axis step and alarm level, the
// defaults of new models, the construction of start models and every inversion option. It is
// filled from the settings when shown and written back, value by value, when it is closed.
#pragma once

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace quor {

class StringGrid;
class TMainForm;

class SetupWindow : public QWidget {
    Q_OBJECT
public:
    explicit SetupWindow(TMainForm* mainForm, QWidget* parent = nullptr);

    void FillSetupWindow();
    void ApplySetupWindow();
    void UpdateMaximalDepthLabel();
    void ComboBox2Change();   // construction kind
    void ComboBox1Change();   // inversion style
    void CheckBox3Click();    // "Layers minimize"
    void SpeedButton1Click(); // "ReConstruct models"
    void SpeedButton2Click(); // "1.5D"
    bool layersMinimize() const;

    QTabWidget* PageControl1 = nullptr;
    // Options
    QCheckBox* CheckBox1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QFontComboBox* FontComboBox1 = nullptr;
    QSpinBox* SpinEdit4 = nullptr;
    QSpinBox* SpinEdit6 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    // Defaults
    StringGrid* StringGrid1 = nullptr;
    // Start model
    QComboBox* ComboBox2 = nullptr;
    QLabel* layersLabel = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QWidget* constructorGroup = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLabel* abcSuperLabel6 = nullptr;
    // Inversion
    QToolButton* SpeedButton2 = nullptr;
    QComboBox* ComboBox5 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QComboBox* ComboBox6 = nullptr;

private:
    void buildOptions();
    void buildDefaults();
    void buildStartModel();
    void buildInversion();
    void fillFilterList();
    TMainForm* mainForm_;
    bool filling_ = false;
};

// "1.5D inversion options": no code of its own and no OK or Cancel; the caller fills and reads it.
class Tsupinvfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tsupinvfrm(QWidget* parent = nullptr);
    QCheckBox* enable = nullptr;
    QSpinBox* windowSize = nullptr;
    QSpinBox* layerCount = nullptr;
    QCheckBox* invertThicknesses = nullptr;
    QLineEdit* weighPower = nullptr;
    QCheckBox* shiftReduce = nullptr;
};

// Builds the setup window into the main window's tool window 1 and connects the setup commands.
SetupWindow* InstallSetupWindow(TMainForm& form);
// Shows the setup window filled and centred on the screen.
void ShowSetupWindow(TMainForm& form);

}  // namespace quor
