// The seam for the GUI's own modal steps (message, question and input boxes, file, font, colour
// and printer dialogs, popup menus), so that a test can answer them without a window blocking.
// Every window of the program asks through modal(); tests install a scripted implementation
// (tests/scripted_dialogs.h). The real dialogs take their parent through DialogParent, so that
// whatever asks, the dialog opens in front of the window the user works in.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QColor;
class QDialog;
class QFont;
class QFontMetrics;
class QMenu;
class QPoint;
class QPrinter;
class QWidget;

namespace quor {

// A file dialog's answer: the chosen name (empty when cancelled) and the 1-based index of the
// filter the user had selected.
struct FileChoice {
    QString fileName;
    int filterIndex = 1;
    bool accepted() const { return !fileName.isEmpty(); }
};

// The program writes filters as "Caption|*.x;*.y|Other|*.z"; Qt wants
// "Caption (*.x *.y);;Other (*.z)". A text without '|' is taken as Qt's form already.
QString ConvertFileFilter(const QString& pipeFilter);
// The Qt filters of a pipe filter, one per pair, in order.
QStringList FileFilterList(const QString& pipeFilter);
// The extension (with its '.') of filter i (1-based) of a filter in either form: that of its
// first pattern "*.ext" without wildcards; empty for "*" or "*.*".
QString FilterExtension(const QString& filter, int filterIndex);
// A save dialog's name with the extension of the chosen filter: kept when the name matches one
// of the filter's patterns, otherwise a typed file type ("page.png") is replaced and a name
// without one ("joint", "line1.2") gets the extension added.
QString WithFilterExtension(const QString& fileName, const QString& filter, int filterIndex);

// How a save dialog gives back the name the user typed: with the extension of the chosen filter
// (WithFilterExtension: added to a name without one, put in place of a typed file type), or
// exactly as typed, for a file another program reads under whatever name its user gave it.
enum class SaveNaming { FilterExtension, AsTyped };

// The name a save dialog gives back for the name chosen in it under filter `filterIndex`.
QString SavedFileName(const QString& chosen, const QString& filter, int filterIndex, SaveNaming naming);

// The width an input box takes so that its title bar shows the whole caption.
int InputBoxMinimumWidth(const QFontMetrics& metrics, const QString& caption);

// The answer to a question with the buttons Yes, No and Cancel.
enum class YesNoCancel { Yes, No, Cancel };

class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;
    virtual void message(QWidget* parent, const QString& caption, const QString& text);
    virtual bool yesNo(QWidget* parent, const QString& caption, const QString& text);
    virtual bool okCancel(QWidget* parent, const QString& caption, const QString& text);
    // Closing the box otherwise (Esc, the close box) is Cancel.
    virtual YesNoCancel yesNoCancel(QWidget* parent, const QString& caption, const QString& text);
    // Two buttons of the caller's captions: 0 the first, 1 the second, -1 closed otherwise.
    virtual int twoButtons(QWidget* parent, const QString& caption, const QString& text, const QString& first,
                           const QString& second);
    // Cancel returns the default answer; a box whose answer changes data asks with inputQuery.
    virtual QString input(QWidget* parent, const QString& caption, const QString& prompt, const QString& defaultAnswer);
    // Cancel gives false and leaves answer alone.
    virtual bool inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& answer);
    // Empty when cancelled. Filters in either form (see ConvertFileFilter).
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
    // File dialogs that also tell the chosen filter. `initialName` may hold a file name to offer;
    // `filterIndex` is the 1-based filter selected at start. A save gives the chosen name as
    // `naming` says (SavedFileName); the name offered is shown as given under SaveNaming::AsTyped.
    virtual FileChoice openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                                int filterIndex = 1);
    virtual FileChoice saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& pipeFilter,
                                int filterIndex = 1, const QString& initialName = QString(),
                                SaveNaming naming = SaveNaming::FilterExtension);
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir);
    // Font and colour dialogs change their argument only when accepted.
    virtual bool chooseFont(QWidget* parent, QFont& font);
    virtual bool chooseColor(QWidget* parent, QColor& color);
    // The print dialog for a printer; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer);
    // Runs a window of ours modally and returns its result (QDialog::Accepted or Rejected). The
    // window is kept in front of the window it belongs to (DialogParent of its parent), and of a
    // window that stays on top over that one (CoveringWindow).
    // Every real dialog of this seam opens in front of such a window too (KeepInFrontOfCover).
    virtual int execDialog(QDialog* dialog);
    // Shows a popup menu at a global position and returns the chosen action (nullptr: none).
    virtual QAction* popup(QMenu* menu, const QPoint& globalPos);
};

// The window a dialog, question or message belongs to, so that a window manager keeps it in
// front: the window that asks (`requested`, or the window it lies in), unless the active window
// stands in front of it (a modal dialog, a window the asking one owns, or a window that stays on
// top while the asking one does not); then the active window. Without a window that asks (or
// with a hidden one), the active window. Null only when neither is there. A splash window still
// shown is hidden first, as it would stand over the dialog.
QWidget* DialogParent(QWidget* requested);

// Makes a window of ours belong to `owner`'s window while it is shown (its transient parent, so
// the window manager keeps it in front of the owner), without a change of who owns and deletes
// it: for windows made once for the whole run and shown for whichever window asks. Nothing
// happens without an owner, for the window itself, or when the owner belongs to the window.
void KeepInFrontOf(QWidget* window, QWidget* owner);

// A shown window of ours that stays on top while `window` does not, and in front of which
// `window` does not stand (through its parent or transient parent windows): whatever opens for
// `window` would open behind it. The latest activated of them, else the first found; `except`
// (a window about to open) and the windows it owns do not count. Null when there is none.
QWidget* CoveringWindow(const QWidget* window, const QWidget* except = nullptr);

// The window a window of ours run for `requested` is kept in front of: DialogParent of it, or the
// window that stays on top over that one (CoveringWindow, `window` itself not counting).
QWidget* FrontOwner(QWidget* requested, const QWidget* window);

// Keeps a dialog about to open in front of a window of ours that stays on top and would cover it
// (CoveringWindow of its parent's window, or of no window for a dialog without parent): that
// window becomes its transient parent. Who owns the dialog does not change; nothing happens when
// nothing covers it.
void KeepInFrontOfCover(QWidget* dialog);

// Shows a window of ours that does not run modally (a tool window, a window made once for the
// run) for the window it belongs to (its parent's window). It stands in front of that window, or
// of a window of ours that stays on top over it (CoveringWindow), which then keeps it in front as
// its transient parent; who owns it does not change. A window already shown is raised and
// activated, and shown anew in front of such a window that has come over its owner since. A
// minimised window comes back as it was before (maximised or normal). With `activate` false the
// window is shown and raised without taking the keyboard from the window the user works in.
void ShowInFront(QWidget* window, bool activate = true);

// The modal dialogs in use; tests install their own.
ModalDialogs& modal();
void setModal(ModalDialogs* dialogs);  // nullptr restores the real dialogs; caller keeps ownership

}  // namespace quor
