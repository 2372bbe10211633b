/*
 * Real implementations of the modal seam: each virtual forwards to the matching Qt static dialog,
 * or to exec on a dialog or menu. A file-level pointer chooses which ModalDialogs object modal()
 * hands out, so a test installs its own with setModal and every later call goes to it.
 */
#include "app/modal.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMenu>
#include <QInputDialog>
#include <QMessageBox>

namespace quor {

void ModalDialogs::message(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::information(parent, caption, text);
}

bool ModalDialogs::yesNo(QWidget* parent, const QString& caption, const QString& text) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Cancel gives back the default answer rather than the empty string QInputDialog returns then. An
// empty text confirmed with OK still comes back empty.
QString ModalDialogs::input(QWidget* parent, const QString& caption, const QString& prompt, const QString& def) {
    bool ok = false;
    QString s = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, def, &ok);
    return ok ? s : def;
}

QString ModalDialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString ModalDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString ModalDialogs::saveFileNameFiltered(QWidget* parent, const QString& caption, const QString& dir,
                                           const QString& filter, QString& selectedFilter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, &selectedFilter);
}

// QColorDialog returns an invalid colour on cancel; that case leaves the caller's colour untouched
// and returns false.
bool ModalDialogs::chooseColor(QWidget* parent, const QString& caption, QColor& color) {
    const QColor c = QColorDialog::getColor(color, parent, caption);
    if (!c.isValid()) return false;
    color = c;
    return true;
}

bool ModalDialogs::chooseFont(QWidget* parent, const QString& caption, QFont& font) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, font, parent, caption);
    if (ok) font = f;
    return ok;
}

// A null menu or dialog is not shown: execMenu gives nullptr, and execDialog gives 0, the value of
// QDialog::Rejected.
QAction* ModalDialogs::execMenu(QMenu* menu, const QPoint& globalPos) { return menu ? menu->exec(globalPos) : nullptr; }

int ModalDialogs::execDialog(QDialog* dialog) { return dialog ? dialog->exec() : 0; }

namespace {
ModalDialogs realDialogs;
// Starts at the built-in instance; the pointer never owns what it points to.
ModalDialogs* current = &realDialogs;
}  // namespace

ModalDialogs& modal() { return *current; }
void setModal(ModalDialogs* dialogs) { current = dialogs ? dialogs : &realDialogs; }

}  // namespace quor
