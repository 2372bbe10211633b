#include "views/station/analysiswindows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/grid/stringgrid.h"
#include "app/modal.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "views/station/modeltableform.h"
#include "views/station/tablecolors.h"

namespace quor {

namespace {

// The model table's menu opens these windows.
const bool registered = [] {
    TTableForm::setAnalysisCommand("Correlationmatrix1", [](TTableForm* form) { ShowCorrelationMatrixWindow(form); });
    TTableForm::setAnalysisCommand("Refoc1", [](TTableForm* form) { ShowLayerSummaryWindow(form); });
    return true;
}();

}  // namespace

// ---- correlation matrix ----

TCorrForm::TCorrForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CorrForm");
    setWindowTitle("Correlation matrix");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new StringGrid(this);
    grid_->setObjectName("AdvStringGrid1");
    grid_->setFixedCols(1);
    grid_->setFixedRows(1);
    grid_->setDefaultColWidth(40);
    grid_->setDefaultRowHeight(21);
    grid_->setFont(QFont("Tahoma", 8));
    grid_->setFixedFontBold(true);
    grid_->setGridLineColor(QColor(192, 192, 192));
    grid_->setRangeSelect(true);
    grid_->setColumnSizing(true);
    layout->addWidget(grid_);
    colors_ = CorrelationColors();
    grid_->onGetCellColor = [this](int c, int r, const GridCellState&, GridCellLook& look) {
        const int colour = CorrelationCellColour(table_, r, c);
        if (colour == CellWhite) look.background = Qt::white;
        else if (colour >= 0 && static_cast<size_t>(colour) < colors_.size())
            look.background = TColorToQColor(colors_[static_cast<size_t>(colour)]);
        const std::string font = CorrelationCellFont(mask_, table_, r, c);
        if (!font.empty()) look.font.setFamily(QString::fromStdString(font));
    };
    grid_->onGetAlignment = [](int, int, Qt::Alignment& a) { a = Qt::AlignHCenter | Qt::AlignVCenter; };
    grid_->onCellDblClick = [this](int c, int r) { OpenCrossPlotForCell(mask_, r, c); };
    resize(361, 253);
}

void TCorrForm::setMatrix(const ararofdoubleM& matrix, const ararofboolM& mask) {
    mask_ = mask;
    table_ = BuildCorrelationGrid(matrix, mask);
    GridTable t(table_.colCount, table_.rowCount);
    t.setDefaultColWidth(40);
    for (int r = 0; r < table_.rowCount; ++r)
        for (int c = 0; c < table_.colCount; ++c)
            t.setCell(c, r, QString::fromStdString(table_.cells[static_cast<size_t>(r)][static_cast<size_t>(c)]));
    grid_->setTable(t);
}

bool ShowCorrelationMatrixWindow(QWidget* parent) {
    auto& line = project.profile.lineStations;
    if (project.currentStation < 0 || static_cast<size_t>(project.currentStation) >= line.size()) return false;
    ararofboolM mask;
    ararofdoubleM matrix;
    ComputeCorrelationMatrix(line[static_cast<size_t>(project.currentStation)], mask, matrix);
    if (matrix.empty()) return false;
    TCorrForm form(parent);
    form.setMatrix(matrix, mask);
    modal().execDialog(&form);
    return true;
}

// ---- layers summarization ----

TRefocForm::TRefocForm(QWidget* parent) : QDialog(parent) {
    setObjectName("RefocForm");
    setWindowTitle("Layers summarization");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QGridLayout(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItem(QString::fromStdString(paramNames[0]));
    ComboBox1->addItem(QString::fromStdString(paramNames[1]));
    layout->addWidget(ComboBox1, 0, 0, 1, 4);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    spinUp = new QToolButton(this);
    spinUp->setObjectName("SpinButton1Up");
    spinUp->setArrowType(Qt::UpArrow);
    spinDown = new QToolButton(this);
    spinDown->setObjectName("SpinButton1Down");
    spinDown->setArrowType(Qt::DownArrow);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(spinUp);
    spin->addWidget(spinDown);
    layout->addWidget(Edit1, 1, 0, 1, 3);
    layout->addLayout(spin, 1, 3);
    QFont buttons("Arial", 10);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(buttons);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        return b;
    };
    abcPicBtn3 = button("abcPicBtn3", "<");
    abcPicBtn1 = button("abcPicBtn1", "Apply");
    abcPicBtn2 = button("abcPicBtn2", "Close");
    abcPicBtn4 = button("abcPicBtn4", ">");
    layout->addWidget(abcPicBtn3, 2, 0);
    layout->addWidget(abcPicBtn1, 2, 1);
    layout->addWidget(abcPicBtn2, 2, 2);
    layout->addWidget(abcPicBtn4, 2, 3);
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(spinUp),
                       static_cast<QWidget*>(spinDown)})
        w->installEventFilter(this);

    connect(ComboBox1, &QComboBox::activated, this, [this](int item) {
        logic.comboChange(item);
        showState();
    });
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic.editChange(text.toStdString());
        syncing_ = true;
        abcPicBtn1->setEnabled(logic.applyEnabled);
        syncing_ = false;
    });
    connect(spinUp, &QToolButton::clicked, this, [this] {
        logic.spinUp();
        showState();
    });
    connect(spinDown, &QToolButton::clicked, this, [this] {
        logic.spinDown();
        showState();
    });
    connect(abcPicBtn1, &QPushButton::clicked, this, [this] {
        logic.apply();
        showState();
    });
    connect(abcPicBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(abcPicBtn3, &QPushButton::clicked, this, [this] {
        logic.stepStation(-1);
        showState();
    });
    connect(abcPicBtn4, &QPushButton::clicked, this, [this] {
        logic.stepStation(1);
        showState();
    });
    resize(228, 140);
}

void TRefocForm::showState() {
    syncing_ = true;
    if (logic.comboItem >= 0 && logic.comboItem < ComboBox1->count()) ComboBox1->setCurrentIndex(logic.comboItem);
    Edit1->setText(QString::fromStdString(logic.thresholdText));
    abcPicBtn1->setEnabled(logic.applyEnabled);
    syncing_ = false;
}

bool TRefocForm::handleKey(QKeyEvent* event) {
    uint16_t code = 0;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: code = 13; break;
        case Qt::Key_Space: code = 32; break;
        case Qt::Key_Left: code = 37; break;
        case Qt::Key_Up: code = 38; break;
        case Qt::Key_Right: code = 39; break;
        case Qt::Key_Down: code = 40; break;
        default: return false;
    }
    if (!logic.keyDown(code)) return false;
    showState();
    return true;
}

void TRefocForm::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event)) return;
    QDialog::keyPressEvent(event);
}

// The window sees the keys before its controls.
bool TRefocForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void ShowLayerSummaryWindow(QWidget* parent) {
    TRefocForm form(parent);
    form.logic.open();
    form.showState();
    modal().execDialog(&form);
    form.logic.closed();
}

}  // namespace quor
