// The "Set rectangle" dialog: its rows, initial texts and the shape of its window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QAbstractButton>
#include <QLineEdit>

#include "scripted_dialogs.h"
#include "ui/pictures/rectdialog.h"

namespace quor {
namespace {

// Builds the dialog with no arguments and matches each form row's label against the field in the
// same row, so reordering rows or changing a caption fails here.
TEST(RectDialog, RowsInOrderStartAtZeroAndTheWindowHasNoButtons) {
    Trectfrm d;
    EXPECT_EQ(d.windowTitle(), "Set rectangle");
    EXPECT_EQ(d.size(), QSize(242, 250));
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::Tool));
    auto* form = qobject_cast<QFormLayout*>(d.layout());
    ASSERT_NE(form, nullptr);
    // Captions are compared as exact text, two leading spaces included.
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
    // The check box is the only QAbstractButton child, so the window holds no push buttons.
    EXPECT_TRUE(d.findChildren<QAbstractButton*>().size() == 1);  // the check box only
}

TEST(RectDialog, OffersSignificantDigitsAndGivesBackTheValuesOfUntouchedTexts) {
    test::ScriptedDialogs dialogs;
    test::ScopedDialogs scoped(dialogs);
    QStringList shown;
    // The scripted exec records the texts shown, edits only Edit3 and returns 0, yet AskRectangle
    // is still expected to return true.
    dialogs.onExec = [&](QDialog* d) {
        auto* r = qobject_cast<Trectfrm*>(d);
        if (!r) return 0;
        for (QLineEdit* e : {r->Edit1, r->Edit2, r->Edit3, r->Edit4}) shown << e->text();
        r->Edit3->setText("120.5");
        return 0;
    };
    // The offered values carry floating-point noise that the shown texts round away: 0.1 + 0.2
    // shows as "0.3" and -12.000000000000002 as "-12".
    const double offered[4] = {83.5 + 1.5e-14, 5432187.25, 0.1 + 0.2, -12.000000000000002};
    double typed[4] = {};
    ASSERT_TRUE(AskRectangle(nullptr, QStringLiteral("Map"), offered, typed));
    EXPECT_EQ(shown, (QStringList{"83.5", "5432187.25", "0.3", "-12"}));
    // An untouched field gives back the exact offered double, not the rounded text's value:
    // typed[0] is 83.5 + 1.5e-14, not 83.5.
    EXPECT_EQ(typed[0], offered[0]);
    EXPECT_EQ(typed[1], offered[1]);
    EXPECT_EQ(typed[2], 120.5);
    EXPECT_EQ(typed[3], offered[3]);
}

}  // namespace
}  // namespace quor
