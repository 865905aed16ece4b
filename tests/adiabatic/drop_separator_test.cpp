// Drop separator sizing.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/adiabatic/drop_separator.h"
#include "engine/core/catalogue_text.h"
#include "engine/core/engine.h"

namespace {

class DropSeparator : public ::testing::Test {
protected:
    // Air flow of a duct at the given speed, m3/h.
    static double Flow(double width, double height, double speed) {
        return speed * (width / 1000 * height / 1000) * 3600;
    }
    void Size(double width, double height, double flow, int type, int position = 0) {
        engine_.SizeDropSeparator(slots_, width, height, flow, engine_.m_dOutletRH, type, position);
    }
    double Num(int slot) const {
        EXPECT_TRUE(slots_[slot].IsNumber()) << "slot " << slot;
        return slots_[slot].number;
    }
    std::string Text(int slot) const {
        EXPECT_TRUE(slots_[slot].IsText()) << "slot " << slot;
        return slots_[slot].text;
    }
    bool Untouched(int slot) const { return slots_[slot].kind == SlotValue::Kind::Empty; }
    // Quantities of the nine module kinds 5x5, 5x4, ... 3x3.
    void ExpectModules(const double (&expected)[9], int s = 0) const {
        for (int k = 0; k < 9; ++k) EXPECT_EQ(Num(71 + k + s), expected[k]) << "kind " << k;
    }

    CSelectionEngine engine_;
    SlotArray<400> slots_;
};

}  // namespace

// 2000 x 1500 glass fibre at 1 m/s: one frame of 12 x 8 units.
TEST_F(DropSeparator, WorkedExample) {
    Size(2000, 1500, 10800, dropsep::kGlassFibre);
    EXPECT_EQ(Num(62), 1);
    EXPECT_TRUE(Untouched(61));  // no support frame for type 0
    EXPECT_EQ(Num(69), 1);
    EXPECT_EQ(Num(70), 0);
    ExpectModules({0, 0, 0, 3, 0, 3, 0, 0, 0});
    EXPECT_EQ(Num(81), 1888);
    EXPECT_EQ(Num(82), 1326);
    EXPECT_EQ(Text(121), "DSFRAM1208");
    EXPECT_EQ(Text(129), dropsep::kManualCode);
    EXPECT_EQ(Text(130), dropsep::kLabelCode);
    const char* kinds[9] = {"55", "54", "53", "45", "44", "43", "35", "34", "33"};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(Text(131 + k), std::string("DSMOD") + kinds[k] + "000");
    EXPECT_DOUBLE_EQ(Num(219), 11.8);
    EXPECT_TRUE(Untouched(142));
    EXPECT_TRUE(Untouched(227));
    EXPECT_TRUE(Untouched(80));
    EXPECT_TRUE(Untouched(120));
}

TEST_F(DropSeparator, WideDucts) {
    // 3600 mm: two frames of step 8 (1736 mm), 11 units wide.
    Size(3600, 1500, Flow(3600, 1500, 1), dropsep::kStainlessSteel);
    EXPECT_EQ(Num(62), 2);
    EXPECT_EQ(Num(81), 1736);
    EXPECT_EQ(Text(121), "DSFRAM1108");
    EXPECT_EQ(Num(70), 1);
    // width 0/2/1 x height 1/0/1, two frames
    ExpectModules({0, 0, 0, 4, 0, 4, 2, 0, 2});
    EXPECT_EQ(Text(137), "DSMOD35001");

    // 3400 mm (below 3532): one frame at the largest step.
    Size(3400, 1500, Flow(3400, 1500, 1), dropsep::kGlassFibre);
    EXPECT_EQ(Num(62), 1);
    EXPECT_EQ(Num(81), 3106);
    EXPECT_EQ(Text(121), "DSFRAM2008");
    ExpectModules({4, 0, 4, 0, 0, 0, 0, 0, 0});
}

