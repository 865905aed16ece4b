// The engine state: one object, theEngine, holding the current job's inputs,
// the error number, the switches, stored solutions and catalogue tables.
// The job algorithms are its members; each is defined in its own file.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/price_list.h"
#include "engine/core/rack_result.h"
#include "engine/core/records.h"
#include "engine/core/slot_value.h"
#include "engine/core/steam_result.h"
#include "engine/core/ultrasonic_result.h"

class CSelectionEngine {
public:
    CSelectionEngine();
    CSelectionEngine(const CSelectionEngine&) = delete;
    CSelectionEngine& operator=(const CSelectionEngine&) = delete;

    // ---- Input converters (input_converters.cpp) -------------------------
    int InitVarIsotherm(const double* input);
    int InitVarRivalume(const double* input);
    int InitVarVibralune(const double* input);

    // ---- Diagnostics (diagnostics.cpp) ------------------------------------
    // Shows the text in a message box when m_bTrace is on.
    void Trace(const std::string& text) const;
    // Evaporation-model log entry ("%s \r"); true when written.
    bool WriteTraceLog(const std::string& text) const;

    // ---- Catalogue tables (catalogue.cpp) ---------------------------------
    bool LoadInfoColl();
    bool LoadSupportStructures();
    bool LoadOsmosiTables();
    bool LoadRackModels();
    DimensioniOsmosiInversa GetOsmosiDimensions(const std::string& name) const;
    SistemaOsmosiInversa SelectOsmosiSystem(const std::string& code, double demand, int length) const;

    // ---- Price list (price_list.cpp) --------------------------------------
    bool LoadPriceList();
    double GetPrice(const std::string& code) const;
    double GetWeight(const std::string& code) const;

    // ---- Built-in steam distributor catalogue (engine/steam_humidifier) ---------
    // Fills the eight distributor tables with their catalogue values.
    void ResetDistributorTables();
    // Chooses a distributor model for one humidifier unit.  modelTable is
    // the first element of a [4][modelCount] table (16 standard or 6
    // reduced-length models); modelIndex (-1 on entry) and diameter are
    // updated.  Returns the distributors per unit, 0 when none fits (also
    // for a size row or model count outside the count table in use).
    short ChooseDistributor(short modelCount, const double* modelTable, short& modelIndex, double& diameter,
                            bool useShortCounts, short sizeRow, double unitCapacity, short attempt,
                            bool keepDiameter) const;
    // Absorption distance in mm (a multiple of 10) of a steam humidifier
    // variant's distributors of the given length (mm); -1 when the job's
    // inputs give no finite distance (air flow or sizes of 0 or less)
    // (steam_humidifier_absorption.cpp).
    double GetAbsorptionDistance(const QVENModels& build, double distributorLength) const;

    // ---- Steam humidifier selection (engine/steam_humidifier) ----
    // Raises a humidifier size index where the family, water and supply
    // voltage need a larger unit.
    void AdjustSizeIndex(short& sizeIndex) const;
    // Humidity ratio of the outlet air minus that of the inlet air (kg/kg)
    // at 101325 Pa, whatever m_dPressure holds: HumidityRatioGain
    // (humid_air.h) of the job's air states (engine.cpp).
    double GetHumidityRatioGain() const;

    // ---- Jobs --------------------------------------------------------------
    // Atomiser job: writes the whole result sheet (engine/adiabatic).
    void CalcJobHum(JobHumRis& results);
    void CalcRivalume();
    void CalcVibralune();
    void CalcIsotherm();

    // ---- Evaporation model and drop separator (engine/adiabatic) ----
    // Evaporation efficiency (0..1) of the sprayed water between the inlet
    // state (tIn degC, rhIn %) and the wanted outlet state (tOut, rhOut), at
    // air pressure p (bar), air flow (m3/h), duct width/height (mm) and
    // section length (m).  Droplet class from the flags: ultrasonic 12 um
    // (wins), rack 30 um, neither 18 um; middleFlag has no effect.  Writes
    // the humidification load (kg/h) to `load`; `airMass` is neither read
    // nor written.  When the model gives no usable efficiency (air state
    // refused, no humidity gain, no cross-section, length or flow, water
    // correction run away): m_nError = 31 and -1.
    double GetEvaporationEfficiency(double tIn, double rhIn, double p, double airFlow, double tOut, double rhOut,
                                    double& load, double& airMass, double width, double height, bool rackFlag,
                                    bool middleFlag, bool ultrasonicFlag, double length);
    // The droplet model itself: efficiency in (0, 1] or -31.
    // dropletClass 0 = 30 um, 1 = 18 um, 2 = 12 um, any other value = 18 um.
    double SimulateEvaporation(double tIn, double rhIn, double p, double airFlow, double tOut, double rhOut,
                               double& load, double width, double height, int dropletClass, double length) const;
    // Sizes the drop separator of a duct section (width/height mm, air flow
    // m3/h, the section's outlet relative humidity %, type -1..3) into its
    // block of the result array.  Position 2 shifts the block by 85 slots;
    // the pressure drop goes to slot 142 (position 1), 227 (position 2) or
    // 219 (any other).
    void SizeDropSeparator(SlotArray<400>& results, double width, double height, double airFlow, double outletRH,
                           int type, int position) const;

    // ---- Atomiser job (engine/adiabatic) ----
    // Labour cost of one rack from the component slots of a written sheet;
    // -2 when a labour rate is not in the price list.
    double GetRackLabourCost(const JobHumRis& results) const;
    // List price of one rack's components; -2 when one of them is not in the
    // price list.
    double GetRackMaterialPrice(const JobHumRis& results) const;
    // Weight of one rack's components, kg.
    double GetRackWeight(const JobHumRis& results) const;

