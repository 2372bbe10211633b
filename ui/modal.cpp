#include "ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/settings/messages.h"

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
        else if (name.endsWith(QLatin1Char(']')) && name.contains(QLatin1Char('[')))
            name = name.left(name.lastIndexOf(QLatin1Char('['))).trimmed();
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

// True when `window` stands in front of `other`: `other` is reached from it through parent
// windows and transient parents (a window kept in front of another one keeps its parent).
bool standsOver(const QWidget* window, const QWidget* other, int depth = 0) {
    const QWidget* w = window;
    for (; w && depth < 32; ++depth) {
        const QWidget* parentWindow = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        const QWidget* transient = w->windowHandle() ? widgetOfWindow(w->windowHandle()->transientParent()) : nullptr;
        if (parentWindow == other || transient == other) return true;
        // The transient parent is where the window manager keeps it; the parent otherwise.
        if (transient && transient != w && standsOver(transient, other, depth + 1)) return true;
        w = parentWindow;
    }
    return false;
}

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

QWidget* CoveringWindow(const QWidget* window, const QWidget* except) {
    const QWidget* top = window ? window->window() : nullptr;
    if (top && staysOnTop(top)) return nullptr;
    const QWidget* leaving = except ? except->window() : nullptr;
    const auto covers = [&](QWidget* w) {
        if (!w || !w->isWindow() || !w->isVisible() || w->isMinimized() || !staysOnTop(w)) return false;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return false;
        if (w == top || w == leaving) return false;
        if (leaving && standsOver(w, leaving)) return false;
        return !(top && standsOver(top, w));
    };
    const auto& activated = activatedWindows();
    for (auto it = activated.rbegin(); it != activated.rend(); ++it)
        if (!it->isNull() && covers(it->data())) return it->data();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (covers(w)) return w;
    return nullptr;
}

QWidget* FrontOwner(QWidget* requested, const QWidget* window) {
    QWidget* owner = DialogParent(requested);
    if (QWidget* cover = CoveringWindow(owner, window)) return cover;
    return owner;
}

