#include "ui/modal.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace quor {

QStringList FileFilterList(const QString& pipeFilter) {
    if (!pipeFilter.contains(QLatin1Char('|')))
        return pipeFilter.isEmpty() ? QStringList() : pipeFilter.split(QStringLiteral(";;"));
    QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QStringLiteral("*");
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        // A caption that already lists its patterns in brackets would show them twice.
        if (name.endsWith(QLatin1Char(')')) && name.contains(QLatin1Char('(')))
            name = name.left(name.lastIndexOf(QLatin1Char('('))).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name.isEmpty() ? patterns : name, patterns);
    }
    return out;
}

QString ConvertFileFilter(const QString& pipeFilter) { return FileFilterList(pipeFilter).join(QStringLiteral(";;")); }

namespace {

// The patterns of filter i (1-based): "*.x", "*.y".
QStringList filterPatterns(const QString& filter, int index) {
    const QStringList filters = FileFilterList(filter);
    if (index < 1 || index > filters.size())
        return {};
    const QString& f = filters[index - 1];
    const qsizetype open = f.lastIndexOf(QLatin1Char('(')), close = f.lastIndexOf(QLatin1Char(')'));
    const QString inside = open >= 0 && close > open ? f.mid(open + 1, close - open - 1) : f;
    return inside.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A suffix a user types as a file type ("png", "mod1d"), not a part of the name ("2" in "line1.2").
bool looksLikeFileType(const QString& suffix) {
    if (suffix.isEmpty() || suffix.size() > 5)
        return false;
    bool letter = false;
    for (const QChar c : suffix) {
        if (!c.isLetterOrNumber())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

}  // namespace

QString FilterExtension(const QString& filter, int filterIndex) {
    for (const QString& p : filterPatterns(filter, filterIndex)) {
        if (!p.startsWith(QStringLiteral("*.")))
            continue;
        const QString ext = p.mid(2);
        if (!ext.isEmpty() && !ext.contains(QLatin1Char('*')) && !ext.contains(QLatin1Char('?')))
            return QLatin1Char('.') + ext;
    }
    return {};
}

QString WithFilterExtension(const QString& fileName, const QString& filter, int filterIndex) {
    const QString ext = FilterExtension(filter, filterIndex);
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const QString base = fileName.mid(slash + 1);
    if (ext.isEmpty() || base.isEmpty())
        return fileName;
    for (const QString& p : filterPatterns(filter, filterIndex)) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(base).hasMatch())
            return fileName;
    }
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && looksLikeFileType(base.mid(dot + 1)))
        return fileName.left(slash + 1 + dot) + ext;
    return fileName + ext;
}

void ModalDialogs::message(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::information(parent, caption, text);
}

bool ModalDialogs::yesNo(QWidget* parent, const QString& caption, const QString& text) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool ModalDialogs::okCancel(QWidget* parent, const QString& caption, const QString& text) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

YesNoCancel ModalDialogs::yesNoCancel(QWidget* parent, const QString& caption, const QString& text) {
    const auto b = QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                         QMessageBox::Yes);
    if (b == QMessageBox::Yes)
        return YesNoCancel::Yes;
    return b == QMessageBox::No ? YesNoCancel::No : YesNoCancel::Cancel;
}

int ModalDialogs::twoButtons(QWidget* parent, const QString& caption, const QString& text, const QString& first,
                             const QString& second) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    QPushButton* b1 = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* b2 = box.addButton(second, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel)->hide();
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == b1)
        return 0;
    if (box.clickedButton() == b2)
        return 1;
    return -1;
}

int InputBoxMinimumWidth(const QFontMetrics& metrics, const QString& caption) {
    // The title bar's buttons and margins take about this much beside the caption.
    constexpr int TitleBarExtra = 110;
    return std::max(240, metrics.horizontalAdvance(caption) + TitleBarExtra);
}

namespace {

// An input box wide enough to show its whole caption in the title bar.
bool runInputBox(QWidget* parent, const QString& caption, const QString& prompt, QString& text) {
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(text);
    // The box lays itself out to its contents' minimum: the prompt's line holds the width.
    if (auto* label = box.findChild<QLabel*>())
        label->setMinimumWidth(InputBoxMinimumWidth(box.fontMetrics(), caption));
    if (box.exec() != QDialog::Accepted)
        return false;
    text = box.textValue();
    return true;
}

}  // namespace

QString ModalDialogs::input(QWidget* parent, const QString& caption, const QString& prompt, const QString& def) {
    QString s = def;
    return runInputBox(parent, caption, prompt, s) ? s : def;
}

bool ModalDialogs::inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& answer) {
    return runInputBox(parent, caption, prompt, answer);
}

QString ModalDialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, ConvertFileFilter(filter));
}

QString ModalDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, ConvertFileFilter(filter));
}

namespace {

FileChoice runFileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                         int filterIndex, const QString& initialName, bool save) {
    QFileDialog dlg(parent, caption, dir);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FileFilterList(pipeFilter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(qBound(1, filterIndex, int(filters.size())) - 1));
    }
    const int startIndex = filters.isEmpty() ? 1 : qBound(1, filterIndex, int(filters.size()));
    if (save) {
        // The name offered and the name typed carry the extension of the chosen filter: a name
        // typed without one gets it, and choosing another filter changes the name's.
        dlg.setDefaultSuffix(FilterExtension(pipeFilter, startIndex).mid(1));
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, filters, pipeFilter](const QString& f) {
            const int index = int(filters.indexOf(f)) + 1;
            dlg.setDefaultSuffix(FilterExtension(pipeFilter, index).mid(1));
            if (auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit && !edit->text().isEmpty())
                edit->setText(WithFilterExtension(edit->text(), pipeFilter, index));
        });
    }
    if (!initialName.isEmpty())
        dlg.selectFile(save ? WithFilterExtension(initialName, pipeFilter, startIndex) : initialName);
    FileChoice choice;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return choice;
    const int idx = int(filters.indexOf(dlg.selectedNameFilter()));
    choice.filterIndex = idx >= 0 ? idx + 1 : 1;
    choice.fileName = dlg.selectedFiles().first();
    if (save)
        choice.fileName = WithFilterExtension(choice.fileName, pipeFilter, choice.filterIndex);
    return choice;
}

}  // namespace

FileChoice ModalDialogs::openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                                  int filterIndex) {
    return runFileDialog(parent, caption, dir, pipeFilter, filterIndex, QString(), false);
}

FileChoice ModalDialogs::saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                                  int filterIndex, const QString& initialName) {
    return runFileDialog(parent, caption, dir, pipeFilter, filterIndex, initialName, true);
}

QString ModalDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& dir) {
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

bool ModalDialogs::chooseFont(QWidget* parent, QFont& font) {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, font, parent);
    if (ok)
        font = f;
    return ok;
}

bool ModalDialogs::chooseColor(QWidget* parent, QColor& color) {
    QColor c = QColorDialog::getColor(color, parent);
    if (!c.isValid())
        return false;
    color = c;
    return true;
}

bool ModalDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dlg(&printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

int ModalDialogs::execDialog(QDialog* dialog) { return dialog ? dialog->exec() : 0; }

QAction* ModalDialogs::popup(QMenu* menu, const QPoint& globalPos) { return menu ? menu->exec(globalPos) : nullptr; }

namespace {
ModalDialogs realDialogs;
ModalDialogs* current = &realDialogs;
}  // namespace

ModalDialogs& modal() { return *current; }
void setModal(ModalDialogs* dialogs) { current = dialogs ? dialogs : &realDialogs; }

}  // namespace quor
