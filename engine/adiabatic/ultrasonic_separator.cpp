// Drop separator behind the ultrasonic units: the frame and module sizing of
// the atomising sections, with the ultrasonic chamber's own rules (speed
// alone decides the second module layer, the glass-fibre module digit is 2,
// codes are composed also when the frames do not fit, no accessories).
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/adiabatic/drop_separator.h"
#include "engine/adiabatic/ultrasonic_catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/fixed_text.h"
#include "engine/core/rounding.h"

namespace vibralune {

namespace {

using namespace dropsep;

int StepsUpTo(const double (&table)[kStepCount], double value) {
    int count = 0;
    for (double entry : table)
        if (entry <= value) ++count;
    return count;
}

// Steps of a frame that does not fit, from its size per frame.
int StepsOfUnfitFrame(double dimension, int frames, double heightMargin) {
    return static_cast<int>(std::trunc((dimension / frames - 527 - heightMargin) / 152 + 1));
}

}  // namespace

void SizeSeparator(const CSelectionEngine& engine, resultVibralune& result, double width, double height, double speed,
                   int material) {
    const bool steel = material == kStainlessSteel;
    const double speedLimit = steel ? kStainlessSteelSpeed : kGlassFibreSpeed;
    const bool twoLayers = speed > speedLimit;

    const double widthMargin = SeparatorMargin(width);
    const double heightMargin = SeparatorMargin(height);
    const FrameSteps across = FindFrameSteps(width, widthMargin, kStepWidth, kWidthLimit);
    const FrameSteps up = FindFrameSteps(height, heightMargin, kStepHeight, kHeightLimit);
    const int iw = across.step;
    const int ih = up.step;
    const bool framesFound = across.frames > 0 && up.frames > 0;

    bool fits = false;
    if (framesFound) {
        const double frameWidth = width / across.frames;
        const double frameHeight = height / up.frames;
        fits = frameWidth >= kMinFrameWidth && frameWidth <= kWidthLimit && frameHeight >= kMinFrameHeight &&
               frameHeight <= kHeightLimit;
    }

    // Frames, frame code and module quantities.
    std::string frameCode = kNotAvailable;  // no frame count suits the chamber
    for (int k = 0; k < resultVibralune::kModuleKinds; ++k) result.ModuleQty(k) = 0;
    result.separatorQty = 0;
    if (fits) {
        const int frames = across.frames * up.frames;
        result.separatorQty = frames;
        const int heightSteps = StepsUpTo(kStepHeight, (height - heightMargin) / up.frames);
        const int widthSteps = StepsUpTo(kStepWidth, (width - widthMargin) / across.frames);
        frameCode = FrameCode(widthSteps, heightSteps);
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                int quantity = frames * kWidthSplit[iw][a] * kHeightSplit[ih][b];
                if (twoLayers) quantity = 2 * frames * quantity;
                result.ModuleQty((kModuleUnits[a] - 3) * 3 + (kModuleUnits[b] - 3)) = quantity;
            }
        }
    } else if (framesFound) {
        frameCode = FrameCode(StepsOfUnfitFrame(width, across.frames, heightMargin),
                              StepsOfUnfitFrame(height, up.frames, heightMargin));
    }
    CopyFixed(result.separatorCode, frameCode);
    result.separatorLength = kStepWidth[iw];
    result.separatorHeight = kStepHeight[ih];

    // Module codes of the nine kinds, composed whether the frames fit or not.
    const int digit = steel ? kStainlessSteelDigit : kGlassFibreDigit;
    for (int w = 3; w <= 5; ++w)
        for (int h = 3; h <= 5; ++h) CopyFixed(result.ModuleCode((w - 3) * 3 + (h - 3)), ModuleCode(w, h, digit));

    // Pressure drop, Pa.
    const double k = twoLayers ? 2 : 1;
    double dp;
    if (steel) {
        dp = (2.0097 * speed * speed + 9.0914 * speed - 13.308) * k;
    } else {
        dp = (6.3928 * speed * speed + 1.1869 * speed + 4.2421) * k;
        if (k == 2) dp = dp * 0.75;
    }
    const double rounded = RoundTo(dp, 1);
    double drop = rounded > 10 ? rounded : 10;
    if (!steel) drop = drop * kGlassFibreDropFactor;
    result.separatorPressureDrop = drop;

    // List prices, not rounded.
    for (int m = 0; m < resultVibralune::kModuleKinds; ++m)
        result.ModulePrice(m) = ListPrice(engine, FixedText(result.ModuleCode(m)), result.ModuleQty(m), false);
    result.separatorPrice = ListPrice(engine, frameCode, result.separatorQty, false);
}

}  // namespace vibralune
