// Small program-wide values the survey windows read.
#pragma once

#include <QString>

namespace quor {

// The program variant: the executable's file name without folder, lower-cased. The captions
// that depend on it test it for "tem", "mt" and "ip". Tests may set it.
QString ProgramVariantName();
void SetProgramVariantName(const QString& name);  // empty: the executable's name again

}  // namespace quor
