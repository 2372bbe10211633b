#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

#include "ui/modal.h"
#include "scripted_dialogs.h"

using namespace quor;

TEST(FileFilter, PipeFormBecomesQtFilters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Data files|*.qlf;*.ves|Projects|*.qlp", "Data files (*.qlf *.ves);;Projects (*.qlp)"},
        {"Text files|*.txt", "Text files (*.txt)"},
        {"All (*.*)|*.*", "All (*.*)"},
        {"Bitmap files [*.bmp]|*.bmp", "Bitmap files (*.bmp)"},
        {"1D models as pseudo borehole for 2D [*.crt]|*.crt", "1D models as pseudo borehole for 2D (*.crt)"},
        {"Odd|", "Odd (*)"},
        {"Qt form (*.x)", "Qt form (*.x)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertFileFilter(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
    EXPECT_EQ(FileFilterList("A|*.a|B|*.b;*.c").size(), 2);
}

TEST(FileFilter, SavedNamesCarryTheChosenFiltersExtension) {
    const QString filter = QStringLiteral("Bitmap files|*.bmp|PNG files|*.png|All files|*");
    EXPECT_EQ(FilterExtension(filter, 1), ".bmp");
    EXPECT_EQ(FilterExtension(filter, 2), ".png");
    EXPECT_EQ(FilterExtension(filter, 3), "");
    EXPECT_EQ(FilterExtension("Excel files|*.xlsx;*.xls", 1), ".xlsx");
    EXPECT_EQ(FilterExtension("Qt form (*.qlp)", 1), ".qlp");
    EXPECT_EQ(FilterExtension("Any|*.*", 1), "");
    struct Case {
        const char* name;
        int index;
        const char* out;
    } cases[] = {
        {"/d/page.png", 1, "/d/page.bmp"},
        {"/d/page.png", 2, "/d/page.png"},
        {"/d/page.PNG", 2, "/d/page.PNG"},
        {"/d/page", 1, "/d/page.bmp"},
        {"/d/line1.2", 1, "/d/line1.2.bmp"},
        {"/d.v1/page", 2, "/d.v1/page.png"},
        {"/d/survey.qlf", 3, "/d/survey.qlf"},
        {"", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFilterExtension(QString::fromUtf8(c.name), filter, c.index).toStdString(), c.out)
            << c.name << " " << c.index;
    EXPECT_EQ(WithFilterExtension("/d/joint", "Joint_inv file|*.txt", 1), "/d/joint.txt");
    EXPECT_EQ(WithFilterExtension("/d/survey.qlf", "Projects|*.qlp|Text|*.ves", 1), "/d/survey.qlp");
    EXPECT_EQ(WithFilterExtension("/d/map.xls", "Excel files|*.xlsx;*.xls", 1), "/d/map.xls");
}

// The real save dialog offers the name with the extension of the filter selected at start,
// changes it with the filter, and gives a typed name without one the filter's extension.
TEST(FileFilter, TheSaveDialogOffersAndReturnsNamesWithTheFiltersExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString filter = QStringLiteral("Bitmap files|*.bmp|PNG files|*.png");
    QString offered, afterFilter;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        offered = edit->text();
        dlg->selectNameFilter(FileFilterList(filter).value(1));
        emit dlg->filterSelected(FileFilterList(filter).value(1));
        afterFilter = edit->text();
        edit->setText(QStringLiteral("typed"));
        QMetaObject::invokeMethod(dlg, "accept");
    });
    const FileChoice c = ModalDialogs().saveFile(nullptr, "Save", dir.path(), filter, 1, dir.filePath("page.png"));
    EXPECT_EQ(offered, "page.bmp");
    EXPECT_EQ(afterFilter, "page.png");
    EXPECT_EQ(c.filterIndex, 2);
    EXPECT_EQ(c.fileName, dir.filePath("typed.png"));
}

