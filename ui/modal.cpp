#include "ui/modal.h"

#include <QAction>
#include <QApplication>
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
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>

#include <algorithm>
#include <vector>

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

// The top-level widget of a platform window, or null.
QWidget* widgetOfWindow(const QWindow* window) {
    if (!window) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// The window that `window` belongs to: its parent's window, else its transient parent.
QWidget* ownerOf(const QWidget* window) {
    if (QWidget* p = window->parentWidget()) return p->window();
    return window->windowHandle() ? widgetOfWindow(window->windowHandle()->transientParent()) : nullptr;
}

// True when `window` belongs to `owner`, directly or through windows between them.
bool ownedBy(const QWidget* window, const QWidget* owner) {
    int depth = 0;
    for (const QWidget* w = ownerOf(window); w && depth < 32; w = ownerOf(w), ++depth)
        if (w == owner) return true;
    return false;
}

bool staysOnTop(const QWidget* window) { return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The windows the user worked in, the latest last. Between a dialog that closes and the next
// activation no window is active; the latest of these still shown is the one in front then.
std::vector<QPointer<QWidget>>& activatedWindows() {
    static std::vector<QPointer<QWidget>> list;
    return list;
}

class ActivationTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen) {
                auto& list = activatedWindows();
                std::erase_if(list, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
                list.emplace_back(w);
                if (list.size() > 32) list.erase(list.begin());
            }
        }
        return false;
    }
};

void installActivationTracker() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ActivationTracker(app));
}

QWidget* latestShownActivated() {
    const auto& list = activatedWindows();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->isNull() && (*it)->isVisible()) return it->data();
    return nullptr;
}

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

Q_COREAPP_STARTUP_FUNCTION(installActivationTracker)

QWidget* DialogParent(QWidget* requested) {
    // A splash window stays on top of everything: it would hide the dialog that is about to open
    // (a message while the command-line file opens), so it gives way.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::SplashScreen && w->isVisible()) w->hide();
    QWidget* modalFront = QApplication::activeModalWidget();
    QWidget* front = modalFront ? modalFront : QApplication::activeWindow();
    if (front && !front->isVisible()) front = nullptr;
    if (!front) front = latestShownActivated();
    if (!front) return requested;
    if (!requested) return front;
    QWidget* asking = requested->window();
    // The active window itself, or a window of it that stands in front of it.
    if (asking == front || ownedBy(asking, front)) return requested;
    if (!asking->isVisible()) return front;
    // A modal dialog blocks the window that asks; a window that asking one owns, or one that
    // stays on top of it, covers it.
    if (front == modalFront || ownedBy(front, asking)) return front;
    if (staysOnTop(front) && !staysOnTop(asking)) return front;
    return requested;
}

void KeepInFrontOf(QWidget* window, QWidget* owner) {
    if (!window || !owner) return;
    QWidget* top = window->window();
    QWidget* ownerWindow = owner->window();
    if (top == ownerWindow || ownedBy(ownerWindow, top)) return;
    QWindow* ownerHandle = ownerWindow->windowHandle();
    if (!ownerHandle) return;
    // The platform window, which carries the transient parent. Not through winId(): that marks
    // the window native, and Qt then makes every other child of its parent widget native as
    // well. A dialog whose parent is a widget inside a window that composes an OpenGL widget
    // (the 3D viewer's view) turned that OpenGL widget and its neighbours into native raster
    // windows, which the window's OpenGL composition can no longer draw: after the dialog
    // closed only the OpenGL area was repainted, under a window manager for good.
    top->createWinId();
    if (QWindow* handle = top->windowHandle()) handle->setTransientParent(ownerHandle);
}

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
    QMessageBox::information(DialogParent(parent), caption, text);
}

bool ModalDialogs::yesNo(QWidget* parent, const QString& caption, const QString& text) {
    return QMessageBox::question(DialogParent(parent), caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool ModalDialogs::okCancel(QWidget* parent, const QString& caption, const QString& text) {
    return QMessageBox::question(DialogParent(parent), caption, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

YesNoCancel ModalDialogs::yesNoCancel(QWidget* parent, const QString& caption, const QString& text) {
    const auto b = QMessageBox::question(DialogParent(parent), caption, text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (b == QMessageBox::Yes)
        return YesNoCancel::Yes;
    return b == QMessageBox::No ? YesNoCancel::No : YesNoCancel::Cancel;
}

int ModalDialogs::twoButtons(QWidget* parent, const QString& caption, const QString& text, const QString& first,
                             const QString& second) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, DialogParent(parent));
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
    QInputDialog box(DialogParent(parent));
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
    return QFileDialog::getOpenFileName(DialogParent(parent), caption, dir, ConvertFileFilter(filter));
}

QString ModalDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return QFileDialog::getSaveFileName(DialogParent(parent), caption, dir, ConvertFileFilter(filter));
}

namespace {

FileChoice runFileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                         int filterIndex, const QString& initialName, bool save) {
    QFileDialog dlg(DialogParent(parent), caption, dir);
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
    return QFileDialog::getExistingDirectory(DialogParent(parent), caption, dir);
}

bool ModalDialogs::chooseFont(QWidget* parent, QFont& font) {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, font, DialogParent(parent));
    if (ok)
        font = f;
    return ok;
}

bool ModalDialogs::chooseColor(QWidget* parent, QColor& color) {
    QColor c = QColorDialog::getColor(color, DialogParent(parent));
    if (!c.isValid())
        return false;
    color = c;
    return true;
}

bool ModalDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dlg(&printer, DialogParent(parent));
    return dlg.exec() == QDialog::Accepted;
}

int ModalDialogs::execDialog(QDialog* dialog) {
    if (!dialog) return 0;
    KeepInFrontOf(dialog, DialogParent(dialog->parentWidget()));
    return dialog->exec();
}

QAction* ModalDialogs::popup(QMenu* menu, const QPoint& globalPos) { return menu ? menu->exec(globalPos) : nullptr; }

namespace {
ModalDialogs realDialogs;
ModalDialogs* current = &realDialogs;
}  // namespace

ModalDialogs& modal() { return *current; }
void setModal(ModalDialogs* dialogs) { current = dialogs ? dialogs : &realDialogs; }

}  // namespace quor