void KeepInFrontOfCover(QWidget* dialog) {
    if (!dialog) return;
    QWidget* parent = dialog->parentWidget();
    if (QWidget* cover = CoveringWindow(parent ? parent->window() : nullptr, dialog)) KeepInFrontOf(dialog, cover);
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

namespace {

// Watches a window on top that windows of ours were shown in front of: when it hides, those still
// shown go back in front of their parent's window, which the window manager would otherwise raise
// over them.
class CoverWatch : public QObject {
public:
    explicit CoverWatch(QWidget* cover) : QObject(cover), cover_(cover) {
        setObjectName(QStringLiteral("quorCoverWatch"));
        cover->installEventFilter(this);
    }
    void keep(QWidget* window) {
        std::erase_if(kept_, [window](const QPointer<QWidget>& p) { return p.isNull() || p == window; });
        kept_.emplace_back(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == cover_ && event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [this] { giveBack(); });
        return false;
    }

private:
    void giveBack() {
        if (cover_->isVisible()) return;
        const auto kept = std::exchange(kept_, {});
        for (const QPointer<QWidget>& w : kept) {
            if (w.isNull() || !w->isVisible() || !w->windowHandle()) continue;
            if (w->windowHandle()->transientParent() != cover_->windowHandle()) continue;
            QWidget* parent = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            if (!parent || !parent->isVisible()) continue;
            w->hide();
            KeepInFrontOf(w, parent);
            w->show();
        }
    }

    QWidget* cover_;
    std::vector<QPointer<QWidget>> kept_;
};

}  // namespace

void ShowInFront(QWidget* window, bool activate) {
    if (!window) return;
    QWidget* top = window->window();
    QWidget* parent = top->parentWidget() ? top->parentWidget()->window() : nullptr;
    QWidget* cover = CoveringWindow(parent, top);
    // A window manager learns a window's transient parent when the window is mapped: one on screen
    // that a window on top has covered since is mapped again to stand in front of that one.
    if (cover && top->isVisible() && !standsOver(top, cover)) top->hide();
    const QWindow* keptBy = top->windowHandle() ? top->windowHandle()->transientParent() : nullptr;
    KeepInFrontOf(top, cover ? cover : parent);
    // Likewise one still shown (or minimised) whose transient parent changes here: a window kept in
    // front of a window on top that has been minimised since (a window manager minimises the
    // window on top together with the windows in front of it) now belongs to its own window again,
    // and would otherwise stay behind it, in front of a window that is no longer there.
    if (top->isVisible() && top->windowHandle() && top->windowHandle()->transientParent() != keptBy) top->hide();
    if (cover) {
        auto* watch = cover->findChild<CoverWatch*>(QStringLiteral("quorCoverWatch"), Qt::FindDirectChildrenOnly);
        if (!watch) watch = new CoverWatch(cover);
        watch->keep(top);
    }
    // Shown without the keyboard: the window the user works in keeps it. A window manager is told
    // through the window's user time when it maps the window; a platform that activates every
    // window it shows gets the working window back right after.
    QPointer<QWidget> working = activate ? nullptr : QApplication::activeWindow();
    const bool quiet = !activate && !top->isVisible();
    if (quiet) top->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->show();
    if (quiet) {
        top->setAttribute(Qt::WA_ShowWithoutActivating, false);
        if (QWindow* handle = top->windowHandle()) handle->setProperty("_q_showWithoutActivating", QVariant());
    }
    top->raise();
    if (activate) top->activateWindow();
    else if (working && working != top && working->isVisible()) working->activateWindow();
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

QString SavedFileName(const QString& chosen, const QString& filter, int filterIndex, SaveNaming naming) {
    return naming == SaveNaming::AsTyped ? chosen : WithFilterExtension(chosen, filter, filterIndex);
}

namespace {

// A message box wide enough to show its whole caption in the title bar: Qt leaves room beside the
// caption for less than a window manager's title bar buttons take, and a box of short text or of
// buttons only would cut it off. The width goes to the row of buttons, which spans the box: the
// box sizes itself from its layout's minimum width with the text unwrapped, and wraps the text
// (at blanks, or anywhere in a word wider than the screen allows) only when that is too wide. A
// minimum on the text itself would hide how wide the text is: the box stayed narrow and cut it.
// Never wider than the box may grow on the screen, so that the buttons are not cut instead.
void fitCaption(QMessageBox& box) {
    auto* buttons = box.findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"));
    if (!buttons) return;
    int width = InputBoxMinimumWidth(box.fontMetrics(), box.windowTitle());
    QWidget* parent = box.parentWidget();
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        // The widest the box makes itself (its hard limit), less the margins around the buttons.
        const int screenWidth = screen->availableGeometry().width();
        const int widest = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
        const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
        width = std::min(width, widest - margins.left() - margins.right());
    }
    // Never below what the buttons need: a minimum set on the row takes the place of its own.
    buttons->setMinimumWidth(std::max(width, buttons->minimumSizeHint().width()));
}

// The text with the middle of every word longer than a screen of lines (a path of many thousand
// characters) left out: its beginning and its end stay, joined by an ellipsis.
QString ElideOverlongWords(const QString& text) {
    constexpr qsizetype Longest = 1000, Kept = Longest / 2 - 20;
    QString out;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text[end].isSpace()) ++end;
        if (end - start > Longest)
            out += text.mid(start, Kept) + QChar(0x2026) + text.mid(end - Kept, Kept);
        else
            out += text.mid(start, end - start);
        while (end < text.size() && text[end].isSpace()) out += text[end++];
        start = end;
    }
    return out;
}

// A message box that shows the whole of its text. QMessageBox sizes itself and wraps a long text
// at blanks; for a word wider than the box may grow (a long path) it sets the label's text to
// break anywhere, but the label lays its text out anew before drawing it, at blanks only, and the
// word was cut at the box's edge. Here the wrapped text breaks at blanks and, inside a word too
// wide for a line, anywhere: for the box's height as in the drawing. The text can be selected (a
// path to copy from a message); a selectable label keeps its text in the document whose wrapping
// is set here. A text too tall for the screen (many lines) scrolls within the box, which then
// takes the screen's height and no more, its buttons on the screen; a word too long for a screen
// of lines shows its beginning and its end.
class MessageBox : public QMessageBox {
public:
    MessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, caption, ElideOverlongWords(text), buttons, parent) {
        label_ = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label_) {
            label_->setTextInteractionFlags(label_->textInteractionFlags() | Qt::TextSelectableByMouse);
            label_->installEventFilter(this);
        }
    }

protected:
    bool event(QEvent* e) override {
        // A box whose text scrolls keeps the size given to it: QMessageBox's own sizing would
        // measure the scrolled view, not the text.
        const bool done = scroll_ && e->type() == QEvent::LayoutRequest ? QDialog::event(e) : QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest) fitText();  // after the box has sized itself
        if (e->type() == QEvent::Resize) keepFixedSize();
        return done;
    }
    void showEvent(QShowEvent* e) override {
        corrections_ = 0;
        QMessageBox::showEvent(e);
        fitText();
        centreWhereItsParentIsNotSeen();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A label that has laid its text out anew (a font change) draws it wrapped anywhere again.
        if (watched == label_ && e->type() == QEvent::Paint) breakAnywhere();
        return QMessageBox::eventFilter(watched, e);
    }

