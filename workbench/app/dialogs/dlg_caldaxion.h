// The steam humidifier dialog: inputs of the steam humidifier job and its
// solutions, one grid row per solution.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "quorvel.h"
#include "workbench/app/dialogs/dlg_common_controls.h"

class QComboBox;

namespace brumora {

class CGridWnd;

using IsothermRecord = std::array<double, QUORVEL_ISOTHERM_INPUT_SIZE>;

// The engine functions the dialog calls (the library's by default).
using IsothermEngine = DialogEngine<&ClIsotherm, &GetRisIsotherm>;

// Control ids of dialog 132.
namespace caldaxion_ids {
using namespace chamber_ids;
enum : int {
    IDC_AIR_VOLUME = 1004,
    IDC_LOAD = 1008,
    IDC_POWER_SOURCE = 1009,
    IDC_VOLTAGE = 1010,
    IDC_STEAM_CONTROL = 1011,
    IDC_PRECISION = 1012,
    IDC_WATER_TYPE = 1013,
    IDC_STEAM_TUBE_LENGTH = 1016,
    IDC_REVERSE_OSMOSIS = 1023,
    IDC_ONLY_DISTRIBUTOR = 1038,
    IDC_REDUCED_LENGTH = 1039,
};
}  // namespace caldaxion_ids

// Caption of result grid column 1..96.
QString CaldaxionColumnCaption(int col);

// Of the chamber inputs, the pressure is bound to no control (the job then
// uses 1.013 bar) and the length's control is hidden.
class CCaldaxionDlg : public QDialog, public ChamberInputs {
    Q_OBJECT
public:
    static constexpr int kDialogId = 132;
    static constexpr int kResultCols = 96;

    explicit CCaldaxionDlg(QWidget* parent = nullptr);
    ~CCaldaxionDlg() override;

    int DoModal();
    bool OnInitDialog();
    bool UpdateData(bool save = true);

    // The OK button: computes and shows the solutions; the dialog stays open.
    void OnBnClickedOk();
    // The steam humidifier job's record from the members and the controls.
    IsothermRecord BuildInput() const;
    // Electric units of average precision on mains water are always
    // controlled by BMS at least: corrects the record and shows "BMS".
    void ApplyControlFixUp(IsothermRecord& input);
    // Shows what the job answered: its error, or each solution it fetches.
    void ShowComputation(int n);

    void SetEngine(const IsothermEngine& engine) { m_engine = engine; }
    CGridWnd* ResultGrid() const { return m_wndResultGrid; }

    QComboBox* m_cbPowerSource = nullptr;
    QComboBox* m_cbSteamControl = nullptr;
    QComboBox* m_cbVoltage = nullptr;
    QComboBox* m_cbWaterType = nullptr;
    QComboBox* m_cbPrecision = nullptr;
    int32_t m_nSteamTubeLength = 4;
    CGridWnd* m_wndResultGrid = nullptr;

private:
    void CreateControls();
    bool DoDataExchange(bool save);

    IsothermEngine m_engine;
};

}  // namespace brumora
