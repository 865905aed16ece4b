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
#include "engine/core/gas.h"
#include "engine/core/globals.h"
#include "platform/c_locale.h"

namespace {

constexpr double kPi = 3.14;                 // pi as the model takes it
constexpr double kDropletVolume = kPi / 6;   // volume of a droplet = k_v d^3
constexpr double kStepPressure = 101325;     // Pa, inside the time steps
constexpr double kMolarMassRatio = 0.62198;
constexpr double kBoltzmann = 1.38e-23;
constexpr double kVapourMolecule = 3.7e-10;  // m
constexpr double kGasConstant = 8314.472;
constexpr double kWaterMolarMass = 0.018;
constexpr double kDropletStartTemp = 288.15;  // K
constexpr double kSmallestDroplet = 1.7e-9;   // m
constexpr int kTimeSteps = 100;
constexpr int kMaxSimulations = 20;
constexpr double kRhConvergence = 0.001;
constexpr int kAirStateRefused = -31;

// Saturation pressure of water vapour (Hyland-Wexler), Pa, at T in Kelvin.
double SaturationPressurePa(double T, bool overIce) {
    double lnP;
    if (overIce) {
        lnP = -5674.5359 / T + 6.3925247 - 0.009677843 * T + 6.2215701e-7 * T * T +
              2.0747825e-9 * T * T * T - 9.484024e-13 * T * T * T * T + 4.1635019 * std::log(T);
    } else {
        lnP = -5800.2206 / T + 1.3914993 - 0.048640239 * T + 4.1764768e-5 * T * T -
              1.4452093e-8 * T * T * T + 6.5459673 * std::log(T);
    }
    return std::exp(lnP);
}

// Sauter mean diameter of the droplet class, m.
double DropletDiameter(int dropletClass) {
    switch (dropletClass) {
        case 0: return 30e-6;  // rack nozzles
        case 2: return 12e-6;  // ultrasonic units
        default: return 18e-6; // atomiser nozzles, and any other class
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

}  // namespace

double CSelectionEngine::GetEvaporationEfficiency(double tIn, double rhIn, double p, double airFlow,
                                                  double tOut, double rhOut, double& load,
                                                  double& airMass, double width, double height,
                                                  bool rackFlag, bool middleFlag,
                                                  bool ultrasonicFlag, double length) {
    (void)airMass;     // passed by the callers, not used by the model
    (void)middleFlag;  // clear in every call, no effect
    int dropletClass = 1;
    if (rackFlag) dropletClass = 0;
    if (ultrasonicFlag) dropletClass = 2;
    const double result = SimulateEvaporation(tIn, rhIn, p, airFlow, tOut, rhOut, load, width,
                                              height, dropletClass, length);
    if (result < 0) {
        m_nError = static_cast<short>(std::trunc(-result));
        return -1;
    }
    return result;
}

double CSelectionEngine::SimulateEvaporation(double tIn, double rhIn, double p, double airFlow,
                                             double tOut, double rhOut, double& load, double width,
                                             double height, int dropletClass,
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
    const double rho = 2938425 / ((tOut + 273.15) * 8313.6);
    const double rhoDry = rho / (1 + 1.6078 * xOut / 1000);
    load = (xOut - xIn) / 1000 * V * rhoDry;

    // A section without cross-section, length or air flow has no residence
    // time to simulate.
    if (!FiniteAndPositive(width) || !FiniteAndPositive(height) || !FiniteAndPositive(length) ||
        !FiniteAndPositive(V))
        return kAirStateRefused;

    // 3. Residence time of the air in the section.
    const double v = V / (width / 1000 * height / 1000) / 3600;
    const double tau = length / v;
    const double dt = tau / kTimeSteps;

    // 4. Starting water: what brings the inlet air to saturation at its
    // wet-bulb temperature (Stull).
    const double t = tIn;
    const double R = rhIn;
    const double tWetBulb = t * std::atan(0.151977 * std::pow(R + 8.313659, 0.5)) + std::atan(t + R) -
                            std::atan(R - 1.676331) +
                            0.00391838 * std::pow(R, 1.5) * std::atan(0.023101 * R) - 4.686035;
    const double pWetBulb = std::exp(23.5771 - 4042.9 / (tWetBulb + 273.15 - 37.58));
    const double pReference = 101325 * std::pow(0.9999774423, 5.2559);
    const double xWetBulb = 0.622 * pWetBulb / (pReference - pWetBulb);
    const double psIn = SaturationPressurePa(tIn + 273.15, tIn <= 0);
    const double xInModel =
        kMolarMassRatio * (rhIn / 100 * psIn) / (pReference - rhIn / 100 * psIn);
    double W = (xWetBulb - xInModel) * V * rhoDry;

    // 5. Droplets present in the section.
    const double d0 = DropletDiameter(dropletClass);
    const double Vd0 = kDropletVolume * std::pow(d0, 3);
    double N = W * tau / 3.6e6 / Vd0;
    if (!FiniteAndPositive(W) || !FiniteAndPositive(N)) return kAirStateRefused;

    // Lambda of the free-molecular regime: sqrt(2 pi M / N_A * k T).
    constexpr double kFreeMolecularRoot = 2.5912823920265782e-48;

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
        double T = tIn + 273.15;
        double pv = psIn * rhIn / 100;
        double x = kMolarMassRatio * pv / (kStepPressure - pv);
        double rhoAir = 101.325 / ((1 + 1.6078 * x) * 0.2871 * T);
        const double x0 = x;
        const double rho0 = rhoAir;
        double Td = kDropletStartTemp;
        double d = d0;
        double E = 0;
        double dpv = 0, dT = 0, dTd = 0, dd = 0;
        if (trace) {
            entry = StepHeader(i, 0);
            WriteTraceLog(entry);
        }
        for (int k = 1; k <= kTimeSteps; ++k) {
            // 7.1
            pv = pv + dpv;
            T = T + dT;
            // 7.2
            const double xPrev = x;
            const double rhoPrev = rhoAir;
            x = kMolarMassRatio * pv / (kStepPressure - pv);
            rhoAir = 101.325 / ((1 + 1.6078 * x) * 0.2871 * T);
            // 7.3 vapour number density and mean free path
            const double n = pv / (kBoltzmann * T);
            const double lambda =
                n <= 0 ? 1e37 : 1 / (std::sqrt(2) * n * kPi * std::pow(kVapourMolecule, 2));
            // 7.4 transition-regime factor
            const double beta =
                n > 0 ? (d + 2 * lambda) / (d + 5.33 * std::pow(lambda, 2) / d + 3.42 * lambda) : 1;
            // 7.5 diffusivity and air enthalpy
            const double Dv = 2.4e-5 * std::pow(T / 293.15, 0.5);
            const double tAir = T - 273.15;
            const double h = (1.9 * tAir + 2501) * x + 1.005 * tAir;
            // 7.6 droplet temperature and diameter
            Td = Td + dTd;
            const double psDroplet = SaturationPressurePa(Td, Td < 273.15);
            d = d + dd;
            // 7.7 vapour pressure at the droplet surface (Kelvin over Raoult)
            const double tDroplet = Td - 273.15;
            const double sigma = 0.0757 - 0.000169 * tDroplet;
            const double J = kDropletVolume * 325 * std::pow(d, 3) * 1000 * 1e-6;
            const double Lf =
                std::exp(4 * kWaterMolarMass * sigma / (kGasConstant * Td * d)) /
                (1 + 12 * kWaterMolarMass * J / (6280 * std::pow(d, 3)));
            const double M = psDroplet * Lf;
            // 7.8 relative humidity of the air
            const double psAir = SaturationPressurePa(T, T < 273.15);
            rhEnd = pv / psAir;
            // 7.9 the droplet takes the wet-bulb temperature of the air
            if (W == 0) {
                dTd = 0;
            } else {
                dTd = tAir +
                      (0.0031 * std::pow(tAir, 2) + 0.345 * tAir + 6.65) * (rhEnd - 1) /
                          (1 + (0.00782 * tAir + 0.082) * rhEnd) -
                      tDroplet;
            }
            // 7.10 diameter change
            if (d <= kSmallestDroplet) {
                dd = 0;
            } else if (lambda >= d) {
                dd = (pv - M) * 0.00144 / (6.02e26 * std::sqrt(kFreeMolecularRoot * T)) * dt;
            } else {
                dd = beta * (pv / T - M / Td) * (4 * kWaterMolarMass * Dv / (kGasConstant * d)) * dt;
            }
            const double ddRaw = dd;
            if (dd >= 0 || E >= 1) dd = 0;  // droplets never grow
            // 7.11 water evaporated in the step and humidity gain of the air
            const double dV = kDropletVolume * (std::pow(d + dd, 3) - std::pow(d, 3));
            const double AF = height / 1000 * width / 1000 * length * rhoAir;
            const double dx = -(dV * 1000 * N) / AF;
            const double xNew = x + dx;
            // 7.12 constant-enthalpy air state
            dT = (h - 2501 * xNew) / (1.9 * xNew + 1.005) + 273.15 - T;
            dpv = kStepPressure * xNew / (kMolarMassRatio + xNew) - pv;
            // 7.13 evaporated share (lags one step)
            E = (rhoPrev * xPrev - rho0 * x0) * V / W;
            tEnd = tAir;

            if (trace) {
                entry = StepHeader(i, k);
                AppendF(entry, "--) colonna R - %.5f;", pv);
                AppendF(entry, "--) colonna O - %.5f;", T);
                AppendF(entry, "17) colonna S - %.5f;", x);
                AppendF(entry, "--) colonna AE - %.5f;", rhoPrev);
                AppendF(entry, "19) colonna W - %.5f;", n);
                AppendF(entry, "20) colonna U - %.10f;", lambda);
                AppendF(entry, "21) colonna AB - %.5f;", beta);
                AppendF(entry, "22) colonna AA - %.10f;", Dv);
                AppendF(entry, "29) colonna AH - %.5f;", h);
                AppendF(entry, "--) colonna H - %.5f;", Td);
                AppendF(entry, "11) colonna I - %.5f;", psDroplet);
                AppendF(entry, "--) colonna F - %.8f;", d);
                AppendF(entry, "08) colonna D - %.5f;", kDropletVolume * std::pow(d, 3) * 1000 * N);
                AppendF(entry, "12) colonna J - %.17f;", J);
                AppendF(entry, "13) colonna K - %.5f;", sigma);
                AppendF(entry, "14) colonna L - %.5f;", Lf);
                AppendF(entry, "15) colonna M - %.5f;", M);
                AppendF(entry, "--) colonna Q - %.5f;", psAir);
                AppendF(entry, "18) colonna T - %.5f;", rhEnd);
                AppendF(entry, "24) colonna AC - %.5f;", dTd);
                AppendF(entry, "--) colonna X - %.10f;", ddRaw);
                AppendF(entry, "23) colonna DeltaDiamGocceSauter - %.10f;", dd);
                AppendF(entry, "25) colonna AD - %.18f;", dV);
                AppendF(entry, "27) colonnaAF - %.5f;", AF);
                AppendF(entry, "28) colonna AG - %.8f;", dx);
                AppendF(entry, "30) colonna AI - %.5f;", dT);
                AppendF(entry, "31) colonna AJ - %.5f;", dpv);
                AppendF(entry, "09) colonna E - %.5f;", E * 100);
                WriteTraceLog(entry);
            }
        }
        if (trace) entry = StepHeader(i, kTimeSteps + 1);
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
