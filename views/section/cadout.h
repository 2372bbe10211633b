// The "Output scales" dialog of the DXF drawing of the model section, and the export itself:
// the section's axes as the chart drew them, the drawing (sectiondxf.h) and the file.
#pragma once

#include <QDialog>
#include <QString>

#include <string>

#include "views/section/sectiondxf.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quor {

class ModelSectionView;

// 274 x 266, no buttons: closed with the window's close button.
class Tcadoutp : public QDialog {
    Q_OBJECT
public:
    explicit Tcadoutp(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // horizontal scale H
    QLabel* Label1;
    QLineEdit* Edit2;  // vertical scale V
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label5;
    QLineEdit* Edit3;  // drawing units per metre S
    QLabel* Label7;
    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;  // "Params"
    QCheckBox* CheckBox2;  // "Z"

    // The fields as the export reads them (a field that is not a number gives the no-value
    // marker, which the drawing refuses).
    SectionDxfScales scales() const;
};

// The one dialog, created on first use.
Tcadoutp* cadoutp(QWidget* parent = nullptr);

// The axes of a model section (a TModelSection) as the chart draws them now: it is replotted,
// then the ticks and texts of its bottom and depth axes that lie within the axes' limits are
// taken. Empty labels for any other view.
SectionDxfAxes CollectSectionDxfAxes(ModelSectionView& section);

// The section's drawing with the given scales of the current line of the project, written to
// fileName. False with a message when refused or when the file cannot be written.
bool WriteSectionDxf(const std::string& fileName, ModelSectionView* section, const SectionDxfScales& scales,
                     QString& error);

}  // namespace quor
