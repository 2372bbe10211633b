// The Qt implementation of the core's host interface: status bar, message boxes and the
// view refresh of the main window.
#pragma once

#include "core/settings/host.h"

class QWidget;

namespace quor {

class TMainForm;

class QtHost : public Host {
public:
    explicit QtHost(TMainForm* mainForm) : mainForm_(mainForm) {}

    void setStatusText(int panel, const std::string& text) override;
    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultAnswer) override;
    void processMessages() override;
    void setMainWindowEnabled(bool enabled) override;
    void computeStationMisfit(StationData& station) override;
    // The survey windows: the "Line settings" dialog over the plan.
    bool showLinesDialog(SurveyPlan& plan) override;

private:
    TMainForm* mainForm_;
};

}  // namespace quor
