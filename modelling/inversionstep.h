// One iteration's step of the station inversion: the Jacobian of all window stations, the
// normal equations with their regularisation (three styles), the conjugate-gradient solve, the
// searches for the damping and the step length, and the robust reweighting of the data.
// Everything works on the state of one run (modelling/inversionvectors.h).
#pragma once

#include "modelling/inversionvectors.h"

namespace quor {

// d(calc_k) / d(m_i) in inversion space: P rows (descriptors), N columns (items).
ararofdoubleM BuildInversionJacobian(InversionRun& run);
// A[i][j] = sum over k of u_k^2 J[i][k] J[j][k].
ararofdoubleM BuildNormalMatrix(const InversionRun& run);
// g[i] = sum over k of u_k^2 (obs_k - calc_k) J[i][k].
arofdoubleM BuildDataGradient(const InversionRun& run);
// gr[i] = alphaLocal * sum over j of R[i][j] (m_j - m0_j), the sum times 10 for shifts.
arofdoubleM RegularisationGradient(const InversionRun& run);
// The regularisation matrix of the inversion style: identity ("Standart"), or weighted first
// differences between linked descriptors ("Smooth"; "Focused" with focusing weights).
ararofdoubleM BuildRoughnessMatrix(const InversionRun& run);

// Conjugate gradients for A x = b from the x given (resized to zeros when its length differs).
// Stops after maxSteps, when the relative residual is at most tolerance, when the residual is
// exactly zero, or when a search direction has no positive curvature. Returns the steps made.
int SolveConjugateGradient(const ararofdoubleM& A, const arofdoubleM& b, arofdoubleM& x, double tolerance,
                           int maxSteps);

// 1 / ((|b| / a + 1) * (a * 2.3026)): the derivative of log10(|b| / a + 1) for b >= 0.
double LogDerivativeFactor(double a, double b);

// The first damping range: the smallest positive and the largest diagonal element of A over
// the parameters that are not shifts, leaving out the geometry when resistivities or
// chargeabilities are free (but keeping it when it is all there is); lo / 2 and 2 hi.
void InitialDampingRange(InversionRun& run, double& lo, double& hi);

// The step for damping exp(lnLambda) from mIter, then the model one full step along it;
// returns the objective there (the step is only solved after a stop request: +inf). Dampings
// to be tried next (alsoSolve, nearest first) are solved alongside, as many as fit, and their
// steps kept for their trials.
double TrialDamping(InversionRun& run, double lnLambda, const arofdoubleM& alsoSolve = {});
// The model mIter + t x applied and evaluated; returns the objective.
double TrialStep(InversionRun& run, double t);
// Tries count dampings between lnLo and lnHi, strongest first, and returns the ln of the best
// (the incoming ln lambda when no trial gave a finite objective); its step stays applied.
double SearchDamping(InversionRun& run, int count, double lnLo, double lnHi);
// Tries the step factors 0.5, 0.75, 1 and 1.25, takes the minimum of the smoothed curve, and
// returns the objective of that step (applied); 0 after a stop request. stepFactor gets t.
double SearchStepLength(InversionRun& run);

// Lowers the working weights of items with large residuals, run by run of one station and kind.
void ReweightRobust(InversionRun& run);

}  // namespace quor
