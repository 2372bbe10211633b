#include "app/optionscommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QtEndian>

#include <cstring>

#include "app/mainform.h"
#include "app/views/viewregistry.h"
#include "core/files/filetypes.h"
#include "core/geology/boreholelist.h"
#include "core/geology/crtfile.h"
#include "core/project/lineorder.h"
#include "core/project/project.h"
#include "core/settings/messages.h"
#include "core/settings/settings.h"
#include "core/viewer3d/sections3d.h"
#include "ui/chart/chartaxis.h"
#include "ui/chart/chartseries.h"
#include "ui/modal.h"
#include "ui/viewkit/sectionsviewer.h"
#include "views/boreholes/boreholeeditor.h"
#include "views/section/modelsection.h"
#include "views/station/modelchart.h"
#include "views/viewer3d/sectionsviewer.h"

namespace quor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The first model section of the layout (the one that draws the boreholes), or null.
ModelSectionView* firstModelSection() { return viewRegistry().modelSections[0]; }

// The borehole list was read or removed: the first model section draws it again, and every
// model chart looks for its station's borehole strip at once.
void boreholesChanged(ModelSectionView* first) {
    first->BoreholesChanged();
    for (ModelChartView* view : viewRegistry().modelCharts)
        if (auto* chart = dynamic_cast<TModelChart*>(view)) {
            chart->InvalidateBoreholeStrip();
            chart->replot(QCustomPlot::rpQueuedReplot);
        }
}

// True when the file begins with the mark of the binary borehole file; a borehole list of text
// does not.
bool isBinaryCrtFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(sizeof(double));
    if (head.size() != static_cast<qsizetype>(sizeof(double))) return false;
    const quint64 bits = qFromLittleEndian<quint64>(head.constData());
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value == CrtFileMark;
}

// Two lists hold the same boreholes when their binary forms are equal, leaving out what drawing
// and preparing a list compute (column edges, value ranges, robust means, ground level).
bool sameBoreholes(arcar a, arcar b) {
    if (a.size() != b.size()) return false;
    for (arcar* list : {&a, &b})
        for (carotagedata& r : *list) {
            r.columnLeft = r.columnRight = 0;
            r.valueRange = {};
            r.median = 0;
            r.elevation = 0;
        }
    return CrtFileBytes(a, false) == CrtFileBytes(b, false);
}

// The same list but for what attaching it to the line's stations sets (the station, the ground
// level at the top, the map position of a borehole without its own): a list that a visit left
// unwritten is still the project's after its stations or the current line changed.
bool sameBoreholesAttachedAnew(arcar a, arcar b) {
    for (arcar* list : {&a, &b})
        for (carotagedata& r : *list) {
            r.stationIndex = 0;
            r.topOffset = 0;
            if (!r.hasMapXY) r.mapX = r.mapY = 0;
        }
    return sameBoreholes(std::move(a), std::move(b));
}

// A ".crt" name beside a borehole list that names no existing file: "<list>_edited.crt", then
// "<list>_edited2.crt" and so on.
QString newCrtNameBeside(const QString& list) {
    const QFileInfo info(list);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_edited");
    QString name = stem + QStringLiteral(".crt");
    for (int i = 2; QFileInfo::exists(name); ++i) name = stem + QString::number(i) + QStringLiteral(".crt");
    return name;
}

}  // namespace

QString ProjectCrtFile(const TMainForm& form) {
    QString owner = form.projectFile();
    if (owner.isEmpty()) owner = qs(project.profile.fileName);
    if (owner.isEmpty()) return {};
    const QFileInfo info(owner);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString name = stem + QStringLiteral(".crt");
    for (int i = 2; QFileInfo::exists(name); ++i) name = stem + QString::number(i) + QStringLiteral(".crt");
    return name;
}

Tbhfrm1* boreholeEditor(TMainForm& form) { return qobject_cast<Tbhfrm1*>(form.longLivedWindow(QStringLiteral("bhfrm1"))); }

// ---- "3D sections " ----

void N3Dsections1Click(TMainForm&) {
    if (!sectionsViewerFactory()) return;
    SectionsViewer* viewer = sectionsViewerFactory()();
    if (!viewer) return;
    if (project.profile.lines.empty()) {
        // Nothing of the project to show: the viewer's own result files and viewer projects.
        viewer->SetFileMode();
        viewer->ShowModal();
        return;
    }
    ProjectSectionsFill fill;
    if (!FillSectionsFromProject(viewer->viewerState(), project.profile, fill)) return;
    viewer->SetSectionRows(fill.nameHeader, fill.rows);
    viewer->SetParameterChoice(fill.showParameterChoice, fill.parameterItems);
    viewer->SetEmbeddedMode();
    viewer->FreeCachedPicture();
    viewer->ComputeSectionExtents();
    viewer->UpdateColorLimits();
    viewer->DrawLinesPlan();
    viewer->ApplyAxisScales();
    viewer->ShowModal();
}

