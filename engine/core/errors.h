// Error numbers that more than one job raises.  A job stores its number in
// CSelectionEngine::m_nError and its compute function returns it negated;
// the distributor calculation returns the negated number directly.
//
// Numbers belong to jobs: the same number can stand for different
// conditions in different jobs (1 is a short duct for the atomiser and rack
// jobs and a load too large for the steam humidifier and the distributor
// calculation), each condition with its own name here.  Numbers that only
// one job raises stay with that job.
#pragma once

// The duct (or section) is shorter than the spray needs: atomiser and rack
// jobs.
inline constexpr short kErrLength = 1;

// The steam load is larger than the units or distributor types can carry:
// steam humidifier job, distributor calculation.
inline constexpr short kErrLoad = 1;

// The duct is narrower than the product needs: atomiser and rack jobs,
// distributor calculation.
inline constexpr short kErrWidth = 2;

// The chamber has a negative width or height: steam humidifier and
// ultrasonic jobs.
inline constexpr short kErrChamberSize = 2;

// The duct is lower than the product needs: atomiser and rack jobs,
// distributor calculation.
inline constexpr short kErrHeight = 3;

// The air flow, the air speed or the inlet and outlet air states are
// unusable: every job, and the evaporation model (which returns it negated).
inline constexpr short kErrAirState = 31;
