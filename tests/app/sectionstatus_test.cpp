// The status bar of the main window while the mouse moves over the sections of a profile window.
#include <QApplication>
#include <QMouseEvent>

#include "app/views/layout.h"
#include "core/model_fixtures.h"
#include "mainform_fixture.h"
#include "views/section/modelsection.h"

namespace quor {
namespace {

class SectionStatusBar : public test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        std::vector<StationData> st;
        for (int i = 0; i < 5; ++i) {
            StationData s = test::makeModelStation({100, 10, 300}, {}, {5, 10}, 0.0, "P" + std::to_string(i));
            test::setCurves(s, {1, 2, 5}, {100, 90, 80}, {});
            s.linePos = 10.0 * i;
            st.push_back(std::move(s));
        }
        test::installProject(std::move(st), 0);
        project.profile.sp = {1, 2, 5};
        project.profile.hasDataKind = {true, false};
        project.profile.hasParamKind = {true, false};
        ProgramStyle = 0;
        TMainForm& f = makeForm();
        f.resize(1200, 800);
        f.show();
        CreateLayout(f.displayState(), 0);
        section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[0]);
        ASSERT_NE(section, nullptr);
        section->replot();
    }

    void hover(QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), section->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(section, &e);
    }

    TModelSection* section = nullptr;
};

TEST_F(SectionStatusBar, HoveringTheModelSectionShowsItsTextInTheStatusBar) {
    const QRectF r = section->imageTool->plotRect().normalized();
    // Over the third station (position 20), inside its first layer.
    const int x = qRound(section->bottomAxis()->valueToPixel(20.0));
    const int y = qRound(r.top() + 2);
    form->setStatusPanelText(1, "left over");
    hover(QPoint(x, y));
    const std::string text = section->statusText();
    EXPECT_NE(text.find(" station 3 layer 1"), std::string::npos) << text;
    EXPECT_EQ(form->statusPanelText(1).toStdString(), text);
    // Off the columns the bar follows with the cursor position alone.
    hover(QPoint(x, qRound(r.bottom() - 1)));
    EXPECT_EQ(form->statusPanelText(1).toStdString(), section->statusText());
}

}  // namespace
}  // namespace quor
