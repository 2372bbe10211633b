// The main window's menus, toolbar, status bar and tool windows, built from one command table.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

#include "app/mainform.h"
#include "core/files/opendata.h"

namespace quor {

namespace {

// Menu rows create a submenu that later rows can name as their parent; Item rows create an action;
// Separator rows add a line that is not kept anywhere.
enum class Kind { Menu, Item, Separator };
// Bits that are combined with | in a row's flags; buildMenus tests each one separately with &.
enum Flag : unsigned { Checkable = 1, Hidden = 2, Checked = 4 };

// One row of the menu table. buildMenus reads the rows in order, so a row's parent must be one of
// the two popups or a Menu row that comes earlier.
struct MenuEntry {
    // Only Menu rows can have a null parent: Item and Separator rows add themselves to the parent
    // menu through that pointer.
    const char* parent;  // object name of the menu it belongs to; nullptr: the menu bar
    // Object name of the created menu or action, and its key in menus_ or actions_; a Menu row's
    // own action is named this plus "Item".
    const char* name;
    // Null for separators; the text is decoded as UTF-8 so "Русский" shows correctly, and menuText
    // doubles any '&'.
    const char* caption;
    Kind kind;
    // Flag bits: Checkable, Hidden and Checked.
    unsigned flags;
};

// The command table: menus in the order the user sees them. Captions are the English texts;
// the translation table gives the Russian ones.
const MenuEntry menuTable[] = {
    {nullptr, "File1", "File", Kind::Menu, 0},
    {"File1", "Opendatafile1", "Open data", Kind::Item, 0},
    {"File1", "Savefile1", "Save data", Kind::Item, 0},
    {"File1", "Editdata1", "Edit data", Kind::Item, 0},
    {"File1", "Setup2", "Program setup", Kind::Item, 0},
    {"File1", "Projectinformation1", "Project information", Kind::Item, 0},
    {"File1", "LoadMOD1D2D1", "Load MOD1D/2D", Kind::Item, 0},
    {"File1", "Exportto1", "Export to", Kind::Menu, 0},
    {"Exportto1", "Report1", "Excel report", Kind::Item, 0},
    {"Exportto1", "Map1", "Excel map", Kind::Item, 0},
    {"Exportto1", "SEGYfile1", "SEG-Y file", Kind::Item, 0},
    {"Exportto1", "CADsection1", "CAD section", Kind::Item, 0},
    {"Exportto1", "PseudoBHdata1", "Pseudo BH data", Kind::Item, 0},
    {"Exportto1", "MOD1Dfile1", "MOD1D file", Kind::Item, 0},
    {"Exportto1", "Jointinvfile1", "Joint_inv file", Kind::Item, 0},
    {"File1", "Printpreview1", "Print preview", Kind::Menu, 0},
    {"Printpreview1", "Station1", "Station", Kind::Item, 0},
    {"Printpreview1", "Section1", "Section", Kind::Item, 0},
    {"File1", "N1", nullptr, Kind::Separator, 0},
    {"File1", "N7", "Русский", Kind::Item, Checkable},
    {"File1", "English1", "English", Kind::Item, Checkable},
    {"File1", "N2", nullptr, Kind::Separator, 0},
    {"File1", "Recent1", "Recent", Kind::Menu, 0},
    {"File1", "N3", nullptr, Kind::Separator, 0},
    {"File1", "Exit1", "Exit", Kind::Item, 0},

    {nullptr, "Options1", "Options", Kind::Menu, 0},
    {"Options1", "VESnotepad1", "VES notepad", Kind::Item, 0},
    {"Options1", "Displayarray1", "Display array", Kind::Item, Hidden},
    {"Options1", "Setlines1", "Set lines/coordinates", Kind::Item, 0},
    {"Options1", "Planedata1", "Plane data", Kind::Item, 0},
    {"Options1", "N3Dsections1", "3D sections ", Kind::Item, 0},
    {"Options1", "Geologicaleditor1", "Geological editor", Kind::Item, 0},
    {"Options1", "BiLogequalscale1", "BiLog equal scale", Kind::Item, Checkable},
    {"Options1", "N4", nullptr, Kind::Separator, 0},
    {"Options1", "Loadboreholedata1", "Load borehole data", Kind::Item, 0},
    {"Options1", "Createeditboreholedata1", "Create/edit borehole data", Kind::Item, 0},
    {"Options1", "Removeboreholedata1", "Remove borehole data", Kind::Item, 0},
    {"Options1", "N5", nullptr, Kind::Separator, 0},
    {"Options1", "Setboundaries1", "Set boundaries", Kind::Item, 0},
    {"Options1", "Loadboundaries1", "Load boundaries", Kind::Item, 0},
    {"Options1", "Smoothmodel1", "Smooth model", Kind::Item, 0},
    {"Options1", "MTdata1", "MT data", Kind::Menu, 0},
    {"MTdata1", "LoadMTdata1", "Load MT data", Kind::Item, 0},
    {"MTdata1", "LoadMDF1", "Load MDF data", Kind::Item, 0},
    {"MTdata1", "RemoveMTdata1", "Remove MT data", Kind::Item, 0},
    {"MTdata1", "Jointinversion1", "Joint inversion", Kind::Item, Checkable},
    {"MTdata1", "DisplayMTplot1", "Display MT plot", Kind::Item, Checkable},

    {nullptr, "Buffer1", "Buffer", Kind::Menu, 0},
    {"Buffer1", "Model11", "Model 1", Kind::Item, 0},
    {"Buffer1", "Model21", "Model 2", Kind::Item, 0},
    {"Buffer1", "Model31", "Model 3", Kind::Item, 0},
    {"Buffer1", "Model41", "Model 4", Kind::Item, 0},
    {"Buffer1", "Model51", "Model 5", Kind::Item, 0},
    {"Buffer1", "N6", nullptr, Kind::Separator, 0},
    {"Buffer1", "Open1", "Open", Kind::Item, 0},

    {nullptr, "Window1", "Window", Kind::Menu, 0},
    {"Window1", "Standartstyle1", "Tile vertical", Kind::Item, 0},
    {"Window1", "Extendedstyle1", "Tile horizontal", Kind::Item, 0},
    {"Window1", "N8", nullptr, Kind::Separator, 0},
    {"Window1", "QuorStandart1", "Quor \"Standart\"", Kind::Item, Checkable},
    {"Window1", "QuorProfile1", "Quor \"Profile\"", Kind::Item, Checkable},
    {"Window1", "Quorxx1", "Quor \"User\"", Kind::Item, Checkable},
    {"Window1", "QuorInterpretation1", "Quor \"Interpretation\"", Kind::Item, Checkable},
    {"Window1", "N9", nullptr, Kind::Separator, 0},
    {"Window1", "Default1", "Default", Kind::Item, 0},

    {nullptr, "Help1", "Help", Kind::Menu, 0},
    {"Help1", "About1", "About", Kind::Item, 0},
    {"Help1", "Context1", "Context", Kind::Item, 0},
    {"Help1", "Checkforupdates1", "Check for updates", Kind::Item, 0},
    {"Help1", "N10", nullptr, Kind::Separator, 0},
    {"Help1", "ErrorClearsettings1", "Error! Clear settings", Kind::Item, 0},

    // Popup menus of the Inversion and Paste buttons.
    {"PopupMenu1", "Current1", "Current", Kind::Item, Checkable | Checked},
    {"PopupMenu1", "ostart1", "To end", Kind::Item, Checkable},
    {"PopupMenu1", "ostart2", "To start", Kind::Item, Checkable},
    {"PopupMenu2", "MenuItem1", "Current", Kind::Item, Checkable | Checked},
    {"PopupMenu2", "MenuItem2", "To end", Kind::Item, Checkable},
    {"PopupMenu2", "MenuItem3", "To start", Kind::Item, Checkable},
    {"PopupMenu2", "N11", nullptr, Kind::Separator, 0},
    {"PopupMenu2", "Unfixedonly1", "Unfixed only", Kind::Item, Checkable},
};

// One tool bar place: a button's object name, its text (not shown, because the buttons show only
// their icon) and its tooltip, where "\n" starts a second tooltip line.
struct ButtonEntry {
    const char* name;  // nullptr: a 19-pixel spacer
    const char* text;
    const char* hint;
};

// Buttons from left to right. The name picks the icon in toolbarIcon and is the key that the press
// handler in buildToolbar uses to look up buttonHandlers_.
const ButtonEntry toolbarTable[] = {
    {"abcToolbarButton10", "Open", "Open data file"},
    {"abcToolbarButton9", "Save", "Save data to file"},
    {"abcToolbarButton8", "Setup", "Program setup"},
    {nullptr, nullptr, nullptr},
    {"abcToolbarButton11", "Split", "Split layer"},
    {"abcToolbarButton5", "Merge", "Merge layers"},
    {"abcToolbarButton3", "Delete", "Delete layer"},
    {nullptr, nullptr, nullptr},
    {"abcToolbarButton4", "Inversion", "Fast inversion[Left] \nProfile inversion [Right]"},
    {"abcToolbarButton1", "Copy", "Copy model"},
    {"abcToolbarButton2", "Paste", " Paste model [Left]\n Paste model >> [Right]"},
    {"SpeedButton10", "UnDo", "UnDo"},
};

// In Qt menu text a single '&' marks the next letter as a keyboard mnemonic; doubling it makes the
// '&' appear as written, e.g. "A & B" becomes "A && B".
QString menuText(const char* caption) {
    return QString::fromUtf8(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The toolbar pictures, drawn here so that the program needs no picture files.
QIcon toolbarIcon(const QString& name) {
    // Same size as the tool bar's icon size, which buildToolbar sets to 20 by 20; the transparent
    // fill leaves only the drawn shapes visible.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1.4));
    // Draws n stacked rectangles, each h pixels high, from y0 down, each one 25% lighter than the
    // one above. For example (3, 2, 7) gives bands at y 3–10 and 10–17, the second one
    // lighter(125).
    auto layers = [&](int y0, int n, int h, QColor fill) {
        for (int i = 0; i < n; ++i) {
            p.setBrush(fill.lighter(100 + 25 * i));
            p.drawRect(QRectF(3, y0 + i * h, 14, h));
        }
    };
    // A name that matches no branch gets a blank, fully transparent icon.
    if (name == "abcToolbarButton10") {  // open: a folder
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(2, 6, 16, 11));
        p.drawRect(QRectF(2, 4, 6, 2));
    } else if (name == "abcToolbarButton9") {  // save: a disk
        p.setBrush(QColor(70, 110, 190));
        p.drawRect(QRectF(3, 3, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 8, 5));
    } else if (name == "abcToolbarButton8") {  // setup: a gear-like wheel
        p.setBrush(QColor(150, 150, 150));
        p.drawEllipse(QRectF(3, 3, 14, 14));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7.5, 7.5, 5, 5));
    } else if (name == "abcToolbarButton11") {  // split: one layer cut in two
        layers(3, 2, 7, QColor(200, 120, 60));
        // y = 10 is the border between the two bands drawn by layers(3, 2, 7).
        p.setPen(QPen(Qt::red, 1.6, Qt::DashLine));
        p.drawLine(QPointF(1, 10), QPointF(19, 10));
    } else if (name == "abcToolbarButton5") {  // merge: two layers joined
        layers(3, 2, 7, QColor(90, 160, 90));
        p.setPen(QPen(Qt::blue, 1.8));
        p.drawLine(QPointF(10, 6), QPointF(10, 14));
    } else if (name == "abcToolbarButton3") {  // delete: a layer crossed out
        layers(5, 1, 10, QColor(180, 180, 220));
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(QPointF(4, 4), QPointF(16, 16));
        p.drawLine(QPointF(16, 4), QPointF(4, 16));
    } else if (name == "abcToolbarButton4") {  // inversion: a sounding curve
        p.setPen(QPen(QColor(200, 30, 30), 1.8));
        QPainterPath path(QPointF(2, 14));
        path.cubicTo(QPointF(7, 2), QPointF(12, 18), QPointF(18, 6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else if (name == "abcToolbarButton1") {  // copy: two sheets
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 10, 12));
        p.drawRect(QRectF(7, 6, 10, 12));
    } else if (name == "abcToolbarButton2") {  // paste: a clipboard
        p.setBrush(QColor(190, 150, 100));
        p.drawRect(QRectF(3, 4, 14, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2, 6, 4));
    } else if (name == "SpeedButton10") {  // undo / redo: two arrows
        p.setPen(QPen(QColor(30, 100, 30), 1.8));
        p.drawLine(QPointF(3, 7), QPointF(15, 7));
        p.drawLine(QPointF(3, 7), QPointF(7, 3));
        p.drawLine(QPointF(3, 7), QPointF(7, 11));
        p.drawLine(QPointF(5, 14), QPointF(17, 14));
        p.drawLine(QPointF(17, 14), QPointF(13, 10));
        p.drawLine(QPointF(17, 14), QPointF(13, 18));
    }
    return QIcon(pm);
}

}  // namespace

// Runs its command when a button is pressed (mouseDown), not when it is released, except for the
// right button, which fires on release. Press handling and the clicked connection share the
// mouseRelease_ flag so that each press runs the command only once.
ToolbarButton::ToolbarButton(QWidget* parent) : QToolButton(parent) {
    // A click that is no mouse press (click(), animateClick(), the accessibility "press") runs
    // the left button's command; the click that ends a mouse press ran it at the press.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // mouseRelease_ is true only while the base class handles a mouse release, so a clicked
        // signal that comes from a mouse release is skipped here, because mousePressEvent already
        // emitted mouseDown for it.
        if (!mouseRelease_ && isEnabled()) emit mouseDown(Qt::LeftButton);
    });
}

