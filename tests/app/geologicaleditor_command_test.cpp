// Options > "Geological editor": the editor, created with the main window, takes its model from
// the first open model section and is shown with the bodies' own texts as labels.
#include <QApplication>
#include <QImage>
#include <QTest>

#include "mainform_fixture.h"
#include "ui/chart/charttools.h"
#include "views/geology/geologicaleditor.h"
#include "views/geology/polygonchart.h"

namespace quor {
namespace {

using test::MainFormTest;

struct SectionWithBox : test::NullModelSection {
    QImage picture{8, 4, QImage::Format_RGB32};
    const QImage* sectionPicture() const override { return &picture; }
};

TEST_F(MainFormTest, GeologicalEditorOpensOnTheFirstModelSection) {
    TMainForm& f = makeForm();
    EXPECT_TRUE(f.isConnected("Geologicaleditor1"));
    Teditboundfrm* editor = f.geologicalEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor, f.geologicalEditor());
    EXPECT_EQ(editor->windowTitle(), "Geological editor");
    EXPECT_FALSE(editor->isVisible());

    // No model section: the editor is shown, but nothing is loaded.
    f.runCommand("Geologicaleditor1");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->chartShown());
    editor->hide();

    // The second slot counts when the first is empty.
    SectionWithBox section;
    section.xMin = 0;
    section.xMax = 500;
    section.zTop = 0;
    section.zBottom = 60;
    section.picture.fill(QColor(10, 20, 30));
    viewRegistry().modelSections[1] = &section;
    f.runCommand("Geologicaleditor1");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->chartShown());
    EXPECT_FALSE(editor->PolygonChart1->labelByParameters);
    EXPECT_EQ(editor->PolygonChart1->model().boxX2, 500);
    EXPECT_EQ(editor->PolygonChart1->model().boxZ2, 60);
    EXPECT_EQ(editor->ChartTool1->picture.pixelColor(0, 0), QColor(10, 20, 30));
    viewRegistry().modelSections[1] = nullptr;
}

// Without a task bar the menu command is the way back to a minimised editor: it comes back as it
// was before (normal or maximised) and is the active window.
TEST_F(MainFormTest, TheEditorsCommandBringsBackAMinimisedEditor) {
    TMainForm& f = makeForm();
    f.show();
    Teditboundfrm* editor = f.geologicalEditor();
    ASSERT_NE(editor, nullptr);
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        f.runCommand("Geologicaleditor1");
        if (maximised) editor->showMaximized();
        editor->showMinimized();
        ASSERT_TRUE(editor->isMinimized());
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }));
        f.runCommand("Geologicaleditor1");
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(editor->isMinimized());
        EXPECT_EQ(editor->isMaximized(), maximised);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == editor; }));
        editor->showNormal();
        editor->hide();
    }
}

}  // namespace
}  // namespace quor