    // ---- Rack job (engine/adiabatic) ----
    // Chooses the two rack models of one section (0 or 1) of duct width and
    // height (mm, per rack) for the water of one rack (kg/h), against the
    // pump station of maximum flow stationMaxFlow and index station (-1 =
    // none; raised by one when no model suits, from none to the smallest
    // station of m_nFrequency).  Fills the section's entries of choice.  0,
    // or error 4 (also stored in m_nError).
    int SelectRackModels(int section, double width, double height, double water, double stationMaxFlow, int& station,
                         RackChoice& choice);
    // Pump-station table: row 0 nominal capacity, 1 electric power (kW),
    // 2 size number, 3 maximum flow; columns 0..5 the stations at 50 Hz,
    // 6..11 at 60 Hz.  0 for a row or column outside the table.
    static double GetPumpStationData(int row, int column);

    // ---- Ultrasonic selection (engine/adiabatic) ----
    // Appends to the candidate one row for every entry of the four search
    // arrays whose size index is a size of the table and whose units are
    // above 0: codes, dimensions, supply, support structure, edition items,
    // board and the unit and structure prices.
    void BuildVibraluneRows(const vibralune::SizeTable& sizes, const vibralune::SearchArray& sizeIndex,
                            const vibralune::SearchArray& perRow, const vibralune::SearchArray& rows,
                            const vibralune::SearchArray& units, resultVibralune& candidate) const;
    // First support-structure panel whose code equals the code (case
    // ignored); its dimensions (mm) and weight (kg) when found.
    bool FindSupportStructure(const std::string& code, int& length, int& height, int& width, double& weight) const;
    // Whether the candidate's rows fit the chamber with the job's spacings.
    bool FitsVibraluneRows(const resultVibralune& candidate) const;
    // Whether the operating state allows a drop separator behind the units.
    bool CheckVibraluneLimits() const;

    // ---- Fields, in declared order -----------------------------------------
    unsigned char m_bTrace = 0;
    double m_dWidth = 0;
    double m_dHeight = 0;
    double m_dAirFlow = 0;
    double m_dLength = 0;    // m
    double m_dPressure = 0;  // bar
    double m_dInletTemp = 0;
    double m_dInletRH = 0;
    double m_dOutletTemp = 0;
    double m_dOutletRH = 0;
    int m_nMarket = 0;
    double m_dLoad = 0;
    double m_dLoad2 = 0;
    double m_dWidth2 = 0;
    double m_dHeight2 = 0;
    double m_dAirFlow2 = 0;
    double m_dLength2 = 0;
    double m_dInletTemp2 = 0;
    double m_dInletRH2 = 0;
    double m_dOutletTemp2 = 0;
    double m_dOutletRH2 = 0;
    short m_nRackEliminator2 = 0;
    short m_nRackEliminator = 0;
    short m_nRackValveType2 = 0;
    short m_nRackValveType = 0;
    short m_nRackType = 0;
    short m_nFrequency = 0;
    double m_dComputedLoad = 0;
    double m_dOverlap = 0;
    short m_nNozzleType = 0;
    short m_nCircuits = 0;
    short m_nFrameType = 0;
    short m_nFrameTypeInput = 0;
    short m_nPumpType = 0;
    short m_nConnectionSide = 0;
    short m_nReverseOsmosis = 0;
    short m_nOnlyDistributor = 0;
    short m_nReducedLength = 0;
    short m_nModuleSpacing = 0;
    short m_nSideMargin = 0;
    short m_nRowSpacing = 0;
    int m_nManifoldLayout = 0;
    int m_nEdition = 0;
    double m_dDeltaX = 0;
    short m_nError = 0;
    short m_nEliminatorType = 0;
    short m_nPowerSource = 0;
    short m_nVoltage = 0;
    short m_nSteamControl = 0;
    short m_nPrecision = 0;
    short m_nWaterType = 0;
    short m_nAccessories[8] = {};
    short m_nSteamTubeLength = 0;
    short m_nSupportStructure = 0;
    short m_nSeparatorMaterial = 0;
    double m_dDiscount = 0;  // %, pricing setting
    std::vector<QVENModels> m_arSteamResults;
    std::vector<infoColl> m_arInfoColl;
    std::vector<resultVibralune> m_arVibraluneResult;
    std::vector<resultVibralune> m_arVibraluneCandidates;
    std::vector<VibraluneSupportStructure> m_arSupportStructures;
    std::vector<RIVALUMERis> m_arRivalumeResults;
    PriceMap m_mapPrice;
    PriceMap m_mapWeight;
    std::vector<RivalumeRackModel> m_arRackModels;
    std::map<std::string, SistemaOsmosiInversa> m_mapOsmosiSystems;
    std::map<std::string, DimensioniOsmosiInversa> m_mapOsmosiDimensions;
    double m_dDistributorData[4][16] = {};
    double m_dDistributorData2[4][16] = {};
    short m_nDistributorCount[14][16] = {};
    short m_nDistributorCount2[22][16] = {};
    double m_dShortDistributorData[4][6] = {};
    double m_dShortDistributorData2[4][6] = {};
    short m_nShortDistributorCount[14][6] = {};
    short m_nShortDistributorCount2[17][6] = {};
};

// The atomiser job's converter is a free function in the original design.
int InitVarJobHum(CSelectionEngine& engine, const double* input);

// Job log entry ("%s \r\n"); true when written.
bool WriteJobLog(std::string text);
