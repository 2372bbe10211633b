// Conversion of the measured field ratio |Hz| / |Hr| of a vertical magnetic dipole sounding
// into an apparent resistivity, and the flag that makes the layered-earth EM response design
// its Hankel filters anew. Both live in core because the ".vmd" reader needs them; the EM
// response in modelling reads and clears the flag.
#pragma once

namespace quor {

// (r / 1000)^2 * P(ratio) * f with the empirical piecewise polynomial P; r in m, f in Hz.
// The no-value marker (or NaN) as ratio gives the marker.
double HzHrRatioToResistivity(double ratio, double r, double f);

// True when the next layered-earth EM response must design its filters (true at start; the
// ".vmd" reader sets it after loading a file).
extern bool emFiltersPending;

}  // namespace quor