// The name typed in the real save dialog, as it comes back: with the filter's extension, or, for
// a save that takes the name as typed, exactly as typed (no default suffix from the dialog, no
// extension put in place of a typed one).
TEST(FileFilter, TheSaveDialogGivesTheTypedNameAsTheSaveAsks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString filter = QStringLiteral("Joint_inv file|*.txt");
    struct Case {
        const char* typed;
        SaveNaming naming;
        const char* written;
    } cases[] = {
        {"jointA", SaveNaming::AsTyped, "jointA"},
        {"jointB.dat", SaveNaming::AsTyped, "jointB.dat"},
        {"jointC.txt", SaveNaming::AsTyped, "jointC.txt"},
        {"line1.2", SaveNaming::AsTyped, "line1.2"},
        {"jointA", SaveNaming::FilterExtension, "jointA.txt"},
        {"jointB.dat", SaveNaming::FilterExtension, "jointB.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString offered;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            offered = edit->text();
            edit->setText(QString::fromLatin1(c.typed));
            QMetaObject::invokeMethod(dlg, "accept");
        });
        const FileChoice choice = ModalDialogs().saveFile(nullptr, "Joint_inv file", dir.path(), filter, 1,
                                                          dir.filePath("survey.txt"), c.naming);
        EXPECT_EQ(offered, "survey.txt");
        EXPECT_EQ(choice.fileName, dir.filePath(QString::fromLatin1(c.written)));
        EXPECT_EQ(SavedFileName(dir.filePath(QString::fromLatin1(c.typed)), filter, 1, c.naming), choice.fileName);
    }
}

// A long caption of an input box is not cut off: the box is wider than its caption.
TEST(InputBox, IsWideEnoughForItsCaption) {
    const QString caption = QStringLiteral("Set error RMS threshold for model interpolation");
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        EXPECT_EQ(box->windowTitle(), caption);
        box->setTextValue(QStringLiteral("5"));
        box->accept();
    });
    QString answer = QStringLiteral("1");
    EXPECT_TRUE(ModalDialogs().inputQuery(nullptr, caption, QString(), answer));
    EXPECT_EQ(answer, "5");
    EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
}

// A message box or question of short text (or of buttons only) shows its whole caption too.
TEST(MessageBox, IsWideEnoughForItsCaption) {
    struct Case {
        const char* caption;
        std::function<void(ModalDialogs&, const QString&)> ask;
    };
    const Case cases[] = {
        {"Working with buffer",
         [](ModalDialogs& d, const QString& c) { d.twoButtons(nullptr, c, QString(), "To buffer", "From buffer"); }},
        {"Set error RMS threshold for model interpolation",
         [](ModalDialogs& d, const QString& c) { d.yesNo(nullptr, c, QStringLiteral("Continue?")); }},
        {"Set error RMS threshold for model interpolation",
         [](ModalDialogs& d, const QString& c) { d.message(nullptr, c, QStringLiteral("Done")); }},
    };
    for (const Case& c : cases) {
        const QString caption = QString::fromLatin1(c.caption);
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), caption);
            width = box->width();
            box->reject();
        });
        ModalDialogs real;
        c.ask(real, caption);
        EXPECT_GE(width, InputBoxMinimumWidth(QFontMetrics(QApplication::font()), caption)) << c.caption;
    }
}

namespace {

// Whether a message label shows its whole text as it was painted: the laid-out text (wrapped
// where the label wraps) fits inside the label, in width and in height.
::testing::AssertionResult ShowsWholeText(QLabel* label) {
    label->grab();  // paints: the label lays its text out at its present width
    const QRect cr = label->contentsRect();
    if (auto* doc = label->findChild<QTextDocument*>()) {
        const double width = doc->textWidth() >= 0 ? doc->textWidth() : cr.width();
        if (doc->idealWidth() > width + 0.5 || width > cr.width() + 0.5)
            return ::testing::AssertionFailure() << "text " << doc->idealWidth() << " wide in " << width << " of "
                                                 << cr.width();
        if (doc->size().height() > cr.height() + 0.5)
            return ::testing::AssertionFailure() << "text " << doc->size().height() << " high in " << cr.height();
        return ::testing::AssertionSuccess();
    }
    const QFontMetrics fm(label->font());
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text = fm.boundingRect(cr, flags, label->text());
    if (text.width() > cr.width() || text.height() > cr.height())
        return ::testing::AssertionFailure() << "text " << text.width() << "x" << text.height() << " in " << cr.width()
                                             << "x" << cr.height();
    return ::testing::AssertionSuccess();
}

// Every kind of message box and question of the seam, asked with a caption and a text.
using Ask = std::function<void(ModalDialogs&, const QString&, const QString&)>;
const std::vector<std::pair<const char*, Ask>>& boxKinds() {
    static const std::vector<std::pair<const char*, Ask>> kinds = {
        {"message", [](ModalDialogs& d, const QString& c, const QString& t) { d.message(nullptr, c, t); }},
        {"yesNo", [](ModalDialogs& d, const QString& c, const QString& t) { d.yesNo(nullptr, c, t); }},
        {"okCancel", [](ModalDialogs& d, const QString& c, const QString& t) { d.okCancel(nullptr, c, t); }},
        {"yesNoCancel", [](ModalDialogs& d, const QString& c, const QString& t) { d.yesNoCancel(nullptr, c, t); }},
        {"twoButtons",
         [](ModalDialogs& d, const QString& c, const QString& t) { d.twoButtons(nullptr, c, t, "To buffer", "From buffer"); }},
    };
    return kinds;
}

}  // namespace

