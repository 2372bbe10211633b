#include "app/mainform.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

#include "core/project/dataconfig.h"

namespace quor {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    setWindowTitle(QString::fromStdString(programName));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MdiArea");
    setCentralWidget(mdiArea_);
    auto* bar = new QStatusBar(this);
    bar->setObjectName("StatusBar1");
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        bar->addWidget(panels_[i], i == 5 ? 1 : 0);
    }
    setStatusBar(bar);
    resize(1024, 720);
}

TMainForm::~TMainForm() = default;

void TMainForm::setStatusPanelText(int panel, const QString& text) {
    if (panel >= 0 && panel < 6) panels_[panel]->setText(text);
}

QString TMainForm::statusPanelText(int panel) const {
    return panel >= 0 && panel < 6 ? panels_[panel]->text() : QString();
}

}  // namespace quor
