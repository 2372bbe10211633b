/*
 * Builds the limits dialog: a tab widget whose "Range" page holds a caption label and the minimum
 * and maximum edits, and whose "Percent" page holds one edit preset to 5, above OK and Cancel
 * wired to accept and reject. The caller sets the caption, fills the edits, picks a page through
 * PageControl1 and reads the edits back.
 */
#include "views/station/limitsdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quor {

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("OKBottomDlg");
    setWindowTitle("Limites dialog ");
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    // The pages are created without a parent; addTab hands them to the tab widget, which then owns
    // them.
    auto* range = new QWidget;
    range->setObjectName("TabSheet1");
    auto* rangeLayout = new QFormLayout(range);
    Label3 = new QLabel(range);
    Label3->setObjectName("Label3");
    // Label3 starts without text and spans the whole row above the two edits.
    rangeLayout->addRow(Label3);
    Edit1 = new QLineEdit(range);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(range);
    Edit2->setObjectName("Edit2");
    rangeLayout->addRow("Minimum", Edit1);
    rangeLayout->addRow("Maximum", Edit2);
    PageControl1->addTab(range, "Range");

    auto* percent = new QWidget;
    percent->setObjectName("TabSheet2");
    auto* percentLayout = new QFormLayout(percent);
    Edit3 = new QLineEdit("5", percent);
    Edit3->setObjectName("Edit3");
    percentLayout->addRow("Percent", Edit3);
    PageControl1->addTab(percent, "Percent");
    layout->addWidget(PageControl1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(310, 200);
}

}  // namespace quor