// A message of a long path (no blank to wrap at) or of a long sentence shows all of its text,
// wrapped within the screen, with its caption and its buttons: in every box and question.
TEST(MessageBox, ShowsTheWholeTextOfALongMessage) {
    QString path = QStringLiteral("/home/geophysicist/field_campaigns/2023/north_block");
    while (path.size() < 190) path += QStringLiteral("/line_%1_soundings").arg(path.size());
    path += QStringLiteral("/day.qlp/sub");
    ASSERT_GE(path.size(), 200);
    const QString words = QStringLiteral(
        "Error in data file: position line without a station name was found where the survey line "
        "expected the coordinates of the next sounding, and the reading stopped there without changing "
        "the project that was open before");
    // A file name of 200 characters without a blank, slash or hyphen to break at.
    QString name;
    while (name.size() < 200) name += QStringLiteral("FieldCampaign2023NorthBlockLine%1").arg(name.size());
    const QString texts[] = {QStringLiteral("Could not write ") + path, words,
                             QStringLiteral("No PDF viewer was found to open the guide ") + path,
                             QStringLiteral("Could not write /home/user/") + name + QStringLiteral(".qlp")};
    const QString caption = QStringLiteral("Working with buffer");
    for (const auto& [name, ask] : boxKinds())
        for (const QString& text : texts) {
            bool seen = false;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                seen = true;
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), text);
                EXPECT_TRUE(ShowsWholeText(label)) << name << ": " << text.left(30).toStdString();
                EXPECT_TRUE(box->rect().contains(label->geometry())) << name;
                const QRect screen = box->screen()->availableGeometry();
                EXPECT_LE(box->width(), screen.width()) << name;
                EXPECT_GE(box->width(), InputBoxMinimumWidth(QFontMetrics(QApplication::font()), caption)) << name;
                auto* buttons = box->findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"));
                ASSERT_NE(buttons, nullptr);
                EXPECT_TRUE(box->rect().contains(buttons->geometry())) << name;
                EXPECT_GE(buttons->width(), buttons->minimumSizeHint().width()) << name;
                box->reject();
            });
            ModalDialogs real;
            ask(real, caption, text);
            EXPECT_TRUE(seen) << name;
        }
}

