// A scripted GUI seam for the window tests: answers every modal step from queues and records
// the messages shown; installed for the life of the object.
#pragma once

#include <QDialog>
#include <QMenu>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

#include "app/modal.h"

namespace quor::test {

class ScriptedModal : public ModalDialogs {
public:
    ScriptedModal() { setModal(this); }
    ~ScriptedModal() override { setModal(nullptr); }

    std::deque<QString> fileNames;        // open and save dialogs; empty queue = cancelled
    std::deque<QString> selectedFilters;  // for the filtered save dialog
    std::deque<QString> inputs;           // input boxes; empty queue = cancelled
    QStringList messages;                 // every message shown
    QStringList fileFilters;              // the filters the file dialogs were given
    QStringList inputCaptions, inputPrompts, inputDefaults;
    // Runs in place of a dialog's modal loop; returns the dialog's result. Without one the
    // dialog is rejected.
    std::function<int(QDialog*)> onDialog;
    // Chooses from a popup menu; without one nothing is chosen.
    std::function<QAction*(QMenu*)> onMenu;
    std::deque<QColor> colors;  // colour dialog answers; empty queue = cancelled
    std::deque<QFont> fonts;    // font dialog answers; empty queue = cancelled
    int dialogCount = 0;
    int menuCount = 0;

    void message(QWidget*, const QString&, const QString& text) override { messages << text; }
    bool yesNo(QWidget*, const QString&, const QString& text) override {
        messages << text;
        return true;
    }
    QString input(QWidget*, const QString& caption, const QString& prompt, const QString& def) override {
        inputCaptions << caption;
        inputPrompts << prompt;
        inputDefaults << def;
        if (inputs.empty()) return def;
        QString s = inputs.front();
        inputs.pop_front();
        return s;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString& filter) override {
        return nextFile(filter);
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString& filter) override {
        return nextFile(filter);
    }
    QString saveFileNameFiltered(QWidget*, const QString&, const QString&, const QString& filter,
                                 QString& selected) override {
        if (!selectedFilters.empty()) {
            selected = selectedFilters.front();
            selectedFilters.pop_front();
        }
        return nextFile(filter);
    }
    bool chooseColor(QWidget*, const QString&, QColor& color) override {
        if (colors.empty()) return false;
        color = colors.front();
        colors.pop_front();
        return true;
    }
    bool chooseFont(QWidget*, const QString&, QFont& font) override {
        if (fonts.empty()) return false;
        font = fonts.front();
        fonts.pop_front();
        return true;
    }
    int execDialog(QDialog* dialog) override {
        ++dialogCount;
        return onDialog ? onDialog(dialog) : QDialog::Rejected;
    }
    QAction* execMenu(QMenu* menu, const QPoint&) override {
        ++menuCount;
        return onMenu ? onMenu(menu) : nullptr;
    }

private:
    QString nextFile(const QString& filter) {
        fileFilters << filter;
        if (fileNames.empty()) return {};
        QString s = fileNames.front();
        fileNames.pop_front();
        return s;
    }
};

}  // namespace quor::test
