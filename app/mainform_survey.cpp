// The main window's commands of the survey windows: the lines dialog, the "Plane XY" map, the
// SEG-Y export and the electrode array window, the pseudo-borehole export and the DXF drawing of
// the model section.
#include "app/mainform.h"
#include "app/exportguard.h"
#include "app/pseudoboreholes.h"
#include "app/views/viewregistry.h"
#include "ui/modal.h"
#include "ui/offeredname.h"
#include "views/section/cadout.h"
#include "core/project/linegeometry.h"
#include "core/project/lines.h"
#include "core/project/project.h"
#include "views/survey/segyexport.h"
#include "views/station/arrayform.h"
#include "views/section/planemap.h"
#include "views/survey/utmzone.h"

#include <QDir>
#include <QFileInfo>

namespace quor {

void TMainForm::connectSurveyCommands() {
    connectCommand("Setlines1", [this] { Setlines1Click(); });
    connectCommand("SEGYfile1", [this] {
        if (HasStationsToExport(this, QStringLiteral("SEG-Y file"), ExportScope::CurrentLine)) ShowSegyExport(this);
    });
    connectCommand("PseudoBHdata1", [this] { ExportPseudoBoreholes(this); });
    connectCommand("CADsection1", [this] { CADsection1Click(); });
    // The "Plane XY" map lives from its first use to the end of the program; it is shown modally
    // over the stations as they are, the current line's working copies written back first.
    registerWindowFactory("plfrm", [](TMainForm* owner) -> QWidget* {
        auto* plfrm = new Tplfrm(owner->displayState(), owner);
        plfrm->askUtmZone = [](QWidget* parent) { return ShowUtmZoneDialog(parent); };
        return plfrm;
    });
    connectCommand("Planedata1", [this] {
        StoreLineStations(project.profile);
        auto* plfrm = qobject_cast<Tplfrm*>(longLivedWindow("plfrm"));
        if (plfrm) modal().execDialog(plfrm);
    });
    // The "Array" window lives from start-up to the end of the program.
    registerWindowFactory("arform", [](TMainForm* owner) -> QWidget* { return new Tarform(owner); });
    longLivedWindow("arform");
    connectCommand("Displayarray1", [this] {
        if (!plotWindowOpen()) return;
        auto* arform = qobject_cast<Tarform*>(longLivedWindow("arform"));
        if (!arform) return;
        arform->DrawElectrodeArray();
        ShowInFront(arform);
    });
}

namespace {

// The first open model section that shows a model parameter: the one the drawing is made of.
ModelSectionView* DxfSection() {
    for (ModelSectionView* s : viewRegistry().modelSections)
        if (s != nullptr && s->parameter >= 0) return s;
    return nullptr;
}

const char* const NoDxfSection = "Open a model section that shows a model parameter first.";

// Why a project without lines has nothing for the lines dialog, and what gives it a line.
QString NoLinesText(const ProfileData& p) {
    const size_t n = p.stations.size();
    size_t located = 0;
    bool apart = false;
    const StationData* first = nullptr;
    for (const StationData& s : p.stations) {
        if (!HasPlanLocation(s.x, s.y)) continue;
        ++located;
        if (first == nullptr) first = &s;
        else if (s.x != first->x || s.y != first->y) apart = true;
    }
    QString why = QStringLiteral("A line is drawn through stations with coordinates (X and Y) at two different places");
    if (n == 1)
        why += QStringLiteral(", and the project has only one station.");
    else if (located == 0)
        why += QStringLiteral(", and none of the project's %1 stations has coordinates.").arg(n);
    else if (located == 1)
        why += QStringLiteral(", and only one of the project's %1 stations (%2) has coordinates.")
                   .arg(n)
                   .arg(QString::fromStdString(first->name));
    else if (!apart)
        why += QStringLiteral(", and the project's %1 stations with coordinates all stand at one place.").arg(located);
    else
        why += QLatin1Char('.');
    return QStringLiteral("The project has no survey lines, so there are no lines to set.\n") + why +
           QStringLiteral("\nGive the stations their X and Y in the data file (File > \"Edit data\") and open it again, "
                          "or add a data file whose stations have them (File > \"Open data\", Yes to \"Add data in "
                          "existing project\"): the line is then drawn through the two stations farthest apart.");
}

}  // namespace

void TMainForm::Setlines1Click() {
    const ProfileData& p = project.profile;
    const QString caption = QStringLiteral("Set lines/coordinates");
    if (p.stations.empty() && p.lineStations.empty()) {
        modal().message(this, caption, QStringLiteral("No data are loaded. Open a data file first."));
        return;
    }
    if (p.lines.empty()) {
        modal().message(this, caption, NoLinesText(p));
        return;
    }
    SetLines(project);
}

void TMainForm::CADsection1Click() {
    // What keeps the drawing from being made is said before the file name is asked.
    if (!HasStationsToExport(this, QStringLiteral("CAD section"), ExportScope::CurrentLine)) return;
    if (DxfSection() == nullptr) {
        modal().message(this, QStringLiteral("CAD section"), QString::fromLatin1(NoDxfSection));
        return;
    }
    const QString filter = QStringLiteral("DXF files|*.dxf");
    QString name = modal().saveFileName(this, QStringLiteral("Save as"), OfferedSaveName(filter), filter);
    if (name.isEmpty()) return;
    const QFileInfo info(name);
    name = info.dir().filePath(info.completeBaseName() + QStringLiteral(".dxf"));
    ExportSectionDxf(name);
}

bool TMainForm::ExportSectionDxf(const QString& fileName) {
    const QString caption = QStringLiteral("Output scales");
    ModelSectionView* section = DxfSection();
    if (section == nullptr) {
        modal().message(this, caption, QString::fromLatin1(NoDxfSection));
        return false;
    }
    Tcadoutp* dialog = cadoutp(this);
    dialog->move(geometry().center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    modal().execDialog(dialog);
    QString error;
    if (!WriteSectionDxf(fileName.toStdString(), section, dialog->scales(), error)) {
        modal().message(this, caption, error);
        return false;
    }
    return true;
}

}  // namespace quor
