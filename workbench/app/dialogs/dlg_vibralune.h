// The ultrasonic dialog: inputs of the ultrasonic humidifier job and the
// rows of its chosen result, one grid row per result row.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "quorvel.h"
#include "workbench/app/dialogs/dlg_common_controls.h"

class QComboBox;

namespace brumora {

class CGridWnd;

using VibraluneRecord = std::array<double, QUORVEL_VIBRALUNE_INPUT_SIZE>;

// The engine functions the dialog calls (the library's by default).
using VibraluneEngine = DialogEngine<&ClVibralune, &GetRisVibralune>;

// Article code of the master/slave control board, shown in the caption of
// its column.
inline constexpr const char* kMasterSlaveBoardCode = "UVCTRLB001";

// Control ids of dialog 134.
namespace vibralune_ids {
using namespace chamber_ids;
enum : int {
    IDC_PRESSURE = 1004,
    IDC_LOAD = 1008,
    IDC_SUPPORT_STRUCTURE = 1009,
    IDC_VOLTAGE = 1010,
    IDC_DROP_SEPARATOR = 1011,
    IDC_AIR_VOLUME = 1012,
    IDC_REVERSE_OSMOSIS = 1023,
};
}  // namespace vibralune_ids

// Caption of result grid column 1..121.
QString VibraluneColumnCaption(int col);

class CVibraluneDlg : public QDialog, public ChamberInputs {
    Q_OBJECT
public:
    static constexpr int kDialogId = 134;
    static constexpr int kResultCols = 121;

    explicit CVibraluneDlg(QWidget* parent = nullptr);
    ~CVibraluneDlg() override;

    int DoModal();
    bool OnInitDialog();
    bool UpdateData(bool save = true);

    // The OK button: computes and shows the rows; the dialog stays open.
    void OnBnClickedOk();
    // The ultrasonic job's record from the members and the controls.
    VibraluneRecord BuildInput() const;
    // Shows what the job answered: its error, or each row it fetches.
    void ShowComputation(int n);

    void SetEngine(const VibraluneEngine& engine) { m_engine = engine; }
    CGridWnd* ResultGrid() const { return m_wndResultGrid; }

    QComboBox* m_cbDropSeparator = nullptr;
    QComboBox* m_cbSupportStructure = nullptr;
    QComboBox* m_cbVoltage = nullptr;
    CGridWnd* m_wndResultGrid = nullptr;

private:
    void CreateControls();
    bool DoDataExchange(bool save);

    VibraluneEngine m_engine;
};

}  // namespace brumora
