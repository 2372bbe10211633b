/*
 * Builds the "Set rectangle" tool dialog and asks for a rectangle through it. AskRectangle writes
 * the offered values into the four edits, runs the dialog modally, then parses each edit back.
 * AskChartRectangle wraps it for a chart, showing the left axis range in its display units and
 * converting the answers back. A text left as offered returns the offered double itself, so a
 * value is never rounded by passing through its text.
 */
#include "ui/pictures/rectdialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

#include <cmath>

#include "core/numerics/arrays.h"
#include "core/numerics/numtext.h"
#include "ui/chart/chart.h"
#include "ui/modal.h"

namespace quor {

Trectfrm::Trectfrm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("rectfrm"));
    setWindowTitle(QStringLiteral("Set rectangle"));
    resize(242, 250);
    auto* form = new QFormLayout(this);
    // Each edit starts at "0" and carries its own object name, as the check box does.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    CheckBox2 = new QCheckBox(this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    form->addRow(QStringLiteral("  Left"), Edit1);
    form->addRow(QStringLiteral("  Top"), Edit2);
    form->addRow(QStringLiteral("  Right"), Edit3);
    form->addRow(QStringLiteral("  Bottom"), Edit4);
    form->addRow(QStringLiteral("  Insert topography"), CheckBox2);
}

bool AskRectangle(QWidget* parent, const QString& caption, const double offered[4], double typed[4]) {
    Trectfrm rect(parent);
    QLineEdit* edits[4] = {rect.Edit1, rect.Edit2, rect.Edit3, rect.Edit4};
    QString texts[4];
    for (int i = 0; i < 4; ++i) {
        // Ten significant digits as the other dialogs show them; an unchanged text stands for
        // the offered value itself.
        texts[i] = QString::fromStdString(FloatToTextOrStar(10, offered[i]));
        edits[i]->setText(texts[i]);
    }
    modal().execDialog(&rect);
    // The edits are read in order. The first that is not a finite number stops the loop with a
    // message, leaving typed filled only up to that edge.
    for (int i = 0; i < 4; ++i) {
        const QString text = edits[i]->text().trimmed();
        const double v = text == texts[i] ? offered[i] : TextToFloatChecked(text.toStdString(), false, 0.0, 0.0);
        if (IsMissing(v) || !std::isfinite(v)) {
            modal().message(parent, caption,
                            QStringLiteral("\"") + text + QStringLiteral("\" is not a number: the picture is not placed."));
            return false;
        }
        typed[i] = v;
    }
    return true;
}

bool AskChartRectangle(QWidget* parent, const QString& caption, const Chart& chart, double& x1, double& y1,
                       double& x2, double& y2) {
    const ChartAxis* bottom = chart.bottomAxis();
    const ChartAxis* left = chart.leftAxis();
    // The left axis is shown as (value + offset) * factor. With offset 100 and factor 2, a minimum
    // of 10 is offered as 220, and a typed 230 comes back as 230 / 2 - 100 = 15.
    const double offset = left->displayOffset, factor = left->displayFactor;
    const double offered[4] = {bottom->minimum(), (left->minimum() + offset) * factor, bottom->maximum(),
                               (left->maximum() + offset) * factor};
    double typed[4];
    if (!AskRectangle(parent, caption, offered, typed)) return false;
    // The bottom axis is offered and returned unconverted.
    x1 = typed[0], x2 = typed[2];
    // Unchanged texts give back the ranges themselves.
    y1 = typed[1] == offered[1] ? left->minimum() : typed[1] / factor - offset;
    y2 = typed[3] == offered[3] ? left->maximum() : typed[3] / factor - offset;
    return true;
}

}  // namespace quor
