// Drop separator sizing: frames, module grid, codes, quantities and pressure
// drop of the separator behind an atomising section.
#include "engine/adiabatic/drop_separator.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/rounding.h"

namespace dropsep {

// Limits are inclusive: 1020 mm gives 20, 1500 gives 40, 2001 gives 60.
double SeparatorMargin(double dimension) {
    if (dimension <= 1020) return 20;
    if (dimension <= 2000) return 40;
    return 60;
}

// Tries 1, 2, … frames. Example: a 2000 mm width has a 40 mm margin, so n = 1 gives F = 1960. The
// first step above 1960 is 2040 at k = 10, so the result is {1, 9}, the 1888 mm step. For 4000 mm,
// n = 1 gives F = 3940, which is above every step, and 4000 is not below 3532. So n = 2 gives F =
// 1970, again {2, 9}.
FrameSteps FindFrameSteps(double dimension, double margin, const double (&table)[kStepCount], double limit) {
    for (int n = 1; n <= kMaxFrames; ++n) {
        const double F = (dimension - margin) / n;
        for (int k = 0; k < kStepCount; ++k) {
            // When F is below even the smallest step, k = 0 still yields step 0 rather than -1.
            if (table[k] > F) return FrameSteps{n, k == 0 ? 0 : k - 1};
        }
        // The dimension does not change with n, so this can only return at n = 1. Larger
        // dimensions go on to more frames.
        if (dimension < limit) return FrameSteps{n, kStepCount - 1};
    }
    // A dimension beyond any frame count (or not a number at all).
    return FrameSteps{0, kStepCount - 1};
}

std::string FrameCode(int widthSteps, int heightSteps) {
    char buffer[48];
    // Codes name units, which are steps plus 2 here. Example: widthSteps 10 and heightSteps 3 give
    // the prefix followed by 1205.
    std::snprintf(buffer, sizeof buffer, "%s%02d%02d", kFramePrefix, widthSteps + 2, heightSteps + 2);
    return buffer;
}

std::string ModuleCode(int widthUnits, int heightUnits, int lastDigit) {
    char buffer[48];
    // Example: units 5 and 4 with material 1 give the prefix followed by 54001.
    std::snprintf(buffer, sizeof buffer, "%s%d%d00%d", kModulePrefix, widthUnits, heightUnits, lastDigit);
    return buffer;
}

}  // namespace dropsep

namespace {

using namespace dropsep;

// Number of table entries not larger than value (0..18).
int StepsUpTo(const double (&table)[kStepCount], double value) {
    // The step tables ascend, so this count is one more than the index of the largest entry not
    // above value. Example: 1960 in kStepWidth gives 10.
    int count = 0;
    for (double entry : table) {
        if (entry <= value) ++count;
    }
    return count;
}

bool IsStainlessSteel(int type) { return type == kStainlessSteel || type == kStainlessSteelFramed; }

// Speed above which the modules of this type are set in two layers.
double ModuleSpeedLimit(int type) { return IsStainlessSteel(type) ? kStainlessSteelSpeed : kGlassFibreSpeed; }

}  // namespace

