/*
 * Holds the process-wide current Host pointer and the default system colour table used by hosts
 * that script no colours. The pointer starts at a silent Host whose calls all give the defaults.
 */
#include "core/settings/host.h"

namespace quor {

namespace {
Host silentHost;
Host* currentHost = &silentHost;
}  // namespace

int32_t DefaultSystemColorRgb(int index) {
    // Light-theme values as (red, green, blue), by system colour index.
    static constexpr unsigned char rgb[31][3] = {
        {200, 200, 200}, {0, 0, 0},       {153, 180, 209}, {191, 205, 219}, {240, 240, 240}, {255, 255, 255},
        {100, 100, 100}, {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {180, 180, 180}, {244, 247, 252},
        {171, 171, 171}, {0, 120, 215},   {255, 255, 255}, {240, 240, 240}, {160, 160, 160}, {109, 109, 109},
        {0, 0, 0},       {0, 0, 0},       {255, 255, 255}, {105, 105, 105}, {227, 227, 227}, {0, 0, 0},
        {255, 255, 225}, {0, 0, 0},       {0, 102, 204},   {185, 209, 234}, {215, 228, 242}, {0, 120, 215},
        {240, 240, 240}};
    // Indexes outside 0..30 answer 0.
    if (index < 0 || index > 30) return 0;
    const auto* c = rgb[index];
    // Red lands in the low byte: red 1, green 2 and blue 3 pack to 0x030201.
    return static_cast<int32_t>(c[0] | (c[1] << 8) | (c[2] << 16));
}

Host& host() { return *currentHost; }

// A null argument points back at the silent host, so currentHost is never null.
void setHost(Host* h) { currentHost = h ? h : &silentHost; }

}  // namespace quor
