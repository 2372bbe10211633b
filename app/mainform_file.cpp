// The main window's file commands: open, save, the recent-files list, model files, the
// joint-inversion file, boundaries, smoothing and the line selector.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/mainform.h"
#include "app/exportguard.h"
#include "ui/modal.h"
#include "ui/offeredname.h"
#include "app/qthost.h"
#include "app/views/viewregistry.h"
#include "ui/viewkit/viewinterfaces.h"
#include "core/files/boundaries.h"
#include "core/files/dataexport.h"
#include "core/files/jointinv.h"
#include "core/files/modelfiles.h"
#include "core/files/opendata.h"
#include "core/files/projectstream.h"
#include "core/files/sectionexport.h"
#include "core/project/lines.h"
#include "core/project/modelundo.h"
#include "core/project/project.h"
#include "core/settings/filemenuopens.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Tells when a window (a drop-down list) is hidden.
class HiddenFilter : public QObject {
public:
    HiddenFilter(QObject* parent, std::function<void()> onHidden) : QObject(parent), onHidden_(std::move(onHidden)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) onHidden_();
        return false;
    }

private:
    std::function<void()> onHidden_;
};

// The extensions "Open data" reads as data.
const QStringList& dataExtensions() {
    static const QStringList exts = {"qlf", "dat", "dtg", "usf", "ves", "es", "xml", "vmd", "amp"};
    return exts;
}

}  // namespace

QString TMainForm::OpenDataFilter() {
    const QString data = qs(dataFileExt), proj = qs(projectFileExt);
    return "Quor&IPI data files|*.qlp;*.ves;*.usf;*.dtg;*.xml;*.es;*.amp;*.dat;*.vmd;*." + data +
           "|Project data files|*." + proj + "|Model data files|*." + proj;
}

QString TMainForm::SaveDataFilter() {
    const QString proj = qs(projectFileExt);
    return "Project data files|*." + proj + "|Calculated data files|*.ves|XYZ model files|*.dat|Section file|*.sec" +
           "|Project with calculated|*." + proj + "|Model in columns|*.dat|Observed data files|*.ves";
}

int TMainForm::OpenModeFor(const QString& fileName, int filterIndex) {
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == qs(projectFileExt)) return filterIndex == 2 ? 1 : filterIndex == 3 ? 2 : 0;
    if (dataExtensions().contains(ext)) return 0;
    return -1;
}

QString TMainForm::ChangeFileExt(const QString& fileName, const QString& ext) {
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? fileName.left(dot) : fileName;
    return stem + ext;
}

QString TMainForm::dialogFolder() const { return host_ ? host_->fileDialogFolder() : QString(); }

void TMainForm::rememberDialogFolder(const QString& fileName) {
    if (host_) host_->setFileDialogFolder(QFileInfo(fileName).absolutePath().toStdString());
}

void TMainForm::reportWriteFailure(const QString& fileName, const std::string& error) {
    QString text = "Could not write " + QDir::toNativeSeparators(fileName);
    // A writer's own "Cannot write <the file>" says it again: only a reason beyond it is added.
    const QString detail = qs(error).trimmed();
    const bool restated = detail.compare("Cannot write " + fileName) == 0 ||
                          detail.compare("Cannot write " + QDir::toNativeSeparators(fileName)) == 0;
    if (!detail.isEmpty() && !restated) text += "\n" + detail;
    modal().message(this, qs(programName), text);
}

void TMainForm::connectFileCommands() {
    recentFiles_->setOnAction([this](const std::string& fileName) { FileMenuOpens1Action(fileName); });
    connectCommand("abcToolbarButton10", [this] { abcToolbarButton10Click(); });
    connectCommand("abcToolbarButton9", [this] { abcToolbarButton9Click(); });
    connectCommand("LoadMOD1D2D1", [this] { LoadMOD1D2D1Click(); });
    connectCommand("MOD1Dfile1", [this] { MOD1Dfile1Click(); });
    connectCommand("Jointinvfile1", [this] { Jointinvfile1Click(); });
    connectCommand("Loadboundaries1", [this] { Loadboundaries1Click(); });
    connectCommand("Smoothmodel1", [this] { Smoothmodel1Click(); });
    connectCommand("VESnotepad1", [this] { VESnotepad1Click(); });
    connect(lineSelector_, &QComboBox::currentIndexChanged, this, [this](int index) { ComboBox3Change(index); });
    // Once a line is chosen, and however the list closes otherwise (Esc, a click outside), the
    // keys belong to the model again (Space inverts, it does not open the selector's list): the
    // focus goes back to the views.
    const auto focusViews = [this] {
        QWidget* view = mdiArea_->activeSubWindow() ? mdiArea_->activeSubWindow()->widget() : nullptr;
        if (view) view->setFocus(Qt::OtherFocusReason);
        else mdiArea_->setFocus(Qt::OtherFocusReason);
    };
    connect(lineSelector_, &QComboBox::activated, this, focusViews);
    // The closing list hands the focus back to the selector after its hide event: taken from it
    // once that is done, unless the click that closed the list gave it to another widget.
    QWidget* list = lineSelector_->view()->window();
    list->installEventFilter(new HiddenFilter(list, [this, focusViews] {
        QTimer::singleShot(0, this, [this, focusViews] {
            if (focusWidget() == lineSelector_ || QApplication::focusWidget() == lineSelector_) focusViews();
        });
    }));
}