TEST_F(DropSeparator, FrameSearch) {
    using dropsep::FindFrameSteps;
    struct Row {
        double dimension;
        int frames, step;
    };
    const Row widths[] = {
        {2000, 1, 9}, {3600, 2, 8}, {3400, 1, 17}, {3532, 2, 8}, {500, 1, 0}, {0, 1, 0}, {-100, 1, 0}, {8000, 3, 13},
    };
    for (const Row& row : widths) {
        SCOPED_TRACE(row.dimension);
        const auto r = FindFrameSteps(row.dimension, dropsep::SeparatorMargin(row.dimension), dropsep::kStepWidth,
                                      dropsep::kWidthLimit);
        EXPECT_EQ(r.frames, row.frames);
        EXPECT_EQ(r.step, row.step);
    }
    EXPECT_EQ(dropsep::SeparatorMargin(1020), 20);
    EXPECT_EQ(dropsep::SeparatorMargin(1020.5), 40);
    EXPECT_EQ(dropsep::SeparatorMargin(2000), 40);
    EXPECT_EQ(dropsep::SeparatorMargin(2000.5), 60);
    // Endless dimensions end the search instead of looping for ever.
    for (double d : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 1e12}) {
        const auto r = FindFrameSteps(d, 60, dropsep::kStepWidth, dropsep::kWidthLimit);
        EXPECT_EQ(r.frames, 0);
        EXPECT_EQ(r.step, 17);
    }
}

// Speed and outlet humidity decide layers, support frames, the label and
// the pressure drop.
TEST_F(DropSeparator, SpeedThresholds) {
    struct Row {
        int type;
        double speed, outletRH;
        double layerFactor;    // module quantities relative to one layer (R = 1)
        double supportFrames;  // slot 61, -1: untouched
        double label;
        double pressure;
    };
    const Row rows[] = {
        {0, 1, 0, 1, -1, 0, 11.8},    {0, 3, 85, 1, -1, 0, 65.3},  {0, 3.01, 0, 2, -1, 0, 98.6},
        {0, 1, 85.5, 2, -1, 0, 11.8}, {1, 1, 0, 1, -1, 1, 10},  // -2.2 Pa raised to 10
        {1, 2.5, 0, 2, -1, 1, 44.0},  {1, 3, 0, 2, -1, 1, 64.1},   {1, 3.01, 0, 2, -1, 0, 64.5},
        {2, 2.5, 0, 1, 1, 0, 47.2},   {2, 3.01, 0, 2, 2, 0, 98.6}, {2, 1, 90, 2, 2, 0, 11.8},
        {3, 2, 0, 1, 1, 1, 12.9},     {3, 2.5, 0, 2, 2, 1, 44.0},  {3, 3.5, 0, 2, 2, 0, 86.3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " v " << row.speed << " RH " << row.outletRH);
        slots_ = {};
        engine_.m_dOutletRH = row.outletRH;
        Size(2000, 1500, Flow(2000, 1500, row.speed), row.type);
        const double f = row.layerFactor;
        ExpectModules({0, 0, 0, 3 * f, 0, 3 * f, 0, 0, 0});
        if (row.supportFrames < 0) EXPECT_TRUE(Untouched(61));
        else EXPECT_EQ(Num(61), row.supportFrames);
        EXPECT_EQ(Num(70), row.label);
        EXPECT_DOUBLE_EQ(Num(219), row.pressure);
        const int material = row.type >= 2 ? row.type - 2 : row.type;
        EXPECT_EQ(Text(134), "DSMOD4500" + std::to_string(material));
    }
}

// Two layers hold 2R times the one-layer quantity, not twice it.
TEST_F(DropSeparator, TwoLayersOfSeveralFrames) {
    engine_.m_dOutletRH = 90;
    Size(3600, 1500, Flow(3600, 1500, 1), dropsep::kGlassFibreFramed);
    EXPECT_EQ(Num(62), 2);
    EXPECT_EQ(Num(61), 4);
    ExpectModules({0, 0, 0, 16, 0, 16, 8, 0, 8});
}

