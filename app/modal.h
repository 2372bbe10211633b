// The seam for the GUI's own modal steps (message, question and input boxes, file dialogs),
// so that a test can answer them without a window blocking.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QAction;
class QDialog;
class QMenu;
class QPoint;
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
    // The same, also telling which of the filters ("Name (*.ext);;...") was chosen.
    virtual QString saveFileNameFiltered(QWidget* parent, const QString& caption, const QString& dir,
                                         const QString& filter, QString& selectedFilter);
    // Colour and font dialogs: false when cancelled (the value is then left as it was).
    virtual bool chooseColor(QWidget* parent, const QString& caption, QColor& color);
    virtual bool chooseFont(QWidget* parent, const QString& caption, QFont& font);
    // Shows one of the program's own dialogs modally and returns its result (QDialog::Accepted
    // or Rejected); tests fill and close the dialog instead.
    virtual int execDialog(QDialog* dialog);
    // Pops a menu up at a global position and returns the action chosen (nullptr for none).
    virtual QAction* execMenu(QMenu* menu, const QPoint& globalPos);
};

// The modal dialogs in use; tests install their own.
ModalDialogs& modal();
void setModal(ModalDialogs* dialogs);  // nullptr restores the real dialogs; caller keeps ownership

}  // namespace quor