void ToolbarButton::mousePressEvent(QMouseEvent* event) {
    // A right press only arms the button; the command runs on release, and only if the pointer is
    // still over the button.
    if (event->button() == Qt::RightButton) {
        // The enabled state is taken at the moment of the press, so a release on a button that was
        // disabled when pressed does nothing.
        rightPressed_ = isEnabled();
        event->accept();
        return;
    }
    // Any other press cancels a pending right press.
    rightPressed_ = false;
    QToolButton::mousePressEvent(event);
    // Accepting here stops a middle-button press from reaching the tool bar or the main window.
    if (event->button() != Qt::LeftButton) event->accept();  // the middle button is ours too
    // Emitted at press time for both the left and the middle button; the handler gets the button
    // so it can tell them apart.
    if (isEnabled()) emit mouseDown(event->button());
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        // Whether the release happened inside the button.
        const bool over = rect().contains(event->position().toPoint());
        // std::exchange clears the armed flag and returns its old value. So dragging off the
        // button before releasing, or releasing without having pressed it, cancels the command.
        if (!std::exchange(rightPressed_, false) || !over) return;
        // Runs after the release has been handled everywhere.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The button may have been disabled while the queued call waited, so the enabled
                // state is checked again.
                if (isEnabled()) emit mouseDown(Qt::RightButton);
            },
            Qt::QueuedConnection);
        return;
    }
    // Brackets the base handler so that the clicked signal it emits can be recognised as coming
    // from a mouse release.
    mouseRelease_ = true;
    QToolButton::mouseReleaseEvent(event);
    mouseRelease_ = false;
}

