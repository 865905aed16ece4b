// Properties of moist air.  Temperature in degrees C, relative humidity in %,
// pressure in bar, humidity ratio in g/kg, saturation pressure in kPa,
// density in kg/m3.
#pragma once

class CGas {
public:
    CGas() = default;
    virtual ~CGas() = default;

    // Density of the moist air; -999 when RH is negative.
    virtual double GetDensity(double t, double rh, double p) const;
    // Saturation pressure of water vapour (Hyland-Wexler), kPa.
    virtual double GetSaturationPressure(double t) const;
    // Humidity ratio; 0 when RH is 0, -99 when RH is negative; RH above 100
    // counts as 100.
    virtual double GetHumidityRatio(double t, double rh, double p) const;
    // Ratio of the molar masses of water and dry air.
    virtual double GetMolarMassRatio() const;

    // Relative humidity of a humidity ratio (not limited to 100).
    double GetRelativeHumidity(double t, double x, double p) const;
};
