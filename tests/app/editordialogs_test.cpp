// Dialogs, questions and messages asked while an editor is in front of the main window belong to
// that editor (their parent, or the transient parent of a window kept for the whole run), so a
// window manager shows them over it: the geological editor's "Body parameters" with its colour
// dialog, "Picture settings", the questions and messages of opening a ".sec" file, and the
// program's own questions and messages while the borehole editor runs. The main window's own
// windows that stay open beside the work stand in front of the geological editor too.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShowEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <vector>

#include "app/optionscommands.h"
#include "app/qthost.h"
#include "core/geology/polygontopology.h"
#include "mainform_fixture.h"
#include "ui/chart/picturesettings.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/geology/bodydialog.h"
#include "views/geology/geologicaleditor.h"
#include "views/geology/polygonchart.h"
#include "views/survey/segyexport.h"

namespace quor {
namespace {

using test::MainFormTest;

struct SectionWithPicture : test::NullModelSection {
    QImage picture{8, 4, QImage::Format_RGB32};
    const QImage* sectionPicture() const override { return &picture; }
};

// The window a shown window belongs to: its parent's window, else its transient parent's.
QWidget* ownerWindow(QWidget* w) {
    if (!w) return nullptr;
    if (QWidget* p = w->parentWidget()) return p->window();
    const QWindow* tp = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (tp && top->windowHandle() == tp) return top;
    return nullptr;
}

class EditorDialogs : public MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        TMainForm& f = makeForm();
        f.resize(1000, 700);
        f.show();
        section.xMax = 1000;
        section.zBottom = 100;
        section.picture.fill(Qt::white);
        viewRegistry().modelSections[0] = &section;
        f.runCommand("Geologicaleditor1");
        editor = f.geologicalEditor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        ASSERT_TRUE(activate(editor));
    }
    // Waits until the window itself is the active one (a window also counts as active while a
    // window of its own is).
    static bool activate(QWidget* w) {
        w->activateWindow();
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    }
    void TearDown() override {
        viewRegistry().modelSections[0] = nullptr;
        MainFormTest::TearDown();
    }
    // The seam's calls of one kind with the text.
    const test::ScriptedDialogs::Call* call(const char* kind, const QString& text) const {
        for (const auto& c : dialogs.calls)
            if (c.kind == kind && c.text.contains(text)) return &c;
        return nullptr;
    }

    SectionWithPicture section;
    Teditboundfrm* editor = nullptr;
};

TEST_F(EditorDialogs, BodyParametersAndItsColourDialogStandOverTheEditor) {
    TPolygonChart& chart = *editor->PolygonChart1;
    PolygonModel& m = chart.model();
    ASSERT_TRUE(AddPolygon({{100, 40}, {300, 40}, {300, 70}, {100, 70}}, m.polygons, m.nodes));
    chart.RebuildShapes();
    QWidget* bodyOwner = nullptr;
    QDialog* body = nullptr;
    dialogs.onExec = [&](QDialog* d) {
        body = d;
        bodyOwner = ownerWindow(d);
        // "Color" opens the colour dialog over the body dialog.
        if (auto* b = d->findChild<QPushButton*>(QStringLiteral("Button7"))) QTest::mouseClick(b, Qt::LeftButton);
        return static_cast<int>(QDialog::Rejected);
    };
    chart.ShowBodyDialog(chart.FindShape(1, 0), 1, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->windowTitle(), "Body parameters");
    EXPECT_EQ(bodyOwner, editor);
    const auto* colour = call("color", QString());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->parent, body);
}

TEST_F(EditorDialogs, PictureSettingsStandOverTheEditor) {
    QWidget* owner = nullptr;
    QString title;
    dialogs.onExec = [&](QDialog* d) {
        title = d->windowTitle();
        owner = ownerWindow(d);
        return static_cast<int>(QDialog::Rejected);
    };
    editor->Outputsettings1->trigger();
    EXPECT_EQ(title, prntset().windowTitle());
    EXPECT_EQ(owner, editor);
}