private:
    // The label's text wrapped at blanks and, within a word too wide, anywhere; false when the
    // text is not wrapped (it fits on its lines) or has no document.
    bool breakAnywhere() {
        if (!label_ || !label_->wordWrap()) return false;
        auto* doc = label_->findChild<QTextDocument*>();
        if (!doc) return false;
        label_->heightForWidth(label_->width());  // a pending new layout of the text first
        QTextOption option = doc->defaultTextOption();
        if (option.wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere) {
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            doc->setDefaultTextOption(option);
        }
        return true;
    }
    // The box's height for the text so wrapped, at the width the box chose; the screen's height
    // when the text is taller than that (it scrolls then).
    void fitText() {
        if (!isVisible() || !layout()) return;
        layout()->activate();
        // The width the box gave itself (QMessageBox's sizing, or this one's for a text that
        // scrolls), which it holds fixed; never its present width. Until the window system has
        // caught up with the box, the present size is whatever it reported last, such as the
        // 100 x 30 a window is made with: fixed, that size stayed, without text or buttons.
        const int width = minimumWidth() > 0 ? minimumWidth() : layout()->totalMinimumSize().width();
        if (!scroll_ && breakAnywhere()) label_->updateGeometry();
        int height =
            layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalMinimumSize().height();
        const QRect available = availableArea();
        const QSize room = available.size() - frameExtent();
        if (!scroll_ && height > room.height()) scrollText();
        if (scroll_) height = room.height();
        setFixedSize(std::min(width, room.width()), height);
        // Setting a fixed size that has not changed leaves the present size alone (QMessageBox's
        // own sizing too): the box asks for its size again.
        if (size() != minimumSize()) resize(minimumSize());
        // The new size asks for no new layout of the box (its own sizing would start again).
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        // Within the available area, frame and all.
        const QSize outer = size() + frameExtent();
        const QPoint at(std::clamp(x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())),
                        std::clamp(y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
        if (at != pos()) move(at);
    }
    // A size the window system gives the shown box other than the one it holds fixed (a report
    // that comes late, of the size the window was made with) is put right: the box asks for its
    // own size again, once the present event is done. A few times per showing at most, so that a
    // window manager that insists on its own size is not asked without end.
    void keepFixedSize() {
        if (!isVisible() || minimumSize() != maximumSize() || size() == minimumSize() || corrections_ >= 3) return;
        ++corrections_;
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && minimumSize() == maximumSize() && size() != minimumSize()) resize(minimumSize());
        });
    }
    // A box over a maximised window, or over one not yet shown, stands in the middle of the
    // screen's free area. The box is placed over its parent's present geometry: a window the
    // window manager has not yet maximised (a message while the program starts) still has its
    // first, small geometry, and a hidden window (an editor asking before it opens) has no
    // place a user sees; a wide box went to the screen's left edge.
    void centreWhereItsParentIsNotSeen() {
        const QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
        if (!parent) return;
        const bool maximised = parent->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        if (!maximised && parent->isVisible()) return;
        QScreen* s = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        if (!s) return;
        const QRect area = parent->isFullScreen() ? s->geometry() : s->availableGeometry();
        const QSize outer = size() + frameExtent();
        move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
    }
    QRect availableArea() const {
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // What the window manager's frame adds to the box; before the box is framed, room for a title bar.
    QSize frameExtent() const {
        const QSize frame = frameGeometry().size() - size();
        return {std::max(frame.width(), 0), std::max(frame.height(), 2 * fontMetrics().height() + 8)};
    }
    // The label goes into a scroll area in its place; it wraps its text to the area's width.
    void scrollText() {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        const int index = grid && label_ ? grid->indexOf(label_) : -1;
        if (index < 0) return;
        int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(label_);
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("quorMessageScroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidgetResizable(true);
        label_->setWordWrap(true);
        scroll_->setWidget(label_);
        breakAnywhere();
        grid->addWidget(scroll_, row, column, rowSpan, columnSpan);
        scroll_->show();
    }

    QLabel* label_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    int corrections_ = 0;  // sizes of the window system put right in this showing
};

// A message box as QMessageBox's own static functions run it, in front of a window that stays on
// top over its parent.
QMessageBox::StandardButton runMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    MessageBox box(icon, caption, text, buttons, DialogParent(parent));
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    fitCaption(box);
    KeepInFrontOfCover(&box);
    if (box.exec() == -1) return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

}  // namespace

void ModalDialogs::message(QWidget* parent, const QString& caption, const QString& text) {
    runMessageBox(parent, QMessageBox::Information, caption, text, QMessageBox::Ok);
}