// ---- boreholes ----

void Loadboreholedata1Click(TMainForm& form) {
    ModelSectionView* first = firstModelSection();
    if (!first) return;
    const FileChoice choice =
        modal().openFile(&form, QStringLiteral("Load borehole data"), QString(), QStringLiteral("BoreHole data [*.crt]|*.crt"));
    if (!choice.accepted()) return;
    // Read into a scratch list: a file that cannot be read leaves the boreholes as they are.
    arcar read;
    const std::string path = choice.fileName.toStdString();
    const std::string previousFile = boreholeFilePath;
    const CrtReadResult result = ReadCrtFile(path, read, {ProgramIsMtVariant(), false});
    if (result == CrtReadResult::NotCrt) {
        // A borehole list (as "Pseudo BH data" writes it) is read by the first model section's
        // list reader. A text naming no borehole is no list: the boreholes stay.
        arcar listed;
        auto* section = dynamic_cast<TModelSection*>(first);
        if (section && ReadBoreholeList(path, listed) && !listed.empty() && section->LoadBoreholeList(path, boreholes)) {
            boreholeFilePath = boreholes.empty() ? std::string() : path;
            form.unwrittenBoreholes().reset();
            boreholesChanged(first);
            return;
        }
    }
    if (result != CrtReadResult::Read) {
        boreholeFilePath = previousFile;
        modal().message(&form, qs(programName), qs(MessageText(80)) + QStringLiteral(": ") + choice.fileName);
        return;
    }
    boreholes = std::move(read);
    form.unwrittenBoreholes().reset();  // the list is the file's
    for (carotagedata& b : boreholes) b.series = b.imageTool = nullptr;
    if (boreholes.empty()) boreholeFilePath.clear();
    else boreholeFilePath = path;
    // The section's pictures and series now belong to the new list (those of records no longer
    // there go).
    boreholesChanged(first);
}

