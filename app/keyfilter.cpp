#include "app/keyfilter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "core/files/opendata.h"
#include "core/project/layeredit.h"

namespace quor {

namespace {

class KeyCommandFilter : public QObject {
public:
    explicit KeyCommandFilter(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !mainWindow_) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        // A key event travels from the focus widget up through its parents until one accepts it;
        // only its first receiver counts, so that it reaches the command once.
        const auto stamp = static_cast<QKeyEvent*>(event)->timestamp();
        const bool propagated =
            event == lastEvent_ && stamp == lastStamp_ && lastReceiver_ && widget->isAncestorOf(lastReceiver_);
        lastEvent_ = event;
        lastStamp_ = stamp;
        lastReceiver_ = widget;
        if (propagated) return false;
        if (widget->window() != mainWindow_) return false;
        // A key belongs to an open menu or dialog first: a menu hands Left and Right on to the
        // menu bar, which lies in the main window, to move to the next menu.
        if (QApplication::activePopupWidget() || qobject_cast<QMenuBar*>(widget)) return false;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != mainWindow_) return false;
        if (WidgetTakesTyping(widget)) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const uint16_t code = KeyCommandCode(*key);
        if (code == 0) return false;
        // A focused button takes Space as its own press (one command, not two).
        if (code == 32 && qobject_cast<QAbstractButton*>(widget)) return false;
        if (ProjectBusy() && code != 27) return false;
        KeyCommand(code);
        return false;  // the key goes on to the widget as well
    }

private:
    QPointer<QWidget> mainWindow_;
    const QEvent* lastEvent_ = nullptr;
    quint64 lastStamp_ = 0;
    QPointer<QWidget> lastReceiver_;
};

}  // namespace

uint16_t KeyCommandCode(const QKeyEvent& event) {
    const int k = event.key();
    switch (k) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<uint16_t>('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<uint16_t>('0' + (k - Qt::Key_0));
    return 0;
}

bool WidgetTakesTyping(const QWidget* widget) {
    if (!widget) return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (auto* box = qobject_cast<const QComboBox*>(widget)) return box->isEditable();
    // A grid's cell editor has the focus while it is open and is one of the above; a custom
    // editor says so with the property "takesTyping".
    return widget->property("takesTyping").toBool();
}

void installKeyCommandFilter(QWidget* mainWindow) {
    if (!mainWindow || !qApp) return;
    qApp->installEventFilter(new KeyCommandFilter(mainWindow));
}

}  // namespace quor