bool ModalDialogs::yesNo(QWidget* parent, const QString& caption, const QString& text) {
    return runMessageBox(parent, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool ModalDialogs::okCancel(QWidget* parent, const QString& caption, const QString& text) {
    return runMessageBox(parent, QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

YesNoCancel ModalDialogs::yesNoCancel(QWidget* parent, const QString& caption, const QString& text) {
    const auto b = runMessageBox(parent, QMessageBox::Question, caption, text,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (b == QMessageBox::Yes)
        return YesNoCancel::Yes;
    return b == QMessageBox::No ? YesNoCancel::No : YesNoCancel::Cancel;
}

int ModalDialogs::twoButtons(QWidget* parent, const QString& caption, const QString& text, const QString& first,
                             const QString& second) {
    MessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, DialogParent(parent));
    QPushButton* b1 = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton* b2 = box.addButton(second, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel)->hide();
    box.setEscapeButton(QMessageBox::Cancel);
    fitCaption(box);
    KeepInFrontOfCover(&box);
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
    // The buttons speak the interface language, as the texts around them do.
    if (language == 1) {
        box.setOkButtonText(QString::fromUtf8("ОК"));
        box.setCancelButtonText(QString::fromUtf8("Отмена"));
    }
    // The box lays itself out to its contents' minimum: the prompt's line holds the width.
    if (auto* label = box.findChild<QLabel*>())
        label->setMinimumWidth(InputBoxMinimumWidth(box.fontMetrics(), caption));
    KeepInFrontOfCover(&box);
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

namespace {

// A file dialog as QFileDialog's static functions run it: the chosen name, empty when cancelled.
QString runPlainFileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                           QFileDialog::AcceptMode accept, QFileDialog::FileMode mode) {
    QFileDialog dlg(DialogParent(parent), caption, dir, ConvertFileFilter(filter));
    dlg.setAcceptMode(accept);
    dlg.setFileMode(mode);
    if (mode == QFileDialog::Directory) dlg.setOption(QFileDialog::ShowDirsOnly);
    KeepInFrontOfCover(&dlg);
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.selectedFiles().value(0);
}

}  // namespace

QString ModalDialogs::openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return runPlainFileDialog(parent, caption, dir, filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QString ModalDialogs::saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    return runPlainFileDialog(parent, caption, dir, filter, QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

namespace {

FileChoice runFileDialog(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                         int filterIndex, const QString& initialName, bool save,
                         SaveNaming naming = SaveNaming::FilterExtension) {
    QFileDialog dlg(DialogParent(parent), caption, dir);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FileFilterList(pipeFilter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(qBound(1, filterIndex, int(filters.size())) - 1));
    }
    const int startIndex = filters.isEmpty() ? 1 : qBound(1, filterIndex, int(filters.size()));
    // A name taken as typed gets no default suffix from the dialog either.
    const bool withExtension = save && naming == SaveNaming::FilterExtension;
    if (withExtension) {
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
        dlg.selectFile(withExtension ? WithFilterExtension(initialName, pipeFilter, startIndex) : initialName);
    KeepInFrontOfCover(&dlg);
    FileChoice choice;
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return choice;
    const int idx = int(filters.indexOf(dlg.selectedNameFilter()));
    choice.filterIndex = idx >= 0 ? idx + 1 : 1;
    choice.fileName = dlg.selectedFiles().first();
    if (save)
        choice.fileName = SavedFileName(choice.fileName, pipeFilter, choice.filterIndex, naming);
    return choice;
}

}  // namespace

FileChoice ModalDialogs::openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                                  int filterIndex) {
    return runFileDialog(parent, caption, dir, pipeFilter, filterIndex, QString(), false);
}

FileChoice ModalDialogs::saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                                  int filterIndex, const QString& initialName, SaveNaming naming) {
    return runFileDialog(parent, caption, dir, pipeFilter, filterIndex, initialName, true, naming);
}

QString ModalDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& dir) {
    return runPlainFileDialog(parent, caption, dir, QString(), QFileDialog::AcceptOpen, QFileDialog::Directory);
}

bool ModalDialogs::chooseFont(QWidget* parent, QFont& font) {
    QFontDialog dlg(font, DialogParent(parent));
    KeepInFrontOfCover(&dlg);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    font = dlg.selectedFont();
    return true;
}

bool ModalDialogs::chooseColor(QWidget* parent, QColor& color) {
    QColorDialog dlg(color, DialogParent(parent));
    KeepInFrontOfCover(&dlg);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QColor c = dlg.selectedColor();
    if (!c.isValid())
        return false;
    color = c;
    return true;
}

bool ModalDialogs::choosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dlg(&printer, DialogParent(parent));
    KeepInFrontOfCover(&dlg);
    return dlg.exec() == QDialog::Accepted;
}

int ModalDialogs::execDialog(QDialog* dialog) {
    if (!dialog) return 0;
    // A window that stays on top over the owner would cover the dialog: it stands in front of
    // that window instead.
    KeepInFrontOf(dialog, FrontOwner(dialog->parentWidget(), dialog));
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
