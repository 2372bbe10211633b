/*
 * Holds the installed links; until installed or after a null, the static noLinks answers every
 * lookup with null.
 */
#include "ui/viewkit/viewlinks.h"

namespace quor {

namespace {
ViewLinks noLinks;
ViewLinks* currentLinks = &noLinks;
}  // namespace

ViewLinks& viewLinks() { return *currentLinks; }

void setViewLinks(ViewLinks* links) { currentLinks = links ? links : &noLinks; }

}  // namespace quor
