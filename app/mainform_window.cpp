// The main window's own commands: language, "Edit data", "Exit", the Window menu (tiling and
// layout styles, "Default") and the Help menu (splash, help document, clearing the settings).
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>

#include <filesystem>

#include "ui/chart/chartglobals.h"
#include "app/desktop.h"
#include "app/mainform.h"
#include "ui/modal.h"
#include "app/updatecheck.h"
#include "core/files/opendata.h"
#include "core/project/dataconfig.h"
#include "core/settings/host.h"
#include "core/settings/inifile.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

const char* const styleItems[4] = {"QuorStandart1", "QuorProfile1", "Quorxx1", "QuorInterpretation1"};

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Qt's own tiling into columns (1) or rows (0), in the order the windows were opened.
void tileInOrder(QMdiArea* area, int mode) {
    const auto windows = area->subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : windows)
        if (w->isVisible() && !w->isMinimized()) shown << w;
    if (shown.isEmpty()) return;
    const QRect r = area->viewport()->rect();
    const int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        shown[i]->showNormal();
        if (mode == 1)
            shown[i]->setGeometry(r.x() + r.width() * i / n, r.y(), r.width() / n, r.height());
        else
            shown[i]->setGeometry(r.x(), r.y() + r.height() * i / n, r.width(), r.height() / n);
    }
}

QPixmap splashPicture() {
    // A picture named like the executable with ".bmp" replaces the drawn one.
    const QString exe = QString::fromStdString(ExecutablePath());
    const QFileInfo fi(exe);
    const QString bmp = fi.absolutePath() + "/" + fi.completeBaseName() + ".bmp";
    QPixmap pm;
    if (QFileInfo::exists(bmp) && pm.load(bmp)) return pm;
    pm = QPixmap(420, 220);
    pm.fill(QColor(245, 245, 240));
    QPainter p(&pm);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    QFont f = p.font();
    f.setPointSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(30, 60, 130));
    p.drawText(QRect(0, 30, 420, 60), Qt::AlignCenter, qs(programName));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(0, 95, 420, 60), Qt::AlignCenter,
               "Interpretation of vertical electrical soundings\nwith induced polarisation");
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty()) p.drawText(QRect(0, 165, 420, 30), Qt::AlignCenter, "Version " + version);
    return pm;
}

}  // namespace

void TMainForm::connectOwnCommands() {
    connectCommand("Editdata1", [this] { Editdata1Click(); });
    connectCommand("N7", [this] { N7Click(); });
    connectCommand("English1", [this] { English1Click(); });
    connectCommand("Exit1", [this] { Exit1Click(); });
    connectCommand("Standartstyle1", [this] { TileClick(1); });
    connectCommand("Extendedstyle1", [this] { TileClick(0); });
    for (int s = 0; s < 4; ++s) connectCommand(styleItems[s], [this, s] { StyleClick(s); });
    connectCommand("Default1", [this] { Default1Click(); });
    connectCommand("About1", [this] { About1Click(); });
    connectCommand("Context1", [this] { Context1Click(); });
    connectCommand("ErrorClearsettings1", [this] { ErrorClearsettings1Click(); });
    connectCommand("Checkforupdates1", [this] { Checkforupdates1Click(); });
}

void TMainForm::connectModelPopups() {
    // Exactly one range is ticked in each popup; "Unfixed only" is a tick of its own.
    for (const auto& names : {QStringList{"Current1", "ostart1", "ostart2"}, QStringList{"MenuItem1", "MenuItem2", "MenuItem3"}}) {
        auto* group = new QActionGroup(this);
        group->setExclusive(true);
        for (const QString& n : names) {
            group->addAction(actions_.value(n));
            connectCommand(n, [] {});
        }
    }
    connectCommand("Unfixedonly1", [] {});
}

// ---- File menu ----

void TMainForm::File1Click() {
    updateCommandStates();
    if (QAction* a = actions_.value("Editdata1")) a->setEnabled(a->isEnabled() && plotWindowOpen());
    actions_.value("N7")->setChecked(language == 1);
    actions_.value("English1")->setChecked(language == 0);
}

void TMainForm::Editdata1Click() {
    const QString fileName = qs(project.profile.fileName);
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
    // The desktop's editor for the file's type; when no program takes the file, say which file.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    if (!OpenUrl(QUrl::fromLocalFile(path)))
        modal().message(this, qs(programName), qs(MessageText(123)) + QDir::toNativeSeparators(path));
}

void TMainForm::N7Click() {
    language = 1;
    modal().message(this, qs(programName), QString::fromUtf8("Перезапустите приложение"));
}

void TMainForm::English1Click() {
    language = 0;
    modal().message(this, qs(programName), "Reload application");
}

void TMainForm::Exit1Click() { close(); }

namespace {

// Every window with a modal loop of its own (a dialog, a message, the 3D viewer over a project of
// the command line) is closed, the topmost first, and goes even when it would refuse.
void closeModalWindows(const QWidget* mainWindow) {
    for (int guard = 0; guard < 64; ++guard) {
        QWidget* top = QApplication::activeModalWidget();
        if (top == nullptr || top == mainWindow) break;
        if (auto* dialog = qobject_cast<QDialog*>(top)) dialog->reject();
        else top->close();
        if (top->isVisible()) top->hide();
    }
}

}  // namespace

