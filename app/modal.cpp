#include "app/modal.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace quor {

void ModalDialogs::message(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::information(parent, caption, text);
}

bool ModalDialogs::yesNo(QWidget* parent, const QString& caption, const QString& text) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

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

namespace {
ModalDialogs realDialogs;
ModalDialogs* current = &realDialogs;
}  // namespace

ModalDialogs& modal() { return *current; }
void setModal(ModalDialogs* dialogs) { current = dialogs ? dialogs : &realDialogs; }

}  // namespace quor