// A message too long for the screen fits on it with its buttons, in every box and question: a
// word too long for a screen of lines (a path of 100,000 characters) shows its beginning and its
// end; a text of many lines scrolls within the box, all of it there to scroll to. A text that fits
// is shown whole and does not scroll.
TEST(MessageBox, ATextTooLongForTheScreenFitsWithItsButtons) {
    QString path = QStringLiteral("/home/geophysicist");
    while (path.size() < 100000) path += QStringLiteral("/campaign_%1").arg(path.size());
    const QString notFound = QStringLiteral("File not found ") + path.left(100000 - 15);
    ASSERT_EQ(notFound.size(), 100000);
    QString words;
    while (words.size() < 20000) words += QStringLiteral("station %1 of line 4 has no coordinates; ").arg(words.size());
    QString lines;
    for (int i = 1; i <= 400; ++i) lines += QStringLiteral("Station %1 skipped\n").arg(i);
    enum Shown { Whole, Elided, Scrolled };
    struct Case {
        QString text;
        Shown shown;
        bool everyKind;  // else asked as a message only
    };
    const Case cases[] = {
        {notFound, Elided, true},
        {QStringLiteral("File not found /home/geophysicist/day.prj"), Whole, true},
        {words, Scrolled, false},
        {lines, Scrolled, false},
    };
    for (const auto& [name, ask] : boxKinds())
        for (const Case& c : cases) {
            if (!c.everyKind && std::string(name) != "message") continue;
            SCOPED_TRACE(std::string(name) + ": " + c.text.left(24).toStdString());
            bool seen = false;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                seen = true;
                const QRect screen = box->screen()->availableGeometry();
                EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->frameGeometry().height();
                int buttons = 0;
                for (QPushButton* b : box->findChildren<QPushButton*>()) {
                    if (!b->isVisible()) continue;
                    ++buttons;
                    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
                    EXPECT_TRUE(screen.contains(r)) << b->text().toStdString();
                    EXPECT_TRUE(box->geometry().contains(r)) << b->text().toStdString();
                }
                EXPECT_GE(buttons, 1);
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                if (c.shown == Elided) {
                    EXPECT_LT(label->text().size(), 1000);
                    EXPECT_TRUE(label->text().startsWith(c.text.left(400)));
                    EXPECT_TRUE(label->text().contains(QChar(0x2026)));
                    EXPECT_TRUE(label->text().endsWith(c.text.right(400)));
                } else {
                    EXPECT_EQ(label->text(), c.text);
                }
                auto* scroll = box->findChild<QScrollArea*>();
                ASSERT_EQ(scroll != nullptr, c.shown == Scrolled);
                if (scroll) {
                    EXPECT_EQ(scroll->widget(), label);
                    EXPECT_TRUE(box->rect().contains(scroll->geometry()));
                    // The label is as tall as its wrapped text, and the view scrolls to its end.
                    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
                    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), label->height() - scroll->viewport()->height());
                    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
                    EXPECT_LE(label->width(), scroll->viewport()->width());
                } else {
                    EXPECT_TRUE(ShowsWholeText(label));
                }
                box->reject();
            });
            ModalDialogs real;
            ask(real, QStringLiteral("QuorIP1D"), c.text);
            EXPECT_TRUE(seen);
        }
}

// Every showing of a box or question shows it whole, with its text and its buttons, at the size
// it gave itself: also when the window system reports another size for it after it sized itself
// (the 100 x 30 a window is made with, which a window manager under load has reported late), with
// or without a new layout of the box after that, and when questions follow each other at once
// ("Save changes?" answered No, then "Add data in existing project").
TEST(MessageBox, ShowsWholeOnEveryShowing) {
    enum Report { None, FirstSize, FirstSizeThenLayout, LayoutThenFirstSize };
    const std::pair<const char*, Ask> asks[] = {
        {"Save changes?", [](ModalDialogs& d, const QString& c, const QString& t) { d.yesNoCancel(nullptr, c, t); }},
        {"Add data in existing project", [](ModalDialogs& d, const QString& c, const QString& t) { d.yesNo(nullptr, c, t); }},
        {"Cannot create file /media/full/line 4 section.png",
         [](ModalDialogs& d, const QString& c, const QString& t) { d.message(nullptr, c, t); }},
    };
    int showings = 0;
    for (int round = 0; round < 4; ++round)
        for (const Report report : {None, FirstSize, FirstSizeThenLayout, LayoutThenFirstSize})
            for (const auto& [text, ask] : asks) {
                SCOPED_TRACE(std::string(text) + " report " + std::to_string(int(report)) + " round " +
                             std::to_string(round));
                bool seen = false;
                QTimer::singleShot(0, [&, text = QString::fromLatin1(text)] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    ASSERT_NE(box, nullptr);
                    seen = true;
                    const QSize decided = box->size();
                    QWindow* window = box->windowHandle();
                    ASSERT_NE(window, nullptr);
                    if (report == LayoutThenFirstSize) QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
                    if (report != None) window->resize(100, 30);  // as the window system reports it
                    if (report == FirstSizeThenLayout) QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
                    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
                    EXPECT_EQ(box->size(), decided);
                    EXPECT_EQ(box->minimumSize(), decided);
                    EXPECT_EQ(box->maximumSize(), decided);
                    EXPECT_EQ(window->size(), decided);
                    EXPECT_GE(box->width(), box->minimumSizeHint().width());
                    EXPECT_GE(box->height(), box->minimumSizeHint().height());
                    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                    ASSERT_NE(label, nullptr);
                    EXPECT_EQ(label->text(), text);
                    EXPECT_TRUE(box->rect().contains(label->geometry()));
                    EXPECT_TRUE(ShowsWholeText(label));
                    auto* buttonBox = box->findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"));
                    ASSERT_NE(buttonBox, nullptr);
                    EXPECT_GE(buttonBox->width(), buttonBox->minimumSizeHint().width());
                    int buttons = 0;
                    for (QPushButton* b : box->findChildren<QPushButton*>()) {
                        if (!b->isVisible()) continue;
                        ++buttons;
                        EXPECT_TRUE(box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())))
                            << b->text().toStdString();
                        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
                    }
                    EXPECT_GE(buttons, 1);
                    box->reject();
                });
                ModalDialogs real;
                ask(real, QStringLiteral("QuorIP1D"), QString::fromLatin1(text));
                EXPECT_TRUE(seen);
                ++showings;
            }
    EXPECT_EQ(showings, 48);
}