// These keys are not passed to the base class: otherwise Space would also produce a clicked signal
// on release, and the clicked connection would run the command a second time.
void ToolbarButton::keyPressEvent(QKeyEvent* event) {
    // Space or Enter on a focused button acts as a left press.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled()) emit mouseDown(Qt::LeftButton);
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void ToolbarButton::contextMenuEvent(QContextMenuEvent* event) {
    // The right button is the button's own: no menu of the tool bar or the main window.
    event->accept();
}

// The two popup menus are registered in menus_ before the table is read, so that their rows can
// find them as parents. Every menu, item and separator is then built in one pass over the table.
void TMainForm::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName("MainMenu1");
    setMenuBar(bar);
    auto* popup1 = new QMenu(this);
    popup1->setObjectName("PopupMenu1");
    menus_.insert("PopupMenu1", popup1);
    auto* popup2 = new QMenu(this);
    popup2->setObjectName("PopupMenu2");
    menus_.insert("PopupMenu2", popup2);

    for (const MenuEntry& e : menuTable) {
        // Looked up by name at this point in the pass, which is why a parent row has to come
        // before its children.
        QMenu* parent = e.parent ? menus_.value(QString::fromLatin1(e.parent)) : nullptr;
        const QString name = QString::fromLatin1(e.name);
        switch (e.kind) {
        case Kind::Menu: {
            // Rows without a parent become menus on the menu bar; the others become submenus, such
            // as Export to, Recent or MT data.
            auto* m = parent ? parent->addMenu(menuText(e.caption)) : bar->addMenu(menuText(e.caption));
            m->setObjectName(name);
            // Lets the menu's entry in its parent be found separately from the QMenu itself.
            m->menuAction()->setObjectName(name + "Item");
            // Registered so that the rows below can add themselves to this menu.
            menus_.insert(name, m);
            break;
        }
        case Kind::Separator: {
            // Separators are only named; they are not stored.
            QAction* s = parent->addSeparator();
            s->setObjectName(name);
            break;
        }
        case Kind::Item: {
            // The action is owned by its menu.
            auto* a = new QAction(menuText(e.caption), parent);
            a->setObjectName(name);
            a->setCheckable(e.flags & Checkable);
            a->setChecked(e.flags & Checked);
            a->setVisible(!(e.flags & Hidden));
            a->setEnabled(false);  // until a handler is connected
            parent->addAction(a);
            // Actions are looked up by name when their handlers are connected and when command
            // states are updated.
            actions_.insert(name, a);
            break;
        }
        }
    }
}

