// The rack dialog: inputs of the rack job for the "DEC + HUM" and "IEC"
// sections, accessories and the reverse-osmosis option; the two stored
// solutions ("Cheaper", "Efficient") side by side in a result grid.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "quorvel.h"
#include "workbench/app/dialogs/dlg_common_controls.h"

class QComboBox;

namespace brumora {

class CGridWnd;

using RivalumeRecord = std::array<double, QUORVEL_RIVALUME_INPUT_SIZE>;

// The engine functions the dialog calls (the library's by default).
using RivalumeEngine = DialogEngine<&ClRivalume, &GetRisRivalume>;

// Control ids of dialog 133: section 1 ("DEC + HUM") has the chamber
// dialogs' shared ids, section 2 ("IEC") ids of its own; the accessories'
// quantities, IDC_PRESSURE_METER to IDC_GASKET_KIT, follow each other in the
// record's order.
namespace rivalume_ids {
using namespace chamber_ids;
enum : int {
    IDC_AIR_VOLUME = 1004,
    IDC_IEC_IN_TEMPERATURE = 1008,
    IDC_LOAD = 1009,
    IDC_IEC_LOAD = 1010,
    IDC_IEC_IN_RELHUMIDITY = 1014,
    IDC_IEC_OUT_TEMPERATURE = 1015,
    IDC_IEC_OUT_RELHUMIDITY = 1017,
    IDC_PRESSURE = 1018,
    IDC_RACK_TYPE = 1019,
    IDC_IEC_AIR_VOLUME = 1020,
    IDC_IEC_WIDTH = 1021,
    IDC_IEC_HEIGHT = 1023,
    IDC_IEC_LENGTH = 1024,
    IDC_VALVE_TYPE = 1025,
    IDC_IEC_VALVE_TYPE = 1026,
    IDC_DROP_ELIMINATOR = 1027,
    IDC_IEC_DROP_ELIMINATOR = 1028,
    IDC_FREQUENCY = 1029,
    IDC_PRESSURE_METER = 1030,
    IDC_FLEX_TUBE_5M = 1031,
    IDC_FLEX_TUBE_10M = 1032,
    IDC_NIPPLE = 1033,
    IDC_INOX_TUBE_1M = 1034,
    IDC_INOX_TUBE_2M = 1035,
    IDC_INOX_TUBE_10M = 1036,
    IDC_GASKET_KIT = 1037,
    IDC_REVERSE_OSMOSIS = 1038,
};
}  // namespace rivalume_ids

// Caption of result grid row 1..400 (empty for the rows without one).
QString RivalumeRowCaption(int row);

class CDlgRivalume : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 133;
    static constexpr int kResultRows = QUORVEL_RIVALUME_RESULT_SIZE;
    static constexpr int kResultCols = 3;

    explicit CDlgRivalume(QWidget* parent = nullptr);
    ~CDlgRivalume() override;

    // Initialises the dialog, runs it modally and returns its result.
    int DoModal();
    bool OnInitDialog();
    // Controls into the members (save) or members into the controls.
    bool UpdateData(bool save = true);

    // The OK button: computes and shows the solutions; the dialog stays open.
    void OnBnClickedOk();
    // The valve types that the computation always uses.
    void SelectValveTypes();
    // The rack job's record from the members and the controls.
    RivalumeRecord BuildInput() const;
    // Shows what the job answered: its error, or each solution's column.
    void ShowComputation(int n);

    void SetEngine(const RivalumeEngine& engine) { m_engine = engine; }
    CGridWnd* ResultGrid() const { return m_wndResultGrid; }

    CGridWnd* m_wndResultGrid = nullptr;
    QComboBox* m_cbRackType = nullptr;
    QComboBox* m_cbIecValveType = nullptr;
    QComboBox* m_cbIecDropEliminator = nullptr;
    QComboBox* m_cbDropEliminator = nullptr;
    QComboBox* m_cbFrequency = nullptr;
    QComboBox* m_cbValveType = nullptr;
    double m_dInTemperature = 35.0;
    double m_dInRelHumidity = 20.0;
    double m_dOutTemperature = 27.1;
    double m_dOutRelHumidity = 45.0;
    double m_dIecInTemperature = 25.0;
    double m_dIecInRelHumidity = 30.0;
    double m_dIecOutTemperature = 14.8;
    double m_dIecOutRelHumidity = 85.0;
    double m_dAirVolume = 30000;
    double m_dIecAirVolume = 10000;
    double m_dWidth = 3600;
    double m_dHeight = 3800;
    double m_dLength = 1000;
    double m_dIecWidth = 2990;
    double m_dIecHeight = 4100;
    double m_dIecLength = 700;
    double m_dPressure = 1.013;
    double m_dLoad = 0;
    double m_dIecLoad = 0;
    int16_t m_nPressureMeter = 0;
    int16_t m_nFlexTube5m = 0;
    int16_t m_nFlexTube10m = 0;
    int16_t m_nNipple = 0;
    int16_t m_nInoxTube1m = 0;
    int16_t m_nInoxTube2m = 0;
    int16_t m_nInoxTube10m = 0;
    int16_t m_nGasketKit = 0;

private:
    void CreateControls();
    bool DoDataExchange(bool save);

    RivalumeEngine m_engine;
};

}  // namespace brumora