// A message that comes while the program starts stands in the middle of the screen: asked by
// the main window, maximised but not yet given the screen's size by the window manager, or by a
// window not yet shown (an editor opening a file of the command line). It used to be placed over
// the window's first, small geometry, and a wide box went to the screen's left edge.
TEST(MessageBox, AMessageOverAWindowNotYetShownWholeStandsInTheMiddleOfTheScreen) {
    QString name;
    while (name.size() < 3000) name += QLatin1Char('a');
    const QString texts[] = {QStringLiteral("File not found ") + name + QStringLiteral(".q2d"),
                             QStringLiteral("Error in data file")};
    for (const bool maximised : {true, false}) {
        // Hidden, with the first geometry it has before the window manager answers.
        QWidget asking;
        asking.setWindowTitle(QStringLiteral("QuorIP1D"));
        asking.setGeometry(0, 0, 320, 240);
        if (maximised) asking.setWindowState(Qt::WindowMaximized);
        ASSERT_EQ(asking.isMaximized(), maximised);
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(maximised ? "maximised: " : "hidden: ") + text.left(20).toStdString());
            bool seen = false;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                seen = true;
                const QRect screen = box->screen()->availableGeometry();
                const QRect frame = box->frameGeometry();
                EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2) << frame.x() << " " << frame.width();
                // Vertically within the room kept for a title bar the screen here does not draw.
                const int titleBar = 2 * box->fontMetrics().height() + 8;
                EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), titleBar / 2 + 2)
                    << frame.y() << " " << frame.height();
                EXPECT_TRUE(screen.contains(frame));
                box->reject();
            });
            ModalDialogs real;
            real.message(&asking, QStringLiteral("QuorIP1D"), text);
            EXPECT_TRUE(seen);
        }
    }
}

TEST(ScriptedDialogs, AnswersInOrderAndPicksPopupItems) {
    test::ScriptedDialogs d;
    test::ScopedDialogs scope(d);
    d.yesNoAnswers = {true};
    d.inputAnswers = {QStringLiteral("7")};
    d.fileAnswers = {FileChoice{QStringLiteral("/tmp/a.qlp"), 2}};
    EXPECT_TRUE(modal().yesNo(nullptr, "c", "t"));
    EXPECT_FALSE(modal().yesNo(nullptr, "c", "t"));  // unanswered: cancel
    EXPECT_EQ(modal().input(nullptr, "c", "p", "3"), "7");
    EXPECT_EQ(modal().input(nullptr, "c", "p", "3"), "3");
    FileChoice f = modal().openFile(nullptr, "Open", "/tmp", "A|*.a|B|*.qlp");
    EXPECT_EQ(f.fileName, "/tmp/a.qlp");
    EXPECT_EQ(f.filterIndex, 2);
    EXPECT_FALSE(modal().saveFile(nullptr, "Save", "/tmp", "A|*.a").accepted());

    QMenu menu;
    int hits = 0;
    menu.addAction("&First");
    QObject::connect(menu.addAction("Second"), &QAction::triggered, [&] { ++hits; });
    d.popupAnswers = {QStringLiteral("Second"), QString()};
    EXPECT_EQ(modal().popup(&menu, {})->text(), "Second");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(modal().popup(&menu, {}), nullptr);
    EXPECT_EQ(d.kinds().count("popup"), 2);
}