// The fixed height of 28 leaves room for the 20-pixel icons. Each button sends its presses through
// one lambda, which looks up the command by the button's name.
void TMainForm::buildToolbar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName("dfsToolBar1");
    // The tool bar cannot be hidden or moved: it offers no menu of tool bars.
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setMovable(false);
    bar->setFixedHeight(28);
    bar->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, bar);
    for (const ButtonEntry& b : toolbarTable) {
        // A row with a null name becomes a 19-pixel gap; gaps are not stored in buttons_.
        if (!b.name) {
            auto* spacer = new QWidget(bar);
            spacer->setFixedWidth(19);
            bar->addWidget(spacer);
            continue;
        }
        auto* button = new ToolbarButton(bar);
        const QString name = QString::fromLatin1(b.name);
        button->setObjectName(name);
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(toolbarIcon(name));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setEnabled(false);  // until a handler is connected
        bar->addWidget(button);
        buttons_.insert(name, button);
        // The handler is looked up by name at each press, not when the button is built, so a
        // handler registered later is still found. A name without a handler does nothing, but
        // command states are still refreshed.
        connect(button, &ToolbarButton::mouseDown, this, [this, name](Qt::MouseButton mb) {
            if (ProjectBusy()) return;  // no command changes the project during long work
            const auto handler = buttonHandlers_.value(name);
            if (handler) handler(mb);
            // Each handled press is followed by a refresh of which commands are enabled.
            updateCommandStates();
        });
    }
    // The line selector, shown only when the project has lines.
    lineSelectorPanel_ = new QWidget(bar);
    lineSelectorPanel_->setObjectName("Panel3");
    auto* layout = new QHBoxLayout(lineSelectorPanel_);
    layout->setContentsMargins(8, 0, 0, 0);
    lineSelector_ = new QComboBox(lineSelectorPanel_);
    lineSelector_->setObjectName("ComboBox3");
    lineSelector_->setMinimumWidth(90);
    layout->addWidget(lineSelector_);
    QAction* panelAction = bar->addWidget(lineSelectorPanel_);
    panelAction->setObjectName("Panel3Action");
    // The panel is hidden at start-up.
    panelAction->setVisible(false);
    // Stores the action on the panel, so that code holding only the panel can show or hide it
    // through its tool bar action.
    lineSelectorPanel_->setProperty("toolbarAction", QVariant::fromValue<QObject*>(panelAction));
}

