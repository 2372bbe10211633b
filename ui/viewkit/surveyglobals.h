// Small program-wide values the survey windows read.
#pragma once

#include <QString>

namespace quor {

// 1 for metres, 1000 for kilometres: with an "mt" program variant and a factor other than 1
// the plan's axis titles say km.
extern double lengthUnitFactor;

// The program variant: the executable's file name without folder, lower-cased. The captions
// that depend on it test it for "tem", "mt" and "ip". Tests may set it.
QString ProgramVariantName();
void SetProgramVariantName(const QString& name);  // empty: the executable's name again

}  // namespace quor
