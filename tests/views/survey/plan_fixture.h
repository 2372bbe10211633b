// A "Line settings" dialog over a small plan, shown offscreen with a laid-out chart.
#pragma once

#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ui/chart/chart.h"
#include "core/files/nativefile.h"
#include "core/project/project.h"
#include "core/settings/settings.h"
#include "views/survey/stationplan.h"
#include "ui/viewkit/displaystate.h"
#include "ui/viewkit/surveyglobals.h"
#include "core/numerics/numtext.h"
#include <QLineEdit>
#include "survey_support.h"

namespace quor::test {

inline p3 Station(const std::string& name, double x, double y, double z = 0.0) {
    p3 s;
    s.name = name;
    s.x = x;
    s.y = y;
    s.z = z;
    return s;
}

struct PlanFixture {
    QTemporaryDir dir;
    ScopedPlanDialogs scripted;
    SurveyPlan plan;
    ProfileData profile;
    DisplayState display;  // what the dialog's axes follow
    std::unique_ptr<TFormsurv> form;

    PlanFixture() {
        SetSettingsFilePath(dir.filePath("settings.in").toStdString());
        newProjectFlag = true;
    }
    ~PlanFixture() {
        form.reset();
        SetSettingsFilePath("");
    }
    // Builds the dialog over the plan and the project lines (one project line per polyline,
    // flagged stations of line 0 assigned) and lays it out. With resetFirst the view is reset
    // before the dialog is shown, as the program's commands do, so that its first drawing is
    // of these stations.
    void open(const ar3& stations, const ararofcomplexM& lines = {}, bool resetFirst = false) {
        plan.stations = stations;
        plan.lines = lines;
        profile.lines.assign(lines.size(), linedata{});
        for (size_t k = 0; k < lines.size(); ++k) profile.lines[k].points = lines[k];
        plan.activeLine = lines.empty() ? 0 : 1;
        form = std::make_unique<TFormsurv>(display);
        form->Attach(plan, profile);
        form->resize(800, 600);
        if (resetFirst) form->ResetPlanView(false);
        form->show();
        form->ResetPlanView(false);
        form->FormShow();
        layout();
    }
    void layout() {
        form->Chart1->replot(QCustomPlot::rpImmediateRefresh);
        form->Chart1->prepare();
    }
    QPoint pixel(double x, double y) const { return form->PlanToPixel(x, y).toPoint(); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(form->Chart1, b, {}, p); }
    void clickStation(size_t i, Qt::MouseButton b = Qt::LeftButton) {
        click(pixel(plan.stations[i].x, plan.stations[i].y), b);
    }
    int flagged() const {
        int n = 0;
        for (const p3& s : plan.stations) n += s.onLine ? 1 : 0;
        return n;
    }
};

}  // namespace quor::test