// Builds six label panels with a sunken frame each, from left to right.
void TMainForm::buildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName("StatusBar1");
    bar->setSizeGripEnabled(true);
    // Pixel widths of panels 0 to 5. Panels 0 to 4 are fixed at these widths; for panel 5 the
    // width is only a minimum.
    static const int widths[6] = {20, 200, 90, 90, 18, 50};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // Panel 5 alone has stretch factor 1, so it takes all the width left over by the fixed
        // panels.
        if (i == 5) panels_[i]->setMinimumWidth(widths[i]);
        else panels_[i]->setFixedWidth(widths[i]);
        // Centres panels 0 and 4, which hold the dot pictures, and panel 2, which holds the error
        // text.
        if (i == 0 || i == 2 || i == 4) panels_[i]->setAlignment(Qt::AlignCenter);
        bar->addWidget(panels_[i], i == 5 ? 1 : 0);
    }
    // Small pictures of panels 0 and 4.
    for (int i : {0, 4}) {
        QPixmap pm(10, 10);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(i == 0 ? QColor(60, 140, 60) : QColor(70, 110, 190));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 8, 8));
        panels_[i]->setPixmap(pm);
    }
    panels_[2]->setText("Model error, %");
    setStatusBar(bar);
}

void TMainForm::buildToolWindows() {
    // number is both the index into toolWindows_ and the suffix of the object name
    // "abcToolWindow<number>"; the shown numbers are 1, 3 and 4.
    struct ToolEntry {
        int number;
        const char* caption;
        Qt::WindowFlags flags;
    };
    const ToolEntry entries[] = {
        {1, "Program setup", Qt::Tool | Qt::MSWindowsFixedSizeDialogHint},
        // The boundary strip and the MT plot have a title bar: a user moves them out of the way
        // and closes them; as tool windows they stay above the main window and its profiles.
        {3, "Boundaries", Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
        {4, "MT plot", Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
    };
    for (const ToolEntry& e : entries) {
        // Parented to the main window and created with Qt::Tool, so each window stays above the
        // main window.
        auto* w = new QWidget(this, e.flags);
        w->setObjectName(QString("abcToolWindow%1").arg(e.number));
        w->setWindowTitle(QString::fromLatin1(e.caption));
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        // Each tool window starts hidden; it appears only when it is explicitly shown.
        w->hide();
        toolWindows_[e.number] = w;
    }
}

}  // namespace quor
