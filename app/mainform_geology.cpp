// The main window's entry into the geological editor: the editor lives from start-up to the
// end of the program, takes its model from the first open model section and is shown.
#include "app/mainform.h"
#include "app/views/viewregistry.h"
#include "ui/viewkit/viewinterfaces.h"
#include "views/geology/geologicaleditor.h"
#include "views/geology/polygonchart.h"

namespace quor {

void TMainForm::connectGeologyCommands() {
    registerWindowFactory("editboundfrm", [](TMainForm* owner) -> QWidget* {
        auto* editor = new Teditboundfrm(owner);
        editor->modelSectionSource = []() -> ModelSectionView* {
            for (ModelSectionView* v : viewRegistry().modelSections)
                if (v) return v;
            return nullptr;
        };
        return editor;
    });
    longLivedWindow("editboundfrm");
    connectCommand("Geologicaleditor1", [this] { Geologicaleditor1Click(); });
}

Teditboundfrm* TMainForm::geologicalEditor() {
    return qobject_cast<Teditboundfrm*>(longLivedWindow("editboundfrm"));
}

void TMainForm::Geologicaleditor1Click() {
    Teditboundfrm* editor = geologicalEditor();
    if (!editor) return;
    editor->InitFromModelSection();
    TPolygonChart* chart = editor->PolygonChart1;
    chart->labelByParameters = false;
    // A minimised editor comes back as it was (normal or maximised) and takes the keyboard: with no
    // task bar the command is the only way back to it.
    if (editor->isMinimized()) editor->setWindowState(editor->windowState() & ~Qt::WindowMinimized);
    editor->show();
    editor->raise();
    editor->activateWindow();
    chart->UpdatePixelScales();
    chart->RebuildShapes();
    chart->RebuildLineSeries();
}

}  // namespace quor
