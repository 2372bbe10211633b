// Helpers of the survey tests: scripted modal answers and small stations. The answering classes
// have names of their own: the main window's tests link them beside tests/scripted_dialogs.h.
#pragma once

#include <QStringList>

#include <QAction>
#include <QDialog>
#include <QMenu>

#include <deque>
#include <functional>

#include "ui/modal.h"
#include "core/project/dataconfig.h"

namespace quor::test {

// The survey tests' own scripted answers (named apart from tests/scripted_dialogs.h: both end up in
// one test program, where two classes of one name would share one vtable).
class PlanDialogs : public ModalDialogs {
public:
    QStringList messages;
    QStringList inputPrompts;
    // Empty queue or a null answer: Cancel (input then returns the default, as the real box does).
    std::deque<QString> inputAnswers;
    std::deque<QString> fileNames;     // empty queue: cancelled
    std::deque<bool> yesNoAnswers;
    QList<QWidget*> messageParents;  // the window each message was asked for
    void message(QWidget* parent, const QString&, const QString& text) override {
        messages << text;
        messageParents << parent;
    }
    bool yesNo(QWidget*, const QString&, const QString& text) override {
        messages << text;
        if (yesNoAnswers.empty()) return false;
        const bool a = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return a;
    }
    QString input(QWidget*, const QString&, const QString& prompt, const QString& def) override {
        inputPrompts << prompt + QStringLiteral(" [") + def + QStringLiteral("]");
        if (inputAnswers.empty()) return def;
        QString a = inputAnswers.front();
        inputAnswers.pop_front();
        return a.isNull() ? def : a;
    }
    // The same queue; an empty queue or a null answer is Cancel.
    bool inputQuery(QWidget*, const QString&, const QString& prompt, QString& answer) override {
        inputPrompts << prompt + QStringLiteral(" [") + answer + QStringLiteral("]");
        if (inputAnswers.empty()) return false;
        const QString a = inputAnswers.front();
        inputAnswers.pop_front();
        if (a.isNull()) return false;
        answer = a;
        return true;
    }
    // Runs the script on a window of ours instead of exec(); without one: Rejected.
    std::function<int(QDialog*)> onExec;
    int execDialog(QDialog* d) override { return onExec ? onExec(d) : 0; }
    QStringList openFilters;  // the filter of every open dialog shown
    QString openFileName(QWidget*, const QString&, const QString&, const QString& filter) override {
        openFilters << filter;
        return next();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return next(); }
    // A popup menu is answered by triggering the item of this text (none when empty or missing).
    QString popupChoice;
    QStringList popupMenus;  // the items of every menu shown, joined by '|'
    QAction* popup(QMenu* menu, const QPoint&) override {
        QStringList items;
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions()) {
            items << a->text();
            if (chosen == nullptr && !popupChoice.isEmpty() && a->text() == popupChoice) chosen = a;
        }
        popupMenus << items.join(QLatin1Char('|'));
        if (chosen != nullptr) chosen->trigger();
        return chosen;
    }

private:
    QString next() {
        if (fileNames.empty()) return {};
        QString a = fileNames.front();
        fileNames.pop_front();
        return a;
    }
};

struct ScopedPlanDialogs {
    PlanDialogs dialogs;
    ScopedPlanDialogs() { setModal(&dialogs); }
    ~ScopedPlanDialogs() { setModal(nullptr); }
};

// A station with the given layer tops (from 0), values of kind 0 and elevation.
inline StationData LayeredStation(arofdoubleM depths, arofdoubleM values, double elevation = 0.0) {
    StationData s;
    s.elevation = elevation;
    s.depth = std::move(depths);
    for (double& d : s.depth) d += elevation;
    s.params[0] = std::move(values);
    s.params[1] = arofdoubleM(s.params[0].size(), 1.0);
    s.hasParamKind = {true, true};  // a model of both kinds
    return s;
}

}  // namespace quor::test