TEST_F(DropSeparator, PositionsShiftTheBlock) {
    Size(2000, 1500, 10800, dropsep::kGlassFibre, 1);
    EXPECT_EQ(Num(62), 1);
    EXPECT_DOUBLE_EQ(Num(142), 11.8);
    EXPECT_TRUE(Untouched(219));

    slots_ = {};
    Size(2000, 1500, 10800, dropsep::kGlassFibre, 2);
    for (int slot = 61; slot <= 139; ++slot) EXPECT_TRUE(Untouched(slot)) << slot;
    EXPECT_EQ(Num(62 + 85), 1);
    ExpectModules({0, 0, 0, 3, 0, 3, 0, 0, 0}, 85);
    EXPECT_EQ(Num(81 + 85), 1888);
    EXPECT_EQ(Text(121 + 85), "DSFRAM1208");
    EXPECT_EQ(Text(129 + 85), dropsep::kManualCode);
    EXPECT_EQ(Text(139 + 85), "DSMOD33000");
    EXPECT_DOUBLE_EQ(Num(227), 11.8);
    EXPECT_EQ(Text(219), "DSMOD45000");  // the 4x5 module code of the shifted block

    slots_ = {};
    Size(2000, 1500, 10800, dropsep::kGlassFibre, 7);
    EXPECT_EQ(Num(62), 1);
    EXPECT_DOUBLE_EQ(Num(219), 11.8);
}

TEST_F(DropSeparator, NoSeparator) {
    Size(2000, 1500, 10800, dropsep::kNone);
    for (int slot : {61, 62, 69, 70, 71, 75, 79, 81, 82}) EXPECT_TRUE(Untouched(slot)) << slot;
    EXPECT_EQ(Text(121), dropsep::kNotAvailable);
    EXPECT_EQ(Text(129), dropsep::kManualCode);
    EXPECT_EQ(Text(130), dropsep::kLabelCode);
    for (int slot = 131; slot <= 139; ++slot) EXPECT_EQ(Text(slot), "-1");
    EXPECT_EQ(Num(219), 0);
}

// A cross-section outside the frame limits: "NOT AVAILABLE" in the code
// slots, quantity slots left alone, step dimensions and pressure drop still
// written.  The code is not a price-list placeholder.
TEST_F(DropSeparator, NotAvailable) {
    struct Row {
        double width, height;
    };
    const Row rows[] = {{500, 1500}, {2000, 560}, {2000, 586}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        slots_ = {};
        Size(row.width, row.height, Flow(row.width, row.height, 1), dropsep::kStainlessSteelFramed);
        for (int slot : {61, 62, 69, 70, 71, 74, 79}) EXPECT_TRUE(Untouched(slot)) << slot;
        EXPECT_EQ(Text(121), "NOT AVAILABLE");
        for (int slot = 131; slot <= 139; ++slot) EXPECT_EQ(Text(slot), "NOT AVAILABLE");
        EXPECT_EQ(Text(129), dropsep::kManualCode);
        EXPECT_TRUE(Num(81) > 0 && Num(82) > 0);
        EXPECT_EQ(Num(219), 10);
    }
    EXPECT_FALSE(IsPlaceholderCode(dropsep::kNotAvailable));

    // 574 mm of frame width is the smallest that fits.
    slots_ = {};
    Size(574, 1500, Flow(574, 1500, 1), dropsep::kGlassFibre);
    EXPECT_EQ(Text(121), "DSFRAM0308");
    EXPECT_EQ(Num(81), 514);
}

// Degenerate inputs end in "NOT AVAILABLE" with no pressure drop instead of
// an endless search, an infinite speed or a NaN.
TEST_F(DropSeparator, DegenerateInputs) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double width, height, flow;
        int type;
    };
    const Row rows[] = {
        {0, 1500, 10800, 0},   {2000, 0, 10800, 1},    {-2000, 1500, 10800, 2},
        {inf, 1500, 10800, 3}, {nan, 1500, 10800, 0},  {2000, 1500, nan, 0},
        {2000, 1500, inf, 1},  {2000, 1500, 10800, 4}, {2000, 1500, 10800, -2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height << " flow " << row.flow << " type "
                                        << row.type);
        slots_ = {};
        Size(row.width, row.height, row.flow, row.type);
        EXPECT_EQ(Text(121), "NOT AVAILABLE");
        EXPECT_EQ(Text(131), "NOT AVAILABLE");
        EXPECT_TRUE(Untouched(62));
        EXPECT_EQ(Num(219), 0);
        const double w = Num(81);
        EXPECT_TRUE(w >= 514 && w <= 3106);
    }
}