namespace {

// A main window with an editor of its own that stays on top of it, and a window of nobody's.
struct FrontWindows {
    QWidget main;
    QWidget editor{&main, Qt::Window | Qt::WindowStaysOnTopHint};
    QWidget* inEditor = new QWidget(&editor);
    QWidget loose;
    FrontWindows() {
        main.resize(300, 200);
        editor.resize(200, 100);
        loose.resize(100, 100);
        main.show();
        editor.show();
    }
    bool activate(QWidget& w) {
        // (A window counts as active while a window of its own is: wait for this one itself.)
        w.activateWindow();
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; });
    }
};

}  // namespace

TEST(DialogParent, TheWindowInFrontOfTheOneThatAsks) {
    FrontWindows w;
    ASSERT_TRUE(w.activate(w.editor));
    // The main window (or nobody) asks while its editor is in front: the editor.
    EXPECT_EQ(DialogParent(&w.main), &w.editor);
    EXPECT_EQ(DialogParent(nullptr), &w.editor);
    EXPECT_EQ(DialogParent(w.inEditor), w.inEditor);
    // A hidden window that asks gives way to the window in front.
    EXPECT_EQ(DialogParent(&w.loose), &w.editor);

    // The main window active: the editor still stands in front of it, so what it asks stays its own.
    ASSERT_TRUE(w.activate(w.main));
    EXPECT_EQ(DialogParent(&w.editor), &w.editor);
    EXPECT_EQ(DialogParent(&w.main), &w.main);
    EXPECT_EQ(DialogParent(nullptr), &w.main);
}

TEST(DialogParent, BetweenTwoActiveWindowsTheLastOneShownCounts) {
    FrontWindows w;
    ASSERT_TRUE(w.activate(w.editor));
    // A dialog of the editor comes and goes; until the next activation the editor is in front.
    QDialog dialog(&w.editor);
    dialog.show();
    ASSERT_TRUE(w.activate(dialog));
    dialog.hide();
    if (QApplication::activeWindow() == nullptr) {
        EXPECT_EQ(DialogParent(&w.main), &w.editor);
    }
    QApplication::processEvents();
    EXPECT_EQ(DialogParent(&w.main), &w.editor);
}

TEST(DialogParent, TheRealMessageBoxOpensOverTheWindowInFront) {
    FrontWindows w;
    ASSERT_TRUE(w.activate(w.editor));
    setModal(nullptr);
    QPointer<QWidget> parentSeen;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        seen = true;
        parentSeen = box->parentWidget();
        box->close();
    });
    poll.start(10);
    modal().message(&w.main, QStringLiteral("Caption"), QStringLiteral("Text"));
    poll.stop();
    ASSERT_TRUE(seen);
    EXPECT_EQ(parentSeen.data(), &w.editor);
}

TEST(DialogParent, ASplashWindowGivesWayToTheMessage) {
    FrontWindows w;
    ASSERT_TRUE(w.activate(w.main));
    QPixmap picture(120, 60);
    picture.fill(Qt::white);
    QSplashScreen splash(picture, Qt::WindowStaysOnTopHint);
    splash.show();
    ASSERT_TRUE(splash.isVisible());
    setModal(nullptr);
    bool seen = false, splashShown = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        seen = true;
        splashShown = splash.isVisible();
        box->close();
    });
    poll.start(10);
    modal().message(&w.main, QStringLiteral("Caption"), QStringLiteral("File not found"));
    poll.stop();
    ASSERT_TRUE(seen);
    EXPECT_FALSE(splashShown);
}

namespace {

// What a real modal dialog of the seam looked like while it was open: its parent and the window
// it was kept in front of (its transient parent). The dialog is cancelled.
struct SeenDialog {
    bool seen = false;
    QPointer<QWidget> parent;
    QWindow* transientParent = nullptr;
};

template <typename Ask>
SeenDialog whileOpen(Ask ask) {
    setModal(nullptr);
    SeenDialog s;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        s.seen = true;
        s.parent = box->parentWidget();
        s.transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        box->reject();
    });
    poll.start(10);
    ask();
    poll.stop();
    return s;
}

}  // namespace

