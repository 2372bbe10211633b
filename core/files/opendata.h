// Opening a file into the project: the reader chosen by the file's extension, the preparation,
// start models, the response of every station (with the progress in the status bar), the line
// list and a fresh undo record.
#pragma once

#include <functional>
#include <string>

#include "core/project/project.h"

namespace quor {

// A data reader: reads fileName into profile (its working stations, spacing table, header row
// and lines, as ReadNativeDataFile leaves them); true on success. A reader that fails must leave
// profile as it was.
using DataReader = std::function<bool(const std::string& fileName, ProfileData& profile)>;
// The project stream reader: reads fileName into state, ready for computation; modelsOnly reads
// only the models. False on failure, with state left as it was.
using ProjectReader = std::function<bool(const std::string& fileName, po& state, bool modelsOnly)>;

// The reader of each extension key: "qlf", "vmd", "dat", "dtg", "usf" and "ves" are found
// anywhere in the lower-cased extension, ".es", ".amp" and ".xml" must equal it. The native and
// the foreign readers of the core are registered from the start; registering a key again
// replaces its reader (tests, further formats), an empty function removes it.
void RegisterDataReader(const std::string& key, DataReader reader);
// The project file reader (".qlp" files and modes 1 and 2); the project stream reader is
// registered from the start.
void RegisterProjectReader(ProjectReader reader);

// True while a file is being opened or an inversion runs: commands that change the project are
// refused meanwhile (OpenDataFile itself returns false at once).
bool ProjectBusy();

// Opens fileName into the project. mode 0: data file, reader by extension (".qlp" read as a
// project); 1: project file; 2: project file, models only. True when the file was read. A failed
// read shows "Error in data file" (or, when the data could not be added to the loaded project,
// the reason, see TakeDataAddRefusal; for a data file whose electrode layout computes no
// spacing, "Error in data file: no spacing with a usable electrode layout") and leaves the
// previous project, its lines and its undo record untouched: the same station arrays, which the
// views share, hold the same stations again. The views' kind selections, the relief and the plan
// with the lines dialog's fields stay as they were too: the host is told of the new project
// only once it is accepted.
bool OpenDataFile(int mode, const std::string& fileName);

// Whether the last successful OpenDataFile changed the loaded project rather than replacing it:
// data were added to it, or models loaded into it (mode 2). Such a project is saved nowhere yet.
// Answered once: the answer is cleared by the call.
bool TakeOpenChangedProject();

}  // namespace quor
