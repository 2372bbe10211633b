// Commands of the Options menu that connect the project with windows of other families: the
// boreholes ("Load borehole data", "Create/edit borehole data", "Remove borehole data"), drawn on
// the first model section and edited in the borehole editor, and "3D sections ", which fills the
// 3D sections viewer from the project's lines.
#pragma once

#include <QString>

namespace quor {

class TMainForm;
class Tbhfrm1;

// Connects the four commands; "3D sections " is offered only when a viewer is registered
// (ui/viewkit/sectionsviewer.h).
void InstallOptionsCommands(TMainForm& form);

void N3Dsections1Click(TMainForm& form);
// Registers the program's 3D sections viewer ("sect3dfrm", one window kept by the main window)
// as the viewer the command drives; done at start-up.
void RegisterSectionsViewer();
void Loadboreholedata1Click(TMainForm& form);
void Createeditboreholedata1Click(TMainForm& form);
void Removeboreholedata1Click(TMainForm& form);

// The borehole editor of the main window (created at first use, kept to the end).
Tbhfrm1* boreholeEditor(TMainForm& form);

// The borehole file a project gets when the borehole editor's list changed and no borehole file
// is in use: beside the project file and named after it, or beside the data file while the work
// has not been saved as a project ("survey.crt", else "survey2.crt", ... so that no file there
// is replaced). Empty when the work has no file at all.
QString ProjectCrtFile(const TMainForm& form);

}  // namespace quor