void Createeditboreholedata1Click(TMainForm& form) {
    ModelSectionView* first = firstModelSection();
    if (!first) return;
    Tbhfrm1* editor = boreholeEditor(form);
    if (!editor) return;
    const int line = project.profile.currentLine;
    for (carotagedata& b : boreholes)
        if (b.lineIndex == -1) b.lineIndex = line;
    // A list that an earlier visit wrote to no file (its save failed, or the work had no file)
    // is not in its file yet while it is still the project's list: this visit writes it even
    // when it changes nothing.
    std::optional<arcar>& unwritten = form.unwrittenBoreholes();
    const bool notInFile = unwritten && sameBoreholesAttachedAnew(*unwritten, boreholes);
    unwritten.reset();

    // The editor shows the same stretch of line as the section, and gets its own copy of the
    // list (columns one entry per layer, run-time references its own).
    editor->SetCurrentLine(line);
    editor->SetHorizontalRange(first->xMin, first->xMin + (first->xMax - first->xMin));
    editor->SetBoreholes(boreholes);
    // The relief is looked up by position: the stations go in their order along the line.
    editor->SetReliefFromStations(StationsInLineOrder(project.profile.lineStations));
    auto* section = dynamic_cast<TModelSection*>(first);
    if (section == nullptr) section = dynamic_cast<TModelSection*>(viewRegistry().modelSections[1]);
    if (section != nullptr) {
        const ChartSeries* placed = section->imageSeries;
        if (placed != nullptr && placed->count() >= 2 && section->imageTool != nullptr)
            editor->SetBackground(section->sectionImage(), placed->xValue(0), placed->yValue(0), placed->xValue(1),
                                  placed->yValue(1));
        const ChartAxis* depth = section->leftAxis();
        editor->SetDepthAxis(section->zTop, section->zBottom, depth->displayOffset, depth->displayFactor,
                             depth->logarithmic());
    }
    editor->beforeCrtSave = [] {
        if (ModelSectionView* s = firstModelSection()) s->AttachBoreholes();
    };

    // Laid out hidden and drawn, then shown once, by the modal run: a show and a hide before it
    // could leave the window manager with a window it never maps while the run blocks. From that
    // showing it stands in front of the main window, and of a window of ours that stays on top
    // over it (the geological editor).
    KeepInFrontOf(editor, FrontOwner(&form, editor));
    editor->ensurePolished();
    if (QLayout* layout = editor->layout()) layout->activate();
    editor->Repaint();
    // The list as the editor holds it before the user sees it, to tell whether it was changed.
    const arcar handedOver = editor->TakeBoreholes();
    modal().execDialog(editor);

    arcar edited = editor->TakeBoreholes();
    // A visit that changed nothing writes nothing, unless the list is not in its file yet. A
    // changed list goes into the borehole file in use; a project without one gets a file of its
    // own (beside the project file, named after it; beside the data file while the work is saved
    // as no project), which is its borehole file from then on. A failed save leaves the file in
    // use as it was named (the message says what failed), and the next visit tries again.
    if (!notInFile && sameBoreholes(handedOver, edited)) {
        // The project's list stays as it was.
        editor->SetBoreholes({});
        first->AttachBoreholes();
        boreholesChanged(first);
        return;
    }
    const QString inUse = qs(boreholeFilePath);
    const bool inUseExists = !inUse.isEmpty() && QFileInfo(inUse).isFile();
    QString target;
    bool nameDeclined = false;
    if (inUseExists && !isBinaryCrtFile(inUse)) {
        // The boreholes came from a borehole list of text (naming its layer files): that
        // list is never replaced by the binary form. The edited list goes where the user
        // says, offered as a new ".crt" beside the list, or, without an answer, into the
        // project's own file (and the user is told which, having named none).
        const FileChoice choice =
            modal().saveFile(&form, QStringLiteral("Save borehole data"), QFileInfo(inUse).absolutePath(),
                             QStringLiteral("BoreHole data [*.crt]|*.crt"), 1, newCrtNameBeside(inUse));
        if (choice.accepted()) {
            const QFileInfo chosen(choice.fileName);
            target = chosen.suffix().isEmpty() ? choice.fileName + QStringLiteral(".crt") : choice.fileName;
        } else {
            target = ProjectCrtFile(form);
            nameDeclined = true;
        }
    } else {
        target = inUseExists ? inUse : ProjectCrtFile(form);
    }
    // Without any file of the project the list stays with the project alone (its project
    // file keeps the boreholes).
    const bool written = !target.isEmpty() && editor->SaveCrtFile(target);
    if (written) boreholeFilePath = target.toStdString();

    boreholes = std::move(edited);
    editor->SetBoreholes({});  // the editor's series and pictures go
    first->AttachBoreholes();
    boreholesChanged(first);
    if (!written) unwritten = boreholes;
    // Having named no file, the user learns where the list went.
    if (written && nameDeclined)
        modal().message(&form, qs(programName),
                        QStringLiteral("Borehole data saved to %1").arg(QDir::toNativeSeparators(target)));
}

void Removeboreholedata1Click(TMainForm& form) {
    ModelSectionView* first = firstModelSection();
    if (!first) return;
    boreholeFilePath.clear();
    boreholes.clear();
    form.unwrittenBoreholes().reset();
    boreholesChanged(first);  // the section's pictures and series of the list go
}

void RegisterSectionsViewer() {
    TMainForm::registerWindowFactory(QStringLiteral("sect3dfrm"),
                                     [](TMainForm* owner) -> QWidget* { return new Tsect3dfrm(owner); });
    sectionsViewerFactory() = []() -> SectionsViewer* {
        TMainForm* form = TMainForm::instance();
        return form ? dynamic_cast<Tsect3dfrm*>(form->longLivedWindow(QStringLiteral("sect3dfrm"))) : nullptr;
    };
}

namespace {
// The program's viewer is there from the start, as every long-lived window's factory.
const bool sectionsViewerRegistered = [] {
    RegisterSectionsViewer();
    return true;
}();
}  // namespace

void InstallOptionsCommands(TMainForm& form) {
    TMainForm::registerWindowFactory(QStringLiteral("bhfrm1"), [](TMainForm* owner) -> QWidget* {
        auto* editor = new Tbhfrm1(owner);
        editor->setObjectName(QStringLiteral("bhfrm1"));
        return editor;
    });
    form.connectCommand(QStringLiteral("N3Dsections1"), [&form] { N3Dsections1Click(form); });
    form.setCommandAllowed(QStringLiteral("N3Dsections1"), static_cast<bool>(sectionsViewerFactory()));
    form.connectCommand(QStringLiteral("Loadboreholedata1"), [&form] { Loadboreholedata1Click(form); });
    form.connectCommand(QStringLiteral("Createeditboreholedata1"), [&form] { Createeditboreholedata1Click(form); });
    form.connectCommand(QStringLiteral("Removeboreholedata1"), [&form] { Removeboreholedata1Click(form); });
}

}  // namespace quor