// ---- Open data ----

void TMainForm::abcToolbarButton10Click() {
    if (ProjectBusy()) return;
    const FileChoice choice = modal().openFile(this, "Open data", dialogFolder(), OpenDataFilter(), openFilterIndex_);
    if (!choice.accepted()) return;
    openFilterIndex_ = choice.filterIndex;
    rememberDialogFolder(choice.fileName);
    const int mode = OpenModeFor(choice.fileName, choice.filterIndex);
    if (mode < 0) return;
    if (openFile(mode, choice.fileName)) afterSuccessfulOpen(choice.fileName, true, true);
}

// ---- Save data ----

void TMainForm::abcToolbarButton9Click() { saveDataWithDialog(); }

bool TMainForm::saveDataWithDialog() {
    if (ProjectBusy()) return false;
    QString initial = qs(project.profile.fileName);
    if (!QFileInfo(initial).isFile() || initial.contains("\\\\")) initial.clear();
    // Offered under the first filter's name: the data file's name as a project ("survey.qlp").
    initial = WithFilterExtension(initial, SaveDataFilter(), 1);
    const FileChoice choice = modal().saveFile(this, "Save data", dialogFolder(), SaveDataFilter(), 1, initial);
    if (!choice.accepted()) return false;
    rememberDialogFolder(choice.fileName);
    return saveData(choice.fileName, choice.filterIndex) > 0;
}

int TMainForm::saveData(const QString& chosen, int filterIndex) {
    const QString proj = "." + qs(projectFileExt);
    std::string error;
    QString name;
    bool ok = true;
    int written = 0;
    switch (filterIndex) {
    case 1:
        name = ChangeFileExt(chosen, proj);
        ok = SaveProject(name.toStdString(), error);
        if (ok) {
            markProjectSaved();  // the whole work is in that file now
            projectFile_ = name;
        }
        break;
    case 2:
    case 7:
        name = ChangeFileExt(chosen, ".ves");
        StoreLineStations();
        ok = WriteDataText(name.toStdString(), project.profile, filterIndex == 7);
        break;
    case 3:
        name = ChangeFileExt(chosen, ".dat");
        ok = ExportSectionBln(name.toStdString(), project.profile);
        break;
    case 4: {
        // The pictures of the model sections of the layout, each under the name plus the caption
        // of the parameter it shows.
        const QString stem = ChangeFileExt(chosen, "");
        for (int i = 0; i < 2; ++i) {
            const int slot = KindSlot(display_.modelSectionKinds, i);
            if (slot < 0) continue;
            ModelSectionView* section = viewRegistry().modelSections[static_cast<size_t>(slot)];
            if (!section) continue;
            const int parameter = display_.modelSectionKinds[static_cast<size_t>(i)];
            const QString caption = parameter >= 0 && parameter < 2 ? qs(parameterCaptions[static_cast<size_t>(parameter)]) : QString();
            std::string failed;
            if (section->SavePicture((stem + caption).toStdString(), failed)) ++written;
            else reportWriteFailure(failed.empty() ? stem + caption : qs(failed), {});
        }
        return written;
    }
    case 5:
        name = ChangeFileExt(chosen, proj);
        ok = SaveComputedAsProject(name.toStdString(), error);
        break;
    case 6:
        name = ChangeFileExt(chosen, ".dat");
        ok = SaveModelText(name.toStdString(), project.profile);
        break;
    default:
        return 0;
    }
    if (!ok) {
        reportWriteFailure(name, error);
        return 0;
    }
    return 1;
}

