// The "Body parameters" and "Node" dialogs of the polygon chart, answered through the seam.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "geology_fixture.h"
#include "ui/chart/editorparts.h"
#include "ui/chart/lookeditors.h"
#include "views/geology/bodydialog.h"
#include "views/geology/bodyseries.h"
#include "views/geology/nodedialog.h"

namespace quor {
namespace {

using test::GeologyFixture;

// Double-clicks body A (polygon 1) and lets `work` drive the body dialog.
void editBodyA(GeologyFixture& t, const std::function<void(TBsetup111*)>& work) {
    // The chart must be shown before the double-click so it has a real geometry; pixel(150, 50) is
    // a point inside body A in chart units, and `pixel` turns it into a widget position.
    t.chart->show();
    bool seen = false;
    // The handler already installed is kept and called for any dialog that is not the body dialog,
    // so a test can answer the pen editor or other nested dialogs through its own handler.
    auto previous = t.dialogs.onExec;
    t.dialogs.onExec = [&](QDialog* d) {
        auto* body = qobject_cast<TBsetup111*>(d);
        if (!body) return previous ? previous(d) : int(QDialog::Rejected);
        seen = true;
        EXPECT_EQ(body->windowTitle(), QStringLiteral("Body parameters"));
        EXPECT_EQ(body->polygonIndex, 1);
        EXPECT_EQ(body->subPolygonIndex, 0);
        work(body);
        // The value handed back to the chart is whatever result the buttons clicked in `work` left
        // on the dialog.
        return body->result();
    };
    QTest::mouseDClick(t.chart.get(), Qt::LeftButton, {}, t.pixel(150, 50));
    // The handler is restored before returning because the lambda holds `seen` and `work` by
    // reference, and both end with this function.
    t.dialogs.onExec = previous;
    EXPECT_TRUE(seen);
}

// `std::get` throws if the slot holds another alternative, which fails the test instead of reading
// a wrong type.
double slotDouble(const aaa& v, int slot) { return std::get<double>(v[slot]); }

TEST(BodyDialog, FillsFromTheBodyAndHidesParametersWithoutThem) {
    GeologyFixture t;
    t.buildTwoBodies();
    aaa& v = t.model().polygons[1][0].aaa;
    // Slot values are written straight into the model before the dialog opens, so the checks below
    // see how each one is formatted: 250.0 shows as "250", and 3.5 shows with three decimals as
    // "3.500".
    v[SlotResistivity] = 250.0;
    v[SlotChargeability] = 3.5;
    v[SlotLabelMode] = int32_t{1};
    v[SlotLabelText] = std::string("clay");
    editBodyA(t, [](TBsetup111* d) {
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("250"));
        EXPECT_EQ(d->Edit2->text(), QStringLiteral("3.500"));
        EXPECT_EQ(d->ComboBox1->currentIndex(), 1);
        EXPECT_EQ(d->Edit5->text(), QStringLiteral("clay"));
        EXPECT_TRUE(d->GroupBox1->isVisible());
        EXPECT_TRUE(d->ComboBox1->isVisible());
    });
    // With labelling by parameters switched off, the same dialog hides the parameter group, the
    // label combo box and CheckBox5.
    t.chart->labelByParameters = false;
    editBodyA(t, [](TBsetup111* d) {
        EXPECT_FALSE(d->GroupBox1->isVisible());
        EXPECT_FALSE(d->ComboBox1->isVisible());
        EXPECT_FALSE(d->CheckBox5->isVisible());
    });
}

TEST(BodyDialog, ApplyKeepsEmptyNumbersAndReadsCommas) {
    struct Case {
        const char* edit;
        const char* text;
        int slot;
        // A NaN `expected` cannot be compared with ==, so the loop below checks it with
        // `std::isnan` and compares the whole slot with its old value.
        double expected;  // NaN: the slot keeps its value
    };
    const double keep = std::nan("");
    const Case cases[] = {
        {"Edit1", "", SlotResistivity, keep},     {"Edit1", "abc", SlotResistivity, keep},
        {"Edit1", "35", SlotResistivity, 35},    {"Edit3", "0,5", SlotDensity, 0.5},
        {"Edit4", "1.25", SlotSusceptibility, 1.25}, {"Edit2", "7,75", SlotChargeability, 7.75},
        {"Edit2", " ", SlotChargeability, keep},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps one case's apply from changing the `before` copy of
        // the next.
        GeologyFixture t;
        t.buildTwoBodies();
        const aaa before = t.model().polygons[1][0].aaa;
        editBodyA(t, [&](TBsetup111* d) {
            // The field is looked up by object name, so each `edit` string must match a child name
            // of the dialog.
            d->findChild<QLineEdit*>(QString::fromLatin1(c.edit))->setText(QString::fromLatin1(c.text));
            // Button3 is the button whose click writes the fields into the body; the cases show
            // that an empty, blank or non-numeric field leaves the slot as it was, and that a
            // comma is read as a decimal point ("0,5" gives 0.5).
            QTest::mouseClick(d->Button3, Qt::LeftButton);
        });
        const aaa& after = t.model().polygons[1][0].aaa;
        if (std::isnan(c.expected)) {
            // The variants are compared, so both the stored type and the value must be unchanged.
            EXPECT_EQ(after[c.slot], before[c.slot]) << c.edit << " '" << c.text << "'";
        } else {
            EXPECT_EQ(slotDouble(after, c.slot), c.expected) << c.edit << " '" << c.text << "'";
        }
    }
}

TEST(BodyDialog, AnEmptyUserTextBecomesOneBlank) {
    GeologyFixture t;
    t.buildTwoBodies();
    editBodyA(t, [](TBsetup111* d) {
        d->Edit5->clear();
        d->ComboBox1->setCurrentIndex(3);
        QTest::mouseClick(d->Button4, Qt::LeftButton);  // "Close" applies first
    });
    const aaa& v = t.model().polygons[1][0].aaa;
    // The cleared label text is stored as a single space rather than an empty string, and combo
    // index 3 is stored as an int32 label mode.
    EXPECT_EQ(std::get<std::string>(v[SlotLabelText]), " ");
    EXPECT_EQ(std::get<int32_t>(v[SlotLabelMode]), 3);
    EXPECT_GE(t.changes, 1);
}

TEST(BodyDialog, CopyingThePenChangesOnlyThePenOfTheOtherBodies) {
    GeologyFixture t;
    t.buildTwoBodies();
    // A third body, and a second sub-polygon of polygon 0 would be the box: skip it by rule.
    t.addBody({{400, 85}, {500, 85}, {500, 95}, {400, 95}}, RgbColor(200, 0, 0));
    const AllSpolygon before = t.model().polygons;
    int penEdits = 0;
    // editBodyA passes every dialog that is not the body dialog to this handler, so the pen editor
    // opened by Button5 is answered here, with width 4 and OK.
    t.dialogs.onExec = [&](QDialog* d) {
        auto* pen = qobject_cast<PenEditorDialog*>(d);
        if (!pen) return int(QDialog::Rejected);
        ++penEdits;
        pen->row()->widthBox()->setValue(4);
        QTest::mouseClick(pen->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
        return pen->result();
    };
    editBodyA(t, [](TBsetup111* d) {
        // CheckBox2 is set before Apply (Button3) so that applying also copies the edited pen to
        // the other bodies.
        d->CheckBox2->setChecked(true);
        QTest::mouseClick(d->Button5, Qt::LeftButton);
        QTest::mouseClick(d->Button3, Qt::LeftButton);
    });
    // The pen editor runs exactly once, from Button5; Apply opens no further dialog.
    EXPECT_EQ(penEdits, 1);
    const AllSpolygon& after = t.model().polygons;
    // The pen is stored as text; `TextToPen` returns an empty optional when the text cannot be
    // read.
    const auto pen = TextToPen(std::get<std::string>(after[1][0].aaa[SlotPen]));
    ASSERT_TRUE(pen.has_value());
    EXPECT_EQ(pen->width, 4);
    EXPECT_EQ(after[0][0].aaa, before[0][0].aaa);  // the box keeps everything
    // From g = 2 on, only the bodies other than A are checked; the box was checked just above.
    for (size_t g = 2; g < after.size(); ++g) {
        EXPECT_EQ(after[g][0].aaa[SlotPen], after[1][0].aaa[SlotPen]) << g;
        // Nothing else changed; slot 0 names the shape, which a rebuild renews.
        for (int slot = 1; slot < BodyValueCount; ++slot) {
            if (slot == SlotPen) continue;
            EXPECT_EQ(after[g][0].aaa[slot], before[g][0].aaa[slot]) << g << " slot " << slot;
        }
        EXPECT_EQ(after[g][0].ring, before[g][0].ring);
    }
    // The shapes show the new pen.
    for (size_t g = 1; g < after.size(); ++g) {
        const int s = t.chart->FindShape(static_cast<int>(g), 0);
        // A negative index from `FindShape` would mean the body has no shape.
        ASSERT_GE(s, 0);
        EXPECT_EQ(t.chart->bodySeries()->shape(s).pen.width, 4);
    }
}

TEST(BodyDialog, AsDefaultGivesANewBodyTheEditedValues) {
    GeologyFixture t;
    t.buildTwoBodies();
    // The queued colour is the answer to the colour question that Button7 asks.
    t.dialogs.colorAnswers.push_back(QColor(10, 20, 30));
    editBodyA(t, [](TBsetup111* d) {
        QTest::mouseClick(d->Button7, Qt::LeftButton);  // the colour through the seam
        d->Edit1->setText(QStringLiteral("420"));
        d->Edit5->setText(QStringLiteral("granite"));
        d->ComboBox1->setCurrentIndex(1);
        // Button8 stores the edited values as the defaults for new bodies.
        QTest::mouseClick(d->Button8, Qt::LeftButton);
    });
    const aaa edited = t.model().polygons[1][0].aaa;
    EXPECT_EQ(std::get<int32_t>(edited[SlotFillColor]), RgbColor(10, 20, 30));
    EXPECT_EQ(slotDouble(edited, SlotResistivity), 420);
    PolygonModel& m = t.model();
    ASSERT_TRUE(AddPolygon({{400, 85}, {500, 85}, {500, 95}, {400, 95}}, m.polygons, m.nodes));
    t.chart->RebuildShapes();
    const aaa& fresh = m.polygons.back()[0].aaa;
    // Slot 0 names the shape and is compared separately below; every other slot of the new body
    // must equal the edited body.
    for (int slot = 1; slot < BodyValueCount; ++slot) EXPECT_EQ(fresh[slot], edited[slot]) << "slot " << slot;
    EXPECT_NE(ShapeIdOf(m.polygons.back()[0]), ShapeIdOf(m.polygons[1][0]));
    // A new chart sets the standard values again.
    TPolygonChart other;
    // `DefaultBodyValues` is global and is not tied to the fixture, so resetting it when a chart
    // is built also keeps "granite" and 420 out of later tests.
    EXPECT_EQ(DefaultBodyValues, StandardBodyValues());
}

TEST(BodyDialog, LookButtonsDoNothingForTheBox) {
    GeologyFixture t;
    t.buildTwoBodies();
    t.chart->show();
    // A colour answer is queued on purpose: if Button7 asked for a colour for the box, `kinds()`
    // would list that question.
    t.dialogs.colorAnswers.push_back(QColor(1, 2, 3));
    bool opened = false;
    t.dialogs.onExec = [&](QDialog* d) {
        auto* body = qobject_cast<TBsetup111*>(d);
        if (!body) return int(QDialog::Rejected);
        opened = true;
        // A double-click outside every body opens the dialog for the box, with polygon 0 and no
        // shape (-1).
        EXPECT_EQ(body->polygonIndex, 0);
        EXPECT_EQ(body->shapeIndex, -1);
        for (QPushButton* b : {body->Button7, body->Button5, body->Button1, body->Button2})
            QTest::mouseClick(b, Qt::LeftButton);
        return int(QDialog::Rejected);
    };
    // Outside every body: the box sub-polygon.
    QTest::mouseDClick(t.chart.get(), Qt::LeftButton, {}, t.pixel(450, 50));
    EXPECT_TRUE(opened);
    // Only the body dialog itself was run; no colour was asked for.
    EXPECT_EQ(t.dialogs.kinds(), QStringList{QStringLiteral("exec")});
}

// ---- node dialog ----

TEST(NodeDialog, MovesANodeToTheTypedDepthOfTheAxisLabels) {
    GeologyFixture t;
    t.buildTwoBodies();
    t.chart->show();
    // These settings make the axis show (z - 100) * -1, so a node at depth 40 reads 60 and a typed
    // 45 maps back to depth 55.
    t.chart->leftAxis()->displayFactor = -1;
    t.chart->leftAxis()->displayOffset = -100;
    const int n = t.nodeAt(100, 40);
    // Both counters are recorded so the test can show that a dialog move adds no undo snapshot and
    // sends no change event.
    const int snapshots = t.model().undoSlotCount();
    const int changes = t.changes;
    t.dialogs.onExec = [&](QDialog* d) {
        auto* node = qobject_cast<Tndset*>(d);
        EXPECT_NE(node, nullptr);
        if (!node) return int(QDialog::Rejected);
        EXPECT_EQ(node->Edit1->text(), QStringLiteral("100"));
        EXPECT_EQ(node->Edit2->text(), QStringLiteral("60"));  // (40 - 100) * -1
        EXPECT_FALSE(node->CheckBox1->isChecked());
        node->Edit1->setText(QStringLiteral("120"));
        node->Edit2->setText(QStringLiteral("45"));
        node->CheckBox1->setChecked(true);
        // abcPicBtn3 confirms the dialog and applies the typed position.
        QTest::mouseClick(node->abcPicBtn3, Qt::LeftButton);
        return node->result();
    };
    // A right click on the node at (100, 40) opens the node dialog.
    QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, t.pixel(100, 40));
    const node& moved = t.model().nodes[n];
    EXPECT_EQ(moved.x, 120);
    EXPECT_EQ(moved.z, 55);  // 45 / -1 + 100
    EXPECT_TRUE(moved.fixed);
    // The body's shape follows; no snapshot, no change event.
    const BodyShape& s = t.chart->bodySeries()->shape(t.chart->FindShape(1, 0));
    EXPECT_NE(std::find_if(s.points.begin(), s.points.end(), [](const complex& p) { return p.re == 120 && p.im == 55; }),
              s.points.end());
    EXPECT_EQ(t.model().undoSlotCount(), snapshots);
    EXPECT_EQ(t.changes, changes);
}

TEST(NodeDialog, AMoveThatCrossesAnotherBodyIsPutBack) {
    GeologyFixture t;
    t.buildTwoBodies();
    t.chart->show();
    const int n = t.nodeAt(300, 40);
    const Tnodes nodesBefore = t.model().nodes;
    t.dialogs.onExec = [&](QDialog* d) {
        auto* node = qobject_cast<Tndset*>(d);
        if (!node) return int(QDialog::Rejected);
        // x = 700 puts the node inside body B, so A's outline would cross it.
        node->Edit1->setText(QStringLiteral("700"));  // into body B
        node->Edit2->setText(QStringLiteral("60"));
        QTest::mouseClick(node->abcPicBtn3, Qt::LeftButton);
        return node->result();
    };
    QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, t.pixel(300, 40));
    // The whole node table is compared, so the rejected move changes no node at all.
    EXPECT_EQ(t.model().nodes, nodesBefore);
    const BodyShape& s = t.chart->bodySeries()->shape(t.chart->FindShape(1, 0));
    // The shape still holds the old corner (300, 40), so it was redrawn back, or never moved.
    EXPECT_NE(std::find_if(s.points.begin(), s.points.end(), [](const complex& p) { return p.re == 300 && p.im == 40; }),
              s.points.end());
    EXPECT_EQ(t.model().nodes[n].x, 300);
}

TEST(NodeDialog, AFieldWithoutANumberKeepsItsCoordinate) {
    GeologyFixture t;
    t.buildTwoBodies();
    t.chart->show();
    const int n = t.nodeAt(100, 40);
    t.dialogs.onExec = [&](QDialog* d) {
        auto* node = qobject_cast<Tndset*>(d);
        if (!node) return int(QDialog::Rejected);
        // A cleared x field leaves x at 100, while the typed depth 50 is used as is because the
        // default axis shows depths unchanged.
        node->Edit1->clear();
        node->Edit2->setText(QStringLiteral("50"));
        QTest::mouseClick(node->abcPicBtn3, Qt::LeftButton);
        return node->result();
    };
    QTest::mouseClick(t.chart.get(), Qt::RightButton, {}, t.pixel(100, 40));
    EXPECT_EQ(t.model().nodes[n].x, 100);
    EXPECT_EQ(t.model().nodes[n].z, 50);
}

}  // namespace
}  // namespace quor
