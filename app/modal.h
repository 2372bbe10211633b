// The seam for the GUI's own modal steps (message, question and input boxes, file dialogs),
// so that a test can answer them without a window blocking.
#pragma once

#include <QString>

class QWidget;

namespace quor {

class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    virtual void message(QWidget* parent, const QString& caption, const QString& text);
    virtual bool yesNo(QWidget* parent, const QString& caption, const QString& text);
    // Cancel returns the default answer.
    virtual QString input(QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultAnswer);
    // Empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
};

// The modal dialogs in use; tests install their own.
ModalDialogs& modal();
void setModal(ModalDialogs* dialogs);  // nullptr restores the real dialogs; caller keeps ownership

}  // namespace quor