TEST_F(EditorDialogs, OpeningASectionAsksOverTheEditor) {
    // A section with a model block: "Do You want keep box size?".
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(path("pic.bmp")), "BMP"));
    {
        QFile f(QString::fromStdString(path("plain.sec")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pic.bmp\r\n0 0 1000 100\r\n");
    }
    editor->OpenSection(QString::fromStdString(path("plain.sec")));
    ASSERT_TRUE(editor->SaveFile(QString::fromStdString(path("model.sec"))));
    editor->OpenSection(QString::fromStdString(path("model.sec")));
    const auto* keep = call("yesNo", QStringLiteral("Do You want keep box size?"));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->parent, editor);

    // A damaged block: "Error in data file".
    {
        QFile f(QString::fromStdString(path("bad.sec")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pic.bmp\r\n0 0 500 50\r\n\r\nQuorPolyModelDescription2.0 QuorIP1D units:m\r\n1 2\r\n");
    }
    editor->OpenSection(QString::fromStdString(path("bad.sec")));
    const auto* error = call("message", QStringLiteral("Error in data file"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->parent, editor);
}

TEST_F(EditorDialogs, TheProgramAsksOverTheWindowInFront) {
    QtHost* h = form->qtHost();
    ASSERT_NE(h, nullptr);
    h->showMessage("over the geological editor");
    EXPECT_TRUE(h->askYesNo("asked over the geological editor") == false);
    ASSERT_EQ(dialogs.calls.size(), 2u);
    EXPECT_EQ(dialogs.calls[0].parent, editor);
    EXPECT_EQ(dialogs.calls[1].parent, editor);

    // With the main window in front again, the main window.
    editor->hide();
    ASSERT_TRUE(activate(form.get()));
    h->showMessage("over the main window");
    EXPECT_EQ(dialogs.calls.back().parent, form.get());

    // While the borehole editor runs, over the borehole editor.
    Tbhfrm1* boreholes = boreholeEditor(*form);
    ASSERT_NE(boreholes, nullptr);
    QWidget* asked = nullptr;
    boreholes->show();
    ASSERT_TRUE(activate(boreholes));
    h->showMessage("over the borehole editor");
    asked = dialogs.calls.back().parent;
    EXPECT_EQ(asked, boreholes);
    boreholes->hide();
}

TEST_F(EditorDialogs, TheMainWindowsDialogsStandInFrontOfTheEditorOnTop) {
    // The editor is open beside the main window (not maximised) and stays on top; the user works
    // in the main window.
    ASSERT_FALSE(editor->isMaximized());
    ASSERT_TRUE(activate(form.get()));
    // The real dialogs, each looked at while it is open and then cancelled.
    struct Seen {
        QString title;
        QWindow* transientParent = nullptr;
    };
    std::vector<Seen> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        seen.push_back({d->windowTitle(), d->windowHandle() ? d->windowHandle()->transientParent() : nullptr});
        d->reject();
    });
    setModal(nullptr);
    poll.start(10);
    form->runCommand("Loadboreholedata1");
    form->runCommand("Createeditboreholedata1");
    poll.stop();
    setModal(&dialogs);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "Load borehole data");
    EXPECT_EQ(seen[0].transientParent, editor->windowHandle());
    EXPECT_EQ(seen[1].title, "Add borehole data");
    EXPECT_EQ(seen[1].transientParent, editor->windowHandle());
    // The editor keeps its place in front of the main window.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The windows the main window shows beside the work (its tool windows, windows made once for the
// run) open in front of the editor on top that covers the main window, belonging to the main
// window still; asked for again, an open one comes in front of the editor and is the active window.
TEST_F(EditorDialogs, TheMainWindowsOwnWindowsOpenInFrontOfTheEditorOnTop) {
    ASSERT_FALSE(editor->isMaximized());
    // "Display array" needs a plot window.
    form->mdiArea()->addSubWindow(new QWidget)->show();
    QAction* mtPlot = form->action("DisplayMTplot1");
    ASSERT_NE(mtPlot, nullptr);
    mtPlot->setCheckable(true);
    mtPlot->setChecked(true);
    // "SEG-Y file" needs a station on the line.
    project.profile.stations = StationArray(std::vector<StationData>(1));
    project.profile.lineStations.shareWith(project.profile.stations);
    struct Case {
        const char* command;
        std::function<QWidget*()> window;
    };
    const Case cases[] = {
        {"abcToolbarButton8", [this] { return form->toolWindow(1); }},  // "Program setup"
        {"Setboundaries1", [this] { return form->toolWindow(3); }},     // the boundary strip
        {"DisplayMTplot1", [this] { return form->toolWindow(4); }},     // "MT plot"
        {"Displayarray1", [this] { return form->longLivedWindow("arform"); }},
        {"SEGYfile1", [] { return static_cast<QWidget*>(sgyfrm()); }},
    };
    const auto transientParent = [](QWidget* w) { return w->windowHandle() ? w->windowHandle()->transientParent() : nullptr; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        editor->show();
        ASSERT_TRUE(activate(form.get()));
        form->runCommand(c.command);
        QWidget* w = c.window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(transientParent(w), editor->windowHandle());
        EXPECT_EQ(w->parentWidget(), form.get());
        // A window manager learns the transient parent of a dialog or a tool window only.
        EXPECT_TRUE(w->windowType() == Qt::Tool || w->windowType() == Qt::Dialog) << w->windowType();
        EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));

        // The user goes on in the main window and asks again: the window comes to the front.
        ASSERT_TRUE(activate(form.get()));
        form->runCommand(c.command);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(transientParent(w), editor->windowHandle());
        EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));

        // The editor closed, the window stands in front of the main window again.
        editor->hide();
        EXPECT_TRUE(QTest::qWaitFor([&] { return transientParent(w) == form->windowHandle(); }));
        EXPECT_TRUE(w->isVisible());
        // Without the editor on screen it opens for the main window; the editor opened over it
        // afterwards, the next request brings it in front of the editor.
        w->hide();
        ASSERT_TRUE(activate(form.get()));
        form->runCommand(c.command);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(transientParent(w), form->windowHandle());
        editor->show();
        ASSERT_TRUE(activate(editor));
        form->runCommand(c.command);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(transientParent(w), editor->windowHandle());
        EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
        w->hide();
    }
}

