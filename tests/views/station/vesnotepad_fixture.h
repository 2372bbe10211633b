// The VES notepad on its own, with scripted dialogs and helpers that type into its grid.
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

#include "ui/chart/chartseries.h"
#include "ui/grid/stringgrid.h"
#include "core/numerics/numtext.h"
#include "core/settings/messages.h"
#include "scripted_dialogs.h"
#include "views/station/vesnotepad.h"

namespace quor::test {

class NotepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        language = 0;
        scoped = std::make_unique<ScopedDialogs>(dialogs);
        f = std::make_unique<Tfrmeditor>();
        setArray(0);
    }
    void TearDown() override {
        f.reset();
        scoped.reset();
    }

    StringGrid& grid() { return *f->AdvStringGrid1; }
    QString cell(int c, int r) { return grid().cell(c, r); }
    double value(int c, int r) { return TextToFloatChecked(cell(c, r).toStdString(), true, 0, 0); }
    // Types a text into a cell as the user would; true when the grid took it.
    bool type(int c, int r, const QString& text) { return grid().editCell(c, r, text); }
    // Types a row: spacing, MN, dU, I (empty texts are skipped).
    void typeRow(int r, const QString& s, const QString& mn, const QString& du, const QString& i) {
        const QString texts[] = {s, mn, du, i};
        for (int c = 1; c <= 4; ++c)
            if (!texts[c - 1].isEmpty()) {
                EXPECT_TRUE(type(c, r, texts[c - 1])) << "col " << c << " row " << r;
            }
    }
    // The user picks an array type in the list.
    void setArray(int index) {
        f->ComboBox1->setCurrentIndex(index);
        f->ComboBox1Change(f->ComboBox1);
    }
    void setBinf(const QString& text) {
        f->Edit5->setText(text);
        f->Edit5Change();
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<ScopedDialogs> scoped;
    std::unique_ptr<Tfrmeditor> f;
};

}  // namespace quor::test
