/*
 * Holds the installed edit route, falling back to a do-nothing route when none is installed.
 */
#include "ui/viewkit/editroute.h"

namespace quor {

namespace {
EditRoute silentRoute;
EditRoute* currentRoute = &silentRoute;
}  // namespace

EditRoute& editRoute() { return *currentRoute; }

void setEditRoute(EditRoute* route) { currentRoute = route ? route : &silentRoute; }

}  // namespace quor
