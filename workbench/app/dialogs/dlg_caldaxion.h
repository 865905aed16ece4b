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
