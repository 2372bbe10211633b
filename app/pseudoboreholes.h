// "Pseudo BH data": the current line's 1D models written as pseudo boreholes for the sections.
#pragma once

class QWidget;

namespace quor {

// Asks for the list file and writes it with one layer file per station of the current line.
// Without a station on the line it says so and asks nothing; it does nothing without the first
// model section or when the dialog is cancelled; a file that cannot be written is reported.
void ExportPseudoBoreholes(QWidget* parent);

}  // namespace quor