// ---- recent files ----

void TMainForm::FileMenuOpens1Action(const std::string& fileName) {
    if (ProjectBusy()) return;
    const QString name = qs(fileName);
    const QString ext = QFileInfo(name).suffix().toLower();
    int mode = -1;
    if (ext == qs(projectFileExt)) mode = 1;
    else if (dataExtensions().contains(ext)) mode = 0;
    if (mode < 0) return;
    if (openFile(mode, name)) afterSuccessfulOpen(name, false, true);
}

// ---- model files ----

void TMainForm::LoadMOD1D2D1Click() {
    if (ProjectBusy() || project.profile.lines.empty()) return;
    const FileChoice choice = modal().openFile(this, "Load MOD1D/2D", dialogFolder(), "MOD1D/MOD2D file|*.mod1d;*.mod2d");
    if (!choice.accepted()) return;
    rememberDialogFolder(choice.fileName);
    const QString ext = QFileInfo(choice.fileName).suffix().toLower();
    bool ok = true;
    if (ext.contains("mod2d")) ok = LoadDe2rModel(choice.fileName.toStdString());
    else if (ext.contains("mod1d")) ok = LoadMod1d(choice.fileName.toStdString());
    if (!ok) modal().message(this, qs(programName), qs(MessageText(80)));
}

void TMainForm::MOD1Dfile1Click() {
    if (ProjectBusy() || !HasStationsToExport(this, "MOD1D file", ExportScope::CurrentLine)) return;
    const QString filter = "MOD1d files|*.mod1d";
    const FileChoice choice = modal().saveFile(this, "MOD1D file", dialogFolder(), filter, 1, OfferedSaveName(filter));
    if (!choice.accepted()) return;
    rememberDialogFolder(choice.fileName);
    const QString name = ChangeFileExt(choice.fileName, ".mod1d");
    if (!ExportMod1d(name.toStdString())) reportWriteFailure(name, {});
}

void TMainForm::Jointinvfile1Click() {
    if (ProjectBusy() || !HasStationsToExport(this, "Joint_inv file", ExportScope::CurrentLine)) return;
    const QString filter = "Joint_inv file|*.txt";
    // The joint inversion program reads the file under whatever name its user gave it: the name
    // is taken as typed, without an extension added or replaced, by the dialog or here.
    const FileChoice choice = modal().saveFile(this, "Joint_inv file", dialogFolder(), filter, 1, OfferedSaveName(filter),
                                               SaveNaming::AsTyped);
    if (!choice.accepted()) return;
    rememberDialogFolder(choice.fileName);
    if (!WriteJointInvFile(choice.fileName.toStdString(), project.profile)) reportWriteFailure(choice.fileName, {});
}

void TMainForm::Loadboundaries1Click() {
    if (ProjectBusy() || project.profile.lines.empty()) return;
    const FileChoice choice = modal().openFile(this, "Load boundaries", dialogFolder(), "Boundaries file|*.txt");
    if (!choice.accepted()) return;
    rememberDialogFolder(choice.fileName);
    if (!LoadBoundaries(choice.fileName.toStdString())) modal().message(this, qs(programName), qs(MessageText(80)));
}

void TMainForm::Smoothmodel1Click() {
    if (ProjectBusy() || project.profile.lines.empty()) return;
    SmoothModel();
}

// ---- line selector ----

void TMainForm::ComboBox3Change(int index) {
    if (index < 0 || ProjectBusy() || lineSelectorPanel_->isHidden()) return;
    if (index == project.profile.currentLine) return;
    const auto keepShownLine = [this] {
        const QSignalBlocker block(lineSelector_);
        lineSelector_->setCurrentIndex(project.profile.currentLine);
    };
    // A line without stations cannot be shown: the selector keeps naming the line the views show.
    const alinedata& lines = project.profile.lines;
    if (static_cast<size_t>(index) >= lines.size() || lines[static_cast<size_t>(index)].stations.empty()) {
        keepShownLine();
        return;
    }
    ResetUndo(project.undoRecord);
    StoreLineStations();
    // The views keep their places while the line changes under them.
    struct Switching {
        DisplayState& display;
        explicit Switching(DisplayState& d) : display(d) { display.lineSwitching = true; }
        ~Switching() { display.lineSwitching = false; }
    } switching(display_);
    SelectLine(index, true);
    if (project.profile.currentLine != index) keepShownLine();
}

}  // namespace quor