// Records the transient parent a window has each time it is mapped (shown): the one a window
// manager learns and keeps it in front of.
class MappedFor : public QObject {
public:
    explicit MappedFor(QWidget* w) : QObject(w), w_(w) { w->installEventFilter(this); }
    std::vector<QWindow*> owners;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == w_ && event->type() == QEvent::Show && !static_cast<QShowEvent*>(event)->spontaneous())
            owners.push_back(w_->windowHandle() ? w_->windowHandle()->transientParent() : nullptr);
        return false;
    }

private:
    QWidget* w_;
};

// "Program setup" shown in front of the editor on top and minimised: a window manager minimises
// the editor with it. Asked for again, it comes back in front of the main window, mapped so (the
// window manager learns the main window as its transient parent); the editor brought back and
// closed afterwards leaves it there, in front of the main window.
TEST_F(EditorDialogs, ProgramSetupBroughtBackFromMinimisedStandsInFrontOfTheMainWindow) {
    ASSERT_TRUE(activate(form.get()));
    form->runCommand("abcToolbarButton8");
    QWidget* setup = form->toolWindow(1);
    ASSERT_NE(setup, nullptr);
    const auto transientParent = [setup] { return setup->windowHandle() ? setup->windowHandle()->transientParent() : nullptr; };
    ASSERT_EQ(transientParent(), editor->windowHandle());
    MappedFor mapped(setup);

    setup->showMinimized();
    editor->showMinimized();
    ASSERT_TRUE(activate(form.get()));
    form->runCommand("abcToolbarButton8");
    EXPECT_TRUE(setup->isVisible());
    EXPECT_FALSE(setup->isMinimized());
    EXPECT_EQ(transientParent(), form->windowHandle());
    ASSERT_FALSE(mapped.owners.empty());
    EXPECT_EQ(mapped.owners.back(), form->windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([setup] { return QApplication::activeWindow() == setup; }));

    // The editor brought back by its command and closed again.
    form->runCommand("Geologicaleditor1");
    EXPECT_FALSE(editor->isMinimized());
    editor->close();
    QTest::qWait(50);
    EXPECT_TRUE(setup->isVisible());
    EXPECT_EQ(transientParent(), form->windowHandle());
    EXPECT_EQ(mapped.owners.back(), form->windowHandle());
    setup->hide();
}

}  // namespace
}  // namespace quor
