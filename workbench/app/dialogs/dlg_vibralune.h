// The ultrasonic dialog: inputs of the ultrasonic humidifier job and the
// rows of its chosen result, one grid row per result row.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

#include "quorvel.h"

class QComboBox;

namespace brumora {

class CGridWnd;

using VibraluneRecord = std::array<double, QUORVEL_VIBRALUNE_INPUT_SIZE>;

// The engine functions the dialog calls (the library's by default).
struct VibraluneEngine {
    int (*compute)(const double* input) = &ClVibralune;
    int (*fetch)(VARIANT* row) = &GetRisVibralune;
};

// Article code of the master/slave control board, shown in the caption of
// its column.
inline constexpr const char* kMasterSlaveBoardCode = "UVCTRLB001";

// Caption of result grid column 1..121.
QString VibraluneColumnCaption(int col);

class CVibraluneDlg : public QDialog {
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
    double m_dInTemperature = 22.0;
    double m_dInRelHumidity = 20.0;
    double m_dOutTemperature = 23.35;
    double m_dOutRelHumidity = 75.0;
    double m_dLoad = 0;
    double m_dAirVolume = 5000;
    double m_dPressure = 0;
    int32_t m_nWidth = 700;
    int32_t m_nHeight = 800;
    int32_t m_nLength = 1000;

private:
    void CreateControls();
    bool DoDataExchange(bool save);

    VibraluneEngine m_engine;
};

}  // namespace brumora