TEST(DialogParent, WhatOpensForTheMainWindowStandsInFrontOfItsWindowOnTop) {
    FrontWindows w;
    ASSERT_TRUE(w.activate(w.main));
    // The editor stays on top of the active main window: it covers the main window, nothing of
    // its own, and the window on top itself.
    EXPECT_EQ(CoveringWindow(&w.main), &w.editor);
    EXPECT_EQ(CoveringWindow(nullptr), &w.editor);
    EXPECT_EQ(CoveringWindow(&w.editor), nullptr);
    EXPECT_EQ(CoveringWindow(w.inEditor), nullptr);

    // The main window's file dialog, message box and a window of its own run modally: each belongs
    // to the main window and is kept in front of the editor.
    const SeenDialog file = whileOpen([&] {
        modal().openFile(&w.main, QStringLiteral("Load borehole data"), QString(), QStringLiteral("BoreHole data [*.crt]|*.crt"));
    });
    ASSERT_TRUE(file.seen);
    EXPECT_EQ(file.parent.data(), &w.main);
    EXPECT_EQ(file.transientParent, w.editor.windowHandle());

    const SeenDialog box = whileOpen([&] { modal().yesNo(&w.main, QStringLiteral("Caption"), QStringLiteral("Text")); });
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.transientParent, w.editor.windowHandle());

    QDialog own(&w.main);
    own.setWindowTitle(QStringLiteral("Add borehole data"));
    const SeenDialog ran = whileOpen([&] { modal().execDialog(&own); });
    ASSERT_TRUE(ran.seen);
    EXPECT_EQ(ran.parent.data(), &w.main);
    EXPECT_EQ(ran.transientParent, w.editor.windowHandle());

    // What that window asks in turn stands over it, which stands over the editor already.
    EXPECT_EQ(CoveringWindow(&own), nullptr);

    // Without the editor on screen the window is the main window's again.
    w.editor.hide();
    EXPECT_EQ(CoveringWindow(&w.main), nullptr);
    const SeenDialog again = whileOpen([&] { modal().execDialog(&own); });
    ASSERT_TRUE(again.seen);
    EXPECT_EQ(again.transientParent, w.main.windowHandle());
}

// A dialog whose parent is a widget inside a window (a view's "Palette" dialog) is kept in front
// of that window without making a single widget of it native: a native neighbour of an OpenGL
// view is a raster window the view's window can no longer draw.
TEST(KeepInFrontOf, NoWidgetOfTheOwnerBecomesNative) {
    QWidget window;
    window.resize(300, 200);
    auto* page = new QWidget(&window);
    auto* view = new QWidget(page);
    auto* chart = new QWidget(view);
    auto* neighbour = new QWidget(view);
    page->resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QWidget* owner : {view, &window}) {
        QDialog dialog(view);
        dialog.setWindowFlag(Qt::Tool, true);
        KeepInFrontOf(&dialog, owner);
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), window.windowHandle());
        for (QWidget* w : {page, view, chart, neighbour}) {
            EXPECT_FALSE(w->testAttribute(Qt::WA_NativeWindow)) << w;
            EXPECT_EQ(w->internalWinId(), WId(0)) << w;
        }
        EXPECT_FALSE(dialog.testAttribute(Qt::WA_NativeWindow));
    }
}

TEST(KeepInFrontOf, AWindowOfTheRunBelongsToTheOneThatShowsIt) {
    FrontWindows w;
    QDialog single;  // made once, owned by nobody
    KeepInFrontOf(&single, w.inEditor);
    ASSERT_NE(single.windowHandle(), nullptr);
    EXPECT_EQ(single.windowHandle()->transientParent(), w.editor.windowHandle());
    EXPECT_EQ(single.parentWidget(), nullptr);
    // Shown for another window later, it follows.
    KeepInFrontOf(&single, &w.main);
    EXPECT_EQ(single.windowHandle()->transientParent(), w.main.windowHandle());
    // Never for itself nor for a window of its own.
    QWidget own(&single, Qt::Window);
    own.show();
    KeepInFrontOf(&single, &own);
    EXPECT_EQ(single.windowHandle()->transientParent(), w.main.windowHandle());
}