void CSelectionEngine::SizeDropSeparator(SlotArray<400>& results, double width, double height, double airFlow,
                                         double outletRH, int type, int position) const {
    // Position 2 shifts every result slot by 85. Positions other than 1 and 2 write the pressure
    // drop to slot 219.
    const int s = position == 2 ? 85 : 0;
    const int pressureSlot = position == 1 ? 142 : position == 2 ? 227 : 219;
    // Excludes kNone (-1) and any type above the framed stainless one.
    const bool knownType = type >= kGlassFibre && type <= kStainlessSteelFramed;

    // 1. Air speed; a cross-section without area has none.
    const double area = width / 1000 * height / 1000;
    const double v = airFlow / area / 3600;
    // A zero width or height makes the area 0 and v infinite or NaN. That leaves speedKnown false
    // and skips both fitting and pressure drop.
    const bool speedKnown = std::isfinite(area) && area > 0 && std::isfinite(v);

    // 2./3. Frames and module steps in both directions.
    const double widthMargin = SeparatorMargin(width);
    const double heightMargin = SeparatorMargin(height);
    const FrameSteps across = FindFrameSteps(width, widthMargin, kStepWidth, kWidthLimit);
    const FrameSteps up = FindFrameSteps(height, heightMargin, kStepHeight, kHeightLimit);
    const int iw = across.step;
    const int ih = up.step;

    // 4. Fit of the frames in the cross-section.
    bool fits = false;
    // frames is 0 when no count up to kMaxFrames suited a dimension. The divisions below rely on
    // this check.
    if (knownType && speedKnown && across.frames > 0 && up.frames > 0) {
        const double frameWidth = width / across.frames;
        const double frameHeight = height / up.frames;
        fits = frameWidth >= kMinFrameWidth && frameWidth <= kWidthLimit && frameHeight >= kMinFrameHeight &&
               frameHeight <= kHeightLimit;
    }
    const bool wetOutlet = outletRH > kWetOutletRH;
    const bool twoLayers = fits && (v > ModuleSpeedLimit(type) || wetOutlet);

    int widthSteps = 0;
    int heightSteps = 0;
    if (fits) {
        const double R = static_cast<double>(across.frames) * static_cast<double>(up.frames);
        results[62 + s] = SlotValue::Number(R);
        if (type == kGlassFibreFramed || type == kStainlessSteelFramed) {
            const double frameSpeed = type == kStainlessSteelFramed ? kStainlessSteelSpeed : kGlassFibreSpeed;
            // Framed types double their support frames above their own speed limit or at a wet
            // outlet.
            results[61 + s] = SlotValue::Number(v > frameSpeed || wetOutlet ? 2 * R : R);
        }
        results[69 + s] = SlotValue::Number(1);
        // The hygienic label applies only to stainless types at no more than 3 m/s.
        const bool label = IsStainlessSteel(type) && !(v > 3);
        results[70 + s] = SlotValue::Number(label ? 1 : 0);

        heightSteps = StepsUpTo(kStepHeight, (height - heightMargin) / up.frames);
        widthSteps = StepsUpTo(kStepWidth, (width - widthMargin) / across.frames);

        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                // Example: R = 2 with iw = 9 gives the split {0,3,0}, and ih = 3 gives {0,0,2}.
                // Only a = 1, b = 2 is nonzero, which gives 2 × 3 × 2 = 12 modules of 4 × 3 units,
                // in slot 76 + s.
                double quantity = R * kWidthSplit[iw][a] * kHeightSplit[ih][b];
                if (twoLayers) quantity = 2 * R * quantity;
                results[71 + 3 * a + b + s] = SlotValue::Number(quantity);
            }
        }
    }

    // 5. Module step dimensions of every separator.
    if (type != kNone) {
        // Written even when the frames do not fit. A dimension with no frame count then reports
        // the largest step.
        results[81 + s] = SlotValue::Number(kStepWidth[iw]);
        results[82 + s] = SlotValue::Number(kStepHeight[ih]);
    }

    // 6. Frame code.
    results[121 + s] = SlotValue::Text(fits ? FrameCode(widthSteps, heightSteps) : kNotAvailable);

    // 7. Fixed accessories.
    results[129 + s] = SlotValue::Text(kManualCode);
    results[130 + s] = SlotValue::Text(kLabelCode);

    // 8. Module codes of the nine kinds.
    const int material = type >= kGlassFibreFramed ? type - 2 : type;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            std::string code;
            if (type == kNone) code = "-1";
            else if (!fits) code = kNotAvailable;
            else code = ModuleCode(kModuleUnits[a], kModuleUnits[b], material);
            results[131 + 3 * a + b + s] = SlotValue::Text(code);
        }
    }

    // 9. Pressure drop, Pa.
    results[pressureSlot] = SlotValue::Number(0);
    if (knownType && speedKnown) {
        // Only the speed doubles the drop; a wet outlet alone does not.
        const double k = v > ModuleSpeedLimit(type) ? 2 : 1;
        double dp;
        if (IsStainlessSteel(type)) {
            dp = (2.0097 * v * v + 9.0914 * v - 13.308) * k;
        } else {
            dp = (6.3928 * v * v + 1.1869 * v + 4.2421) * k;
            if (k == 2) dp = dp * 0.75;
        }
        const double rounded = RoundTo(dp, 1);
        // Below 10 the floor applies. Example: stainless at v = 1 gives 2.0097 + 9.0914 − 13.308 =
        // −2.2069, which reports 10.
        results[pressureSlot] = SlotValue::Number(rounded > 10 ? rounded : 10);
    }
}
