// The "Set rectangle" dialog: its rows, initial texts and the shape of its window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QAbstractButton>
#include <QLineEdit>

#include "ui/pictures/rectdialog.h"

namespace quor {
namespace {

TEST(RectDialog, RowsInOrderStartAtZeroAndTheWindowHasNoButtons) {
    Trectfrm d;
    EXPECT_EQ(d.windowTitle(), "Set rectangle");
    EXPECT_EQ(d.size(), QSize(242, 250));
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
    auto* form = qobject_cast<QFormLayout*>(d.layout());
    ASSERT_NE(form, nullptr);
    const char* captions[] = {"  Left", "  Top", "  Right", "  Bottom", "  Insert topography"};
    QWidget* fields[] = {d.Edit1, d.Edit2, d.Edit3, d.Edit4, d.CheckBox2};
    ASSERT_EQ(form->rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        auto* label = qobject_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), captions[i]);
        EXPECT_EQ(form->itemAt(i, QFormLayout::FieldRole)->widget(), fields[i]);
    }
    for (QLineEdit* e : {d.Edit1, d.Edit2, d.Edit3, d.Edit4}) EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    EXPECT_EQ(d.findChild<QLineEdit*>("Edit3"), d.Edit3);
    EXPECT_FALSE(d.CheckBox2->isChecked());
    EXPECT_TRUE(d.findChildren<QAbstractButton*>().size() == 1);  // the check box only
}

}  // namespace
}  // namespace quor
