// Droplet evaporation model: the share of the sprayed water that the air
// takes up between its inlet state and the wanted outlet state over the
// length of a humidifying section.
//
// A population of equal droplets of a fixed Sauter mean diameter evaporates
// in 100 time steps over the residence time of the air, while the air cools
// and humidifies at constant enthalpy.  An outer loop corrects the sprayed
// water by the relative error of the simulated outlet temperature until the
// simulated outlet humidity matches the wanted one (20 simulations at most).
#include <cmath>
#include <cstdarg>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/errors.h"
#include "engine/core/gas.h"
#include "engine/core/globals.h"
#include "engine/core/humid_air.h"
#include "platform/c_locale.h"

namespace {

constexpr double kPi = 3.14;                         // pi as the model takes it
constexpr double kDropletVolume = kPi / 6;           // volume of a droplet = k_v d^3
constexpr double kStepPressure = kStandardPressure;  // Pa, inside the time steps
constexpr double kBoltzmann = 1.38e-23;
constexpr double kVapourMolecule = 3.7e-10;  // m
constexpr double kGasConstant = 8314.472;
constexpr double kWaterMolarMass = 0.018;
constexpr double kDropletStartTemp = 288.15;  // K
constexpr double kSmallestDroplet = 1.7e-9;   // m
constexpr int kTimeSteps = 100;
constexpr int kMaxSimulations = 20;
constexpr double kRhConvergence = 0.001;
constexpr int kAirStateRefused = -kErrAirState;
// Enthalpy of the air inside the time steps, kJ/kg(K).
constexpr EnthalpyCoefficients kEnthalpy = {1.9, 2501, 1.005};
// The reference pressure of the starting water: the air pressure 1 m above
// sea level by the barometric formula, 101325 x (1 - 0.0065 x 1 / 288.15)^5.2559.
constexpr double kBarometricBase = 0.9999774423;
constexpr double kBarometricExponent = 5.2559;
// Lambda of the free-molecular regime: sqrt(2 pi M / N_A * k T).
constexpr double kFreeMolecularRoot = 2.5912823920265782e-48;
constexpr double kMoleculesPerKmol = 6.02e26;  // Avogadro's number per kmol
// Diffusivity of water vapour in air at 20 degrees C, m2/s, scaled by the
// square root of the temperature ratio.
constexpr double kDiffusivity20 = 2.4e-5;
constexpr double kTwentyCelsius = 293.15;  // K
// Surface tension of water, N/m: base at 0 degrees C less slope x t.
constexpr double kSurfaceTension0 = 0.0757;
constexpr double kSurfaceTensionSlope = 0.000169;

// Sauter mean diameter of the droplet class, m.
double DropletDiameter(int dropletClass) {
    switch (dropletClass) {
    case 0: return 30e-6;   // rack nozzles
    case 2: return 12e-6;   // ultrasonic units
    default: return 18e-6;  // atomiser nozzles, and any other class
    }
}

bool FiniteAndPositive(double v) { return std::isfinite(v) && v > 0; }

// Appends a printf-formatted text, numbers with a decimal point.
void AppendF(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendF(std::string& out, const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = platform::VsnprintfC(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(n) < sizeof buffer) {
        out.append(buffer, static_cast<std::size_t>(n));
    } else {
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        platform::VsnprintfC(big.data(), big.size(), format, again);
        big.resize(static_cast<std::size_t>(n));
        out += big;
    }
    va_end(again);
}

std::string StepHeader(int iteration, int step) {
    std::string s;
    AppendF(s, "ITERAZIONE - %d - STEP - %d;", iteration, step);
    return s;
}

// Step 4, the starting water (kg/h): what brings the inlet air to
// saturation at its wet-bulb temperature (Stull), at the air flow V (m3/h)
// and dry-air density rhoDry.  psIn receives the inlet saturation pressure
// (Pa) that the simulations start from.
double StartingWater(double tIn, double rhIn, double V, double rhoDry, double& psIn) {
    const double tWetBulb = StullWetBulbTemperature(tIn, rhIn);
    const double pWetBulb = AntoineSaturationPressure(tWetBulb + kZeroCelsius);
    const double pReference = kStandardPressure * std::pow(kBarometricBase, kBarometricExponent);
    const double xWetBulb = HumidityRatio(kMolarMassRatioRounded, pWetBulb, pReference);
    psIn = HylandWexlerSaturationPressure(tIn + kZeroCelsius, tIn <= 0);
    const double xInModel = HumidityRatio(kMolarMassRatio, rhIn / 100 * psIn, pReference);
    return (xWetBulb - xInModel) * V * rhoDry;
}

// What the simulations of one model run hold fixed.
struct EvaporationRun {
    double tIn = 0;     // inlet air, degrees C
    double rhIn = 0;    // inlet air, %
    double psIn = 0;    // inlet saturation pressure, Pa
    double V = 0;       // air flow, m3/h
    double width = 0;   // mm
    double height = 0;  // mm
    double length = 0;  // m
    double dt = 0;      // time step, s
    double d0 = 0;      // Sauter mean diameter, m
};

// What one time step hands on to the next: the air (T in K, vapour
// pressure pv in Pa, humidity ratio x, density rhoAir), the droplets
// (temperature Td in K, diameter d in m), the evaporated share E, and the
// changes that the next step applies.
struct DropletState {
    double T = 0, pv = 0, x = 0, rhoAir = 0;
    double x0 = 0, rho0 = 0;  // the air at the start
    double Td = 0, d = 0, E = 0;
    double dpv = 0, dT = 0, dTd = 0, dd = 0;
};

// The other values of one time step, as the trace lists them.
struct StepValues {
    double rhoPrev = 0, n = 0, lambda = 0, beta = 0, Dv = 0, h = 0;
    double psDroplet = 0, J = 0, sigma = 0, Lf = 0, M = 0, psAir = 0;
    double rhEnd = 0;  // relative humidity of the air, fraction
    double ddRaw = 0;  // diameter change before the no-growth rule
    double dV = 0, AF = 0, dx = 0;
    double tAir = 0;  // air temperature, degrees C
};

// Step 7.1 to 7.13: one time step of the sprayed water W (kg/h) in N
// droplets.
void TimeStep(const EvaporationRun& run, double W, double N, DropletState& s, StepValues& v) {
    // 7.1
    s.pv = s.pv + s.dpv;
    s.T = s.T + s.dT;
    // 7.2
    const double xPrev = s.x;
    v.rhoPrev = s.rhoAir;
    s.x = HumidityRatio(kMolarMassRatio, s.pv, kStepPressure);
    s.rhoAir = MoistAirDensityOfRatio(s.x, s.T);
    // 7.3 vapour number density and mean free path
    v.n = s.pv / (kBoltzmann * s.T);
    v.lambda = v.n <= 0 ? 1e37 : 1 / (std::sqrt(2) * v.n * kPi * std::pow(kVapourMolecule, 2));
    // 7.4 transition-regime factor
    v.beta = v.n > 0 ? (s.d + 2 * v.lambda) / (s.d + 5.33 * std::pow(v.lambda, 2) / s.d + 3.42 * v.lambda) : 1;
    // 7.5 diffusivity and air enthalpy
    v.Dv = kDiffusivity20 * std::pow(s.T / kTwentyCelsius, 0.5);
    const double tAir = s.T - kZeroCelsius;
    v.h = MoistAirEnthalpy(kEnthalpy, tAir, s.x);
    // 7.6 droplet temperature and diameter
    s.Td = s.Td + s.dTd;
    v.psDroplet = HylandWexlerSaturationPressure(s.Td, s.Td < kZeroCelsius);
    s.d = s.d + s.dd;
    // 7.7 vapour pressure at the droplet surface (Kelvin over Raoult)
    const double tDroplet = s.Td - kZeroCelsius;
    v.sigma = kSurfaceTension0 - kSurfaceTensionSlope * tDroplet;
    v.J = kDropletVolume * 325 * std::pow(s.d, 3) * 1000 * 1e-6;
    v.Lf = std::exp(4 * kWaterMolarMass * v.sigma / (kGasConstant * s.Td * s.d)) /
           (1 + 12 * kWaterMolarMass * v.J / (6280 * std::pow(s.d, 3)));
    v.M = v.psDroplet * v.Lf;
    // 7.8 relative humidity of the air
    v.psAir = HylandWexlerSaturationPressure(s.T, s.T < kZeroCelsius);
    v.rhEnd = s.pv / v.psAir;
    // 7.9 the droplet takes the wet-bulb temperature of the air
    if (W == 0) {
        s.dTd = 0;
    } else {
        s.dTd = tAir +
                (0.0031 * std::pow(tAir, 2) + 0.345 * tAir + 6.65) * (v.rhEnd - 1) /
                    (1 + (0.00782 * tAir + 0.082) * v.rhEnd) -
                tDroplet;
    }
    // 7.10 diameter change
    if (s.d <= kSmallestDroplet) {
        s.dd = 0;
    } else if (v.lambda >= s.d) {
        s.dd = (s.pv - v.M) * 0.00144 / (kMoleculesPerKmol * std::sqrt(kFreeMolecularRoot * s.T)) * run.dt;
    } else {
        s.dd = v.beta * (s.pv / s.T - v.M / s.Td) * (4 * kWaterMolarMass * v.Dv / (kGasConstant * s.d)) * run.dt;
    }
    v.ddRaw = s.dd;
    if (s.dd >= 0 || s.E >= 1) s.dd = 0;  // droplets never grow
    // 7.11 water evaporated in the step and humidity gain of the air
    v.dV = kDropletVolume * (std::pow(s.d + s.dd, 3) - std::pow(s.d, 3));
    v.AF = run.height / 1000 * run.width / 1000 * run.length * s.rhoAir;
    v.dx = -(v.dV * 1000 * N) / v.AF;
    const double xNew = s.x + v.dx;
    // 7.12 constant-enthalpy air state
    s.dT = TemperatureOfEnthalpy(kEnthalpy, v.h, xNew) + kZeroCelsius - s.T;
    s.dpv = VapourPressureOfRatio(kMolarMassRatio, xNew, kStepPressure) - s.pv;
    // 7.13 evaporated share (lags one step)
    s.E = (v.rhoPrev * xPrev - s.rho0 * s.x0) * run.V / W;
    v.tAir = tAir;
}

// The trace entry of a time step: its 28 values after the header.
void AppendStepTrace(std::string& entry, const DropletState& s, const StepValues& v, double N) {
    AppendF(entry, "--) colonna R - %.5f;", s.pv);
    AppendF(entry, "--) colonna O - %.5f;", s.T);
    AppendF(entry, "17) colonna S - %.5f;", s.x);
    AppendF(entry, "--) colonna AE - %.5f;", v.rhoPrev);
    AppendF(entry, "19) colonna W - %.5f;", v.n);
    AppendF(entry, "20) colonna U - %.10f;", v.lambda);
    AppendF(entry, "21) colonna AB - %.5f;", v.beta);
    AppendF(entry, "22) colonna AA - %.10f;", v.Dv);
    AppendF(entry, "29) colonna AH - %.5f;", v.h);
    AppendF(entry, "--) colonna H - %.5f;", s.Td);
    AppendF(entry, "11) colonna I - %.5f;", v.psDroplet);
    AppendF(entry, "--) colonna F - %.8f;", s.d);
    AppendF(entry, "08) colonna D - %.5f;", kDropletVolume * std::pow(s.d, 3) * 1000 * N);
    AppendF(entry, "12) colonna J - %.17f;", v.J);
    AppendF(entry, "13) colonna K - %.5f;", v.sigma);
    AppendF(entry, "14) colonna L - %.5f;", v.Lf);
    AppendF(entry, "15) colonna M - %.5f;", v.M);
    AppendF(entry, "--) colonna Q - %.5f;", v.psAir);
    AppendF(entry, "18) colonna T - %.5f;", v.rhEnd);
    AppendF(entry, "24) colonna AC - %.5f;", s.dTd);
    AppendF(entry, "--) colonna X - %.10f;", v.ddRaw);
    AppendF(entry, "23) colonna DeltaDiamGocceSauter - %.10f;", s.dd);
    AppendF(entry, "25) colonna AD - %.18f;", v.dV);
    AppendF(entry, "27) colonnaAF - %.5f;", v.AF);
    AppendF(entry, "28) colonna AG - %.8f;", v.dx);
    AppendF(entry, "30) colonna AI - %.5f;", s.dT);
    AppendF(entry, "31) colonna AJ - %.5f;", s.dpv);
    AppendF(entry, "09) colonna E - %.5f;", s.E * 100);
}

// Step 7, simulation i of the water W (kg/h) in N droplets: the relative
// humidity (fraction) and air temperature (degrees C) of its last time
// step.  With a trace, every step is logged and entry is left holding the
// header of the step after the last, for the outer loop to complete.
void Simulate(const CSelectionEngine& engine, const EvaporationRun& run, int i, double W, double N, std::string* entry,
              double& rhEnd, double& tEnd) {
    DropletState s;
    s.T = run.tIn + kZeroCelsius;
    s.pv = run.psIn * run.rhIn / 100;
    s.x = HumidityRatio(kMolarMassRatio, s.pv, kStepPressure);
    s.rhoAir = MoistAirDensityOfRatio(s.x, s.T);
    s.x0 = s.x;
    s.rho0 = s.rhoAir;
    s.Td = kDropletStartTemp;
    s.d = run.d0;
    if (entry != nullptr) {
        *entry = StepHeader(i, 0);
        engine.WriteTraceLog(*entry);
    }
    for (int k = 1; k <= kTimeSteps; ++k) {
        StepValues v;
        TimeStep(run, W, N, s, v);
        rhEnd = v.rhEnd;
        tEnd = v.tAir;
        if (entry != nullptr) {
            *entry = StepHeader(i, k);
            AppendStepTrace(*entry, s, v, N);
            engine.WriteTraceLog(*entry);
        }
    }
    if (entry != nullptr) *entry = StepHeader(i, kTimeSteps + 1);
}

}  // namespace

double CSelectionEngine::GetEvaporationEfficiency(double tIn, double rhIn, double p, double airFlow, double tOut,
                                                  double rhOut, double& load, double& airMass, double width,
                                                  double height, bool rackFlag, bool middleFlag, bool ultrasonicFlag,
                                                  double length) {
    (void)airMass;     // passed by the callers, not used by the model
    (void)middleFlag;  // clear in every call, no effect
    int dropletClass = 1;
    if (rackFlag) dropletClass = 0;
    if (ultrasonicFlag) dropletClass = 2;
    const double result =
        SimulateEvaporation(tIn, rhIn, p, airFlow, tOut, rhOut, load, width, height, dropletClass, length);
    if (result < 0) {
        m_nError = static_cast<short>(std::trunc(-result));
        return -1;
    }
    return result;
}

double CSelectionEngine::SimulateEvaporation(double tIn, double rhIn, double p, double airFlow, double tOut,
                                             double rhOut, double& load, double width, double height, int dropletClass,
                                             double length) const {
    const bool trace = g_bTraceLog != 0;
    const double V = airFlow;

    // 1. Air states the model accepts.
    CGas gas;
    const double xOut = gas.GetHumidityRatio(tOut, rhOut, p);
    const double xIn = gas.GetHumidityRatio(tIn, rhIn, p);
    if (xOut - xIn < 0) return kAirStateRefused;
    if (rhOut > 98) return kAirStateRefused;
    if (rhOut < 0) return kAirStateRefused;
    if (rhIn > 98) return kAirStateRefused;
    if (rhIn < 0) return kAirStateRefused;

    // 2. Humidification load, kg/h (dry-air density at 101325 Pa, M = 29).
    const double rhoDry = DryAirDensity(tOut) / (1 + kVapourToAirGasConstants * xOut / 1000);
    load = (xOut - xIn) / 1000 * V * rhoDry;

    // A section without cross-section, length or air flow has no residence
    // time to simulate.
    if (!FiniteAndPositive(width) || !FiniteAndPositive(height) || !FiniteAndPositive(length) || !FiniteAndPositive(V))
        return kAirStateRefused;

    // 3. Residence time of the air in the section.
    const double v = V / (width / 1000 * height / 1000) / 3600;
    const double tau = length / v;
    EvaporationRun run;
    run.tIn = tIn;
    run.rhIn = rhIn;
    run.V = V;
    run.width = width;
    run.height = height;
    run.length = length;
    run.dt = tau / kTimeSteps;

    // 4. Starting water.
    double W = StartingWater(tIn, rhIn, V, rhoDry, run.psIn);

    // 5. Droplets present in the section.
    run.d0 = DropletDiameter(dropletClass);
    const double Vd0 = kDropletVolume * std::pow(run.d0, 3);
    double N = W * tau / 3.6e6 / Vd0;
    if (!FiniteAndPositive(W) || !FiniteAndPositive(N)) return kAirStateRefused;

    std::string entry;  // trace text built since the last log entry
    double rhEnd = 0;   // relative humidity (fraction) at the last time step
    double tEnd = 0;    // air temperature (degC) at the last time step

    // 6. Outer loop.
    for (int i = 0;; ++i) {
        if (i >= 1) {
            const double delta = std::fabs(rhEnd - rhOut / 100);
            if (trace) {
                AppendF(entry, "DELTA RH - %.5f", delta);
                WriteTraceLog(entry);
            }
            // A simulation that left the finite range has no usable end state.
            if (!std::isfinite(rhEnd) || !std::isfinite(tEnd)) return kAirStateRefused;
            if (delta < kRhConvergence || i == kMaxSimulations) break;
            // The correction divides by the outlet temperature.
            if (tOut == 0) return kAirStateRefused;
            W = W + W * (tEnd - tOut) / tOut;
            N = W * tau / 3.6e6 / Vd0;
            if (!FiniteAndPositive(W) || !FiniteAndPositive(N)) return kAirStateRefused;
        }
        // 7. One simulation.
        Simulate(*this, run, i, W, N, trace ? &entry : nullptr, rhEnd, tEnd);
    }

    // 8. Efficiency of the water of the last simulation.
    const double finalLoad = (xOut - xIn) / 1000 * V * rhoDry;
    const double efficiency = finalLoad / W;
    if (trace) {
        AppendF(entry, "EFFICIENZA - %.5f", efficiency);
        WriteTraceLog(entry);
    }
    // No humidity gain (or a water figure gone wrong) leaves nothing the
    // callers could divide their load by.
    if (!FiniteAndPositive(efficiency)) return kAirStateRefused;
    return efficiency < 1 ? efficiency : 1;
}
