// Scripted answers for the GUI's modal steps: a test queues answers, installs the object with
// ScopedDialogs and reads back what was asked. An unanswered question gets the "cancel" answer.
#pragma once

#include <QAction>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QMenu>
#include <QStringList>

#include <deque>
#include <functional>

#include "ui/modal.h"

namespace quor::test {

class ScriptedDialogs : public ModalDialogs {
public:
    struct Call {
        QString kind;     // "message", "yesNo", "okCancel", "twoButtons", "input", "open", "save", ...
        QString caption;
        QString text;     // prompt, message text or filter
        QString extra;    // default answer, folder or initial name
        // The window the question was asked for (the parent handed to the seam; for a window
        // run modally, the window's parent).
        QWidget* parent = nullptr;
        // How a save dialog was asked to give the chosen name back.
        SaveNaming naming = SaveNaming::FilterExtension;
    };

    std::deque<bool> yesNoAnswers;          // also okCancel
    std::deque<int> buttonAnswers;          // twoButtons
    std::deque<YesNoCancel> yesNoCancelAnswers;
    std::deque<QString> inputAnswers;       // input / inputQuery; a null QString means cancel
    std::deque<FileChoice> fileAnswers;     // openFile / saveFile / openFileName / saveFileName
    std::deque<QString> folderAnswers;
    std::deque<QFont> fontAnswers;
    std::deque<QColor> colorAnswers;
    std::deque<bool> printerAnswers;
    // Popup: picks the action whose text (without '&') equals the queued text; "" picks nothing.
    std::deque<QString> popupAnswers;
    // Called with every window run modally (the window is shown, not executed); its answer is
    // the result. Without it the window is rejected at once.
    std::function<int(QDialog*)> onExec;
    // Called with every popup shown, before it is answered (tests inspect the menu).
    std::function<void(QMenu*)> onPopup;
    // Called with every message, question and file dialog while it is up, before it is answered
    // (what happens meanwhile, such as a termination signal).
    std::function<void(const Call&)> whileAsked;

    std::vector<Call> calls;

    QStringList kinds() const {
        QStringList k;
        for (const auto& c : calls) k << c.kind;
        return k;
    }

    void message(QWidget* parent, const QString& caption, const QString& text) override {
        calls.push_back({"message", caption, text, {}, parent});
        asked();
    }
    bool yesNo(QWidget* parent, const QString& caption, const QString& text) override {
        calls.push_back({"yesNo", caption, text, {}, parent});
        asked();
        return take(yesNoAnswers, false);
    }
    bool okCancel(QWidget* parent, const QString& caption, const QString& text) override {
        calls.push_back({"okCancel", caption, text, {}, parent});
        asked();
        return take(yesNoAnswers, false);
    }
    YesNoCancel yesNoCancel(QWidget* parent, const QString& caption, const QString& text) override {
        calls.push_back({"yesNoCancel", caption, text, {}, parent});
        asked();
        return take(yesNoCancelAnswers, YesNoCancel::Cancel);
    }
    int twoButtons(QWidget* parent, const QString& caption, const QString& text, const QString& first,
                   const QString& second) override {
        calls.push_back({"twoButtons", caption, text, first + "|" + second, parent});
        return take(buttonAnswers, -1);
    }
    QString input(QWidget* parent, const QString& caption, const QString& prompt, const QString& def) override {
        calls.push_back({"input", caption, prompt, def, parent});
        QString a = take(inputAnswers, QString());
        return a.isNull() ? def : a;
    }
    bool inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& answer) override {
        calls.push_back({"inputQuery", caption, prompt, answer, parent});
        QString a = take(inputAnswers, QString());
        if (a.isNull())
            return false;
        answer = a;
        return true;
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override {
        calls.push_back({"open", caption, filter, dir, parent});
        asked();
        return take(fileAnswers, FileChoice{}).fileName;
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) override {
        calls.push_back({"save", caption, filter, dir, parent});
        asked();
        return take(fileAnswers, FileChoice{}).fileName;
    }
    FileChoice openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter, int) override {
        calls.push_back({"open", caption, filter, dir, parent});
        asked();
        return take(fileAnswers, FileChoice{});
    }
    FileChoice saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter, int,
                        const QString& initialName, SaveNaming naming) override {
        calls.push_back({"save", caption, filter, initialName.isEmpty() ? dir : initialName, parent, naming});
        asked();
        return take(fileAnswers, FileChoice{});
    }
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir) override {
        calls.push_back({"folder", caption, {}, dir, parent});
        return take(folderAnswers, QString());
    }
    bool chooseFont(QWidget* parent, QFont& font) override {
        calls.push_back({"font", {}, {}, {}, parent});
        if (fontAnswers.empty())
            return false;
        font = take(fontAnswers, QFont());
        return true;
    }
    bool chooseColor(QWidget* parent, QColor& color) override {
        calls.push_back({"color", {}, {}, {}, parent});
        if (colorAnswers.empty())
            return false;
        color = take(colorAnswers, QColor());
        return true;
    }
    bool choosePrinter(QWidget* parent, QPrinter&) override {
        calls.push_back({"printer", {}, {}, {}, parent});
        return take(printerAnswers, false);
    }
    int execDialog(QDialog* dialog) override {
        calls.push_back({"exec", dialog ? dialog->windowTitle() : QString(), {}, {}, dialog ? dialog->parentWidget() : nullptr});
        if (!onExec || !dialog)
            return 0;
        dialog->show();
        int r = onExec(dialog);
        dialog->hide();
        return r;
    }
    QAction* popup(QMenu* menu, const QPoint&) override {
        calls.push_back({"popup", menu ? menu->title() : QString(), {}, {}});
        if (onPopup)
            onPopup(menu);
        QString want = take(popupAnswers, QString());
        if (!menu || want.isEmpty())
            return nullptr;
        QAction* found = findAction(menu, want);
        if (found)
            found->trigger();
        return found;
    }

    static QAction* findAction(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            if (QString(a->text()).remove('&') == text)
                return a;
            if (a->menu())
                if (QAction* sub = findAction(a->menu(), text))
                    return sub;
        }
        return nullptr;
    }

private:
    void asked() {
        if (whileAsked) whileAsked(Call(calls.back()));
    }
    template <class T>
    static T take(std::deque<T>& q, T fallback) {
        if (q.empty())
            return fallback;
        T v = q.front();
        q.pop_front();
        return v;
    }
};

// Installs scripted dialogs for the lifetime of the object.
class ScopedDialogs {
public:
    explicit ScopedDialogs(ModalDialogs& d) { setModal(&d); }
    ~ScopedDialogs() { setModal(nullptr); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;
};

}  // namespace quor::test
