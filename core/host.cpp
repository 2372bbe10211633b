/*
 * Keeps one current host for the program; passing null restores the silent default.
 */
#include "core/host.h"

namespace quor {

namespace {
Host silentHost;
Host* currentHost = &silentHost;
}  // namespace

Host& host() { return *currentHost; }

void setHost(Host* h) { currentHost = h ? h : &silentHost; }

}  // namespace quor
