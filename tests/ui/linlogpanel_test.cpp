// The "LinLog options" panel of the axis editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include "ui/chart/linlogpanel.h"
#include "ui/modal.h"

namespace quor {
namespace {

// Collects the text of each message in place of showing a box, so the tests can read and count
// what the panel reports.
class RecordingDialogs : public ModalDialogs {
public:
    QStringList messages;
    void message(QWidget*, const QString&, const QString& text) override { messages << text; }
};

struct PanelFixture {
    AxisLook look;
    RecordingDialogs dialogs;
    int optionCalls = 0, roundedCalls = 0;
    std::unique_ptr<LinLogOptionsPanel> panel;
    PanelFixture(bool logarithmic) {
        look.logarithmic = logarithmic;
        look.minimum = -10;
        look.maximum = 100;
        // The recorder becomes the modal seam before the panel is built, so every message from the
        // panel goes to it.
        setModal(&dialogs);
        panel = std::make_unique<LinLogOptionsPanel>(look);
        panel->onOptionsChanged = [this] { ++optionCalls; };
        panel->onRoundedLimitsChanged = [this] { ++roundedCalls; };
    }
    // The recorder dies with the fixture, so the seam is cleared here and later tests do not reach
    // a destroyed object.
    ~PanelFixture() { setModal(nullptr); }
};

TEST(LinLogPanel, ShowsTheLookAndStoresChanges) {
    for (bool logarithmic : {true, false}) {
        PanelFixture f(logarithmic);
        EXPECT_EQ(f.panel->group()->isEnabled(), logarithmic);
        // The fixture sets neither the decade shift nor the minimum decade, so 3 and "0.01" are
        // the look's starting values.
        EXPECT_EQ(f.panel->decShiftBox()->value(), 3);
        EXPECT_EQ(f.panel->minDecValueBox()->text(), "0.01");
        QWidget* group = f.panel->group();
        // isEnabledTo checks the box's own state, which still holds when the group itself is
        // disabled on a linear axis.
        EXPECT_FALSE(f.panel->minDecValueBox()->isEnabledTo(group));
        f.panel->decShiftBox()->setValue(7);
        EXPECT_EQ(f.look.decadeShift, 7);
        f.panel->minDecBox()->setChecked(true);
        EXPECT_TRUE(f.look.minDecadeOn);
        EXPECT_TRUE(f.panel->minDecValueBox()->isEnabledTo(group));
        EXPECT_FALSE(f.panel->decShiftBox()->isEnabledTo(group));
        // Only a logarithmic axis recomputes on a lin-log option.
        EXPECT_EQ(f.optionCalls, logarithmic ? 2 : 0);
        f.panel->roundedLimitsBox()->setChecked(true);
        EXPECT_TRUE(f.look.roundedLimits);
        EXPECT_EQ(f.roundedCalls, 1);
        f.panel->setLogarithmicChecked(!logarithmic);
        EXPECT_EQ(f.panel->group()->isEnabled(), !logarithmic);
    }
}

TEST(LinLogPanel, MinDecValueTakenOnlyInRangeAndWithFocus) {
    PanelFixture f(true);
    f.panel->minDecBox()->setChecked(true);
    // Cleared so that only the edits of the value box are counted below.
    f.optionCalls = 0;
    QLineEdit* box = f.panel->minDecValueBox();
    // Without the focus the text is not read.
    box->setText("4");
    EXPECT_EQ(f.look.minDecade, 0.01);
    f.panel->show();
    QApplication::setActiveWindow(f.panel.get());
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    struct Case {
        const char* text;
        double want;
        bool message;
    } cases[] = {
        {"5", 5, false}, {"0", 5, false}, {"-3", 5, false}, {"100", 5, false}, {"250", 5, false},
        {"abc", 5, true}, {"", 5, false},  {"99.5", 99.5, false}, {"2,5", 2.5, false},
    };
    int calls = 0;
    for (const Case& c : cases) {
        f.dialogs.messages.clear();
        box->setText(c.text);
        EXPECT_EQ(f.look.minDecade, c.want) << c.text;
        EXPECT_EQ(f.dialogs.messages.size(), c.message ? 1 : 0) << c.text;
        if (c.message) {
            EXPECT_EQ(f.dialogs.messages.value(0), "'abc' is not a valid floating point value");
        }
        // Only the cases that take a value count a call: "5", "99.5" and "2,5", so 3 calls.
        if (f.look.minDecade != 5 || std::string(c.text) == "5") ++calls;
    }
    EXPECT_EQ(f.optionCalls, calls);
}

}  // namespace
}  // namespace quor