void TMainForm::closeUnattended() {
    unattendedClose_ = true;
    // A file that opens or an inversion that runs is stopped first; the window closes when it
    // has ended. A message or a question of that work (a file that does not read) has nobody to
    // answer it and would hold the work, and the program, for ever: it goes, and so does every
    // one that comes up until the work has ended.
    if (ProjectBusy()) {
        close();
        closeModalWindows(this);
        auto* watch = new QTimer(this);
        watch->setInterval(50);
        connect(watch, &QTimer::timeout, this, [this, watch] {
            if (ProjectBusy()) {
                closeModalWindows(this);
                return;
            }
            watch->deleteLater();
            // Whichever way the work ended, the close it held back comes now.
            setBusy(false);
        });
        watch->start();
        return;
    }
    // A window with a modal loop of its own would keep the program running without its main
    // window.
    closeModalWindows(this);
    close();
    if (isVisible()) return;
    // Every event loop ends, the nested ones included, and the program with them (the closing
    // steps have run). A modal loop can run before the program's own loop has started (a window
    // opened while the start-up picture is shown): that loop is ended once it starts.
    endAtOnce();
    QMetaObject::invokeMethod(this, [this] { endAtOnce(); }, Qt::QueuedConnection);
}

// ---- Window menu ----

void TMainForm::Window1Click() {
    updateCommandStates();
    for (int s = 0; s < 4; ++s) actions_.value(styleItems[s])->setChecked(ProgramStyle == s);
}

void TMainForm::TileClick(int mode) {
    if (!plotWindowOpen()) return;
    if (layoutCommands().tileWindows) layoutCommands().tileWindows(mode);
    else tileInOrder(mdiArea_, mode);
}

void TMainForm::StyleClick(int style) {
    // The tick is the menu's state, set again whenever the menu opens.
    actions_.value(styleItems[style])->setChecked(ProgramStyle == style);
    if (ProjectBusy() || ProgramStyle == style) return;
    if (layoutCommands().createLayout) layoutCommands().createLayout(style);
    else host().createLayout(style);
    actions_.value(styleItems[style])->setChecked(ProgramStyle == style);
}

void TMainForm::Default1Click() {
    if (ProjectBusy()) return;
    const int32_t style = ProgramStyle;
    ProgramStyle = -1;
    noLoadViewOptions = true;
    noLoadChartLooks = true;
    // While the old layout goes its views must not write their options into the fresh file
    // (nor write the style -1).
    const bool wasSuppressed = IniFile::allWritesSuppressed();
    IniFile::suppressAllWrites(true);
    struct Restore {
        bool suppressed;
        int32_t style;
        ~Restore() {
            IniFile::suppressAllWrites(suppressed);
            noLoadViewOptions = false;
            noLoadChartLooks = false;
            if (ProgramStyle == -1) ProgramStyle = style;
        }
    } restore{wasSuppressed, style};
    std::error_code ec;
    std::filesystem::remove(SettingsFilePath(), ec);  // a missing file is fine
    if (layoutCommands().createLayout) layoutCommands().createLayout(style);
    else host().createLayout(style);
}

// ---- Help menu ----

void TMainForm::showSplash(int milliseconds) {
    if (!splash_) {
        splash_ = new QSplashScreen(splashPicture(), Qt::WindowStaysOnTopHint);
        splash_->setObjectName("abcSplash1");
        splash_->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(this, &QObject::destroyed, splash_, &QObject::deleteLater);
    }
    splash_->show();
    splash_->raise();
    auto* timer = splash_->findChild<QTimer*>("splashTimer");
    if (!timer) {
        timer = new QTimer(splash_);
        timer->setObjectName("splashTimer");
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, splash_, &QWidget::hide);
    }
    timer->start(milliseconds);
}

void TMainForm::About1Click() { showSplash(20000); }

void TMainForm::Context1Click() {
    const QString document = qs(programName) + "_eng.pdf";
    QString path = QDir::current().absoluteFilePath(document);
    if (!QFileInfo::exists(path)) {
        const QString programDir = QFileInfo(qs(ExecutablePath())).absolutePath();
        path = programDir + "/" + document;
        // An installed program finds the guide where the install rule puts it.
        if (!QFileInfo::exists(path)) path = QDir(programDir + "/../share/doc/quorip1d").absoluteFilePath(document);
        if (!QFileInfo::exists(path)) {
            modal().message(this, qs(programName), qs(MessageText(118)) + document);
            return;
        }
    }
    // When no program on the machine takes PDF files, say where the guide is.
    if (!OpenUrl(QUrl::fromLocalFile(path)))
        modal().message(this, qs(programName),
                        (language == 1 ? QString::fromUtf8("Не найдена программа для просмотра PDF. Руководство: ")
                                       : QStringLiteral("No PDF viewer was found to open the guide: ")) +
                            QDir::toNativeSeparators(path));
}

void TMainForm::Checkforupdates1Click() {
    // The address of the update package is the user's setting; without one nothing is asked.
    IniFile ini(SettingsFilePath());
    const QString address = qs(ini.readString(CommonSection, "updateurl", ""));
    if (address.isEmpty()) {
        modal().message(this, qs(programName),
                        (language == 1 ? QString::fromUtf8("Не задан адрес пакета обновления (ключ \"updateurl\" раздела "
                                                           "[common] файла настроек ")
                                       : QStringLiteral("No address of the update package is set (key \"updateurl\" of "
                                                        "section [common] of the settings file ")) +
                            qs(SettingsFilePath()) + ").");
        return;
    }
    if (updateChecker_->pending()) return;
    if (!startUpdateCheck(address))
        modal().message(this, qs(programName),
                        (language == 1 ? QString::fromUtf8("Адрес обновления не является адресом http или https: ")
                                       : QStringLiteral("The update address is not an http or https address: ")) +
                            address);
}

void TMainForm::ErrorClearsettings1Click() {
    // The program ends without its closing steps: changed work is asked about first, as on Exit;
    // Cancel (or a cancelled save) keeps the program and its settings.
    if (!confirmDiscardChanges()) return;
    ClearSettingsFile();  // also stops every later settings write of this run
    modal().message(this, qs(programName), "Reload software");
    endAtOnce();
}

}  // namespace quor
