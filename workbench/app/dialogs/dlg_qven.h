// The steam distributor selection dialog (dialog 130): the inputs of one
// distributor calculation, the record compute (ClQVEN, GetRisQVEN) and the
// JSON test path (COMPUTE_QVEN), both shown in a 107-column result grid.
#pragma once

#include <QDialog>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "quorvel.h"
#include "workbench/app/dialogs/dlg_common_controls.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumora {

class CGridWnd;

using QVENInput = std::array<double, QUORVEL_QVEN_INPUT_SIZE>;

// Control ids of dialog 130.  The chamber's B edit (IDC_WIDTH) holds the
// distributor's depth.
namespace qven_ids {
using namespace chamber_ids;
enum : int {
    IDC_AIR_VOLUME = 1004,
    IDC_STEAM_PRESSURE = 1008,
    IDC_ARRANGEMENT = 1009,
    IDC_VALVE_POSITION = 1010,
    IDC_SIPHON = 1011,
    IDC_INSULATION = 1012,
    IDC_ASSEMBLY = 1013,
    IDC_INLET_KIT_SHAPE = 1014,
    IDC_INLET_KIT_TYPE = 1015,
    IDC_STEAM_HOSE_LENGTH = 1016,
    IDC_BENDS_NUMBER = 1017,
    IDC_MARKET = 1019,
    IDC_INLET_KIT1 = 1020,
    IDC_INLET_KIT2 = 1021,
    IDC_OPTIMIZE = 1023,
    IDC_STEAM_HOSE_LENGTH_80 = 1024,
    IDC_NO_INLET_KIT1 = 1025,
    IDC_ACCESSORIES_MATERIAL = 1026,
    IDC_NO_INLET_KIT2 = 1027,
    IDC_DRAIN_KIT = 1028,
    IDC_STEAM_LOAD = 1029,
    IDC_Y_FILTER = 1030,
    IDC_DUCT_COVER = 1032,
    IDC_STEAM_TRAP = 1033,
    IDC_DRAIN_TEMPERING_KIT = 1034,
    IDC_HUMIDIFIER_PRODUCER = 1035,
    IDC_TEST_WEB = 1040,
    IDC_HUMIDIFIER_DISTANCE = 1041,
    IDC_SEISMIC_KIT = 1042,
    IDC_AIR_PROVING_SWITCH = 1043,
    IDC_INLET_KIT_CONNECTION = 1044,
};
}  // namespace qven_ids

// The library functions the dialog calls.  The dialog uses the library's
// own functions; tests may put others in their place.
struct QvenLibrary {
    int (*clQven)(const double* input) = &::ClQVEN;
    int (*getRisQven)(VARIANT* row) = &::GetRisQVEN;
    int (*computeQven)(const char* request, char* response, int capacity) = &::COMPUTE_QVEN;
    int (*initDll)(const char* text) = &::InitDLL;
};
QvenLibrary& QvenLibraryCalls();

// Size of the response buffer of the JSON test path, and the largest size it
// grows to when the library reports that the response does not fit.
constexpr int kQvenResponseBytes = 2097152;
constexpr int kQvenMaxResponseBytes = 32 * kQvenResponseBytes;

// Number of result columns (slots 0 to 106 of a QVENRisRow).
constexpr int kQvenResultColumns = 107;

// Caption of result column c (1 to 107).
QString QvenResultCaption(int col);

// The dialog in pixels (591 x 440 dialog units).
QSize QvenDialogSize();

class CDlgQVEN : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 130 };
    using QDialog::rect;  // beside the private rect() of the dialog units

    explicit CDlgQVEN(QWidget* parent = nullptr);
    ~CDlgQVEN() override;

    // A control of the dialog by its id (edit box, combo box, check box,
    // button or the grid), nullptr for an unknown id.
    QWidget* Control(int id) const;
    QComboBox* Combo(int id) const;
    QLineEdit* Edit(int id) const;
    QCheckBox* Check(int id) const;
    CGridWnd* ResultGrid() const { return m_wndGrid; }

    // Data exchange: into the controls (false) or from them into the members
    // (true); a field that fails the number check shows the framework's
    // message, takes the focus and ends the exchange (result false).
    bool UpdateData(bool saveAndValidate = true);

    // The record that the compute sends, from the members and the current
    // selections.
    QVENInput BuildInput() const;
    // The JSON request of the test path, from the same values.
    std::string BuildJsonRequest() const;

    // Handlers (message map), by the control that sends them.
    void OnOK();                    // IDOK: compute
    void OnTestWeb();               // IDC_TEST_WEB
    void OnNoKit1();                // IDC_NO_INLET_KIT1
    void OnNoKit2();                // IDC_NO_INLET_KIT2
    void OnSelchangeArrangement();  // IDC_ARRANGEMENT
    void OnSelchangeMarket();       // IDC_MARKET
    void OnSelchangeInletKit();     // IDC_INLET_KIT_SHAPE, IDC_INLET_KIT_TYPE

    // Members of the edit boxes (UpdateData binds each to its control).
    double m_dInTemperature = 22.0;
    double m_dInRelHumidity = 20.0;
    double m_dOutTemperature = 23.35;
    double m_dOutRelHumidity = 75.0;
    double m_dAirVolume = 5000.0;
    int m_nDepth = 700;
    int m_nHeight = 800;
    int m_nLength = 1000;
    double m_dPressure = 0;
    int m_nSteamHoseLength = 4;
    int m_nBendsNumber = 0;
    int m_nSteamHoseLength80 = 4;
    double m_dSteamLoad = 0;
    double m_dHumidifierDistance = 0;

protected:
    void OnInitDialog();

private:
    using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;
    // The values of one request item, as the compute puts them into the record.
    struct RequestValues {
        double depth, height, length, pressure, airvolume;
        int tubesorientation, valveposition, siphon, insulation, assemblytype, inletkitshape, inletkittype;
        int inletkittype1, inletkittype2, steamhoselength, bendsnumber, market;
        double intemperature, inrelhumidity, outtemperature, outrelhumidity;
        bool optimize;
        double steamhoselength80;
        int accessoriesmaterial, drainkit;
        double steamload;
        int yfilter;
        bool ductcover;
        double humidifierdistance;
        int seismickit, steamtrap;
        bool draintemperingkit;
        int humidifierproducer, airprovingswitch, inletkittype3;
    };

    // The controls, group by group (CreateControls calls the others).
    void CreateControls();
    void CreateAirControls();
    void CreateDistributorControls();
    void CreateKitControls();
    void ConnectMessageMap(QPushButton* ok, QPushButton* cancel, QPushButton* web);
    // One control each, placed in dialog units, like the statements of a
    // dialog template; the id enters the control into m_controls.
    static QRect rect(int x, int y, int w, int h);
    QLabel* label(const QString& text, int x, int y, int w);
    QLineEdit* edit(int id, int x, int y, int w);
    QComboBox* combo(int id, int x, int y, int w, const std::vector<QString>& entries, bool sorted);
    QCheckBox* check(int id, const QString& text, int x, int y, int w);
    QPushButton* button(int id, const QString& text, int x, int y, int w);
    void ArrangementRule();
    void InletKitRule();
    RequestValues CollectValues() const;
    // Writes item number n of "inputdata".
    void WriteRequestItem(JsonWriter& writer, int n, const RequestValues& v) const;
    void ShowRecordSolutions(int n);

    std::map<int, QWidget*> m_controls;  // by control id
    // The grid and the combo boxes (CreateControls gives each its id).
    CGridWnd* m_wndGrid = nullptr;
    QComboBox* m_cbArrangement = nullptr;
    QComboBox* m_cbValve = nullptr;
    QComboBox* m_cbSiphon = nullptr;
    QComboBox* m_cbInsulation = nullptr;
    QComboBox* m_cbAssembly = nullptr;
    QComboBox* m_cbInletKitShape = nullptr;
    QComboBox* m_cbInletKitType = nullptr;
    QComboBox* m_cbInletKit1 = nullptr;
    QComboBox* m_cbInletKit2 = nullptr;
    QComboBox* m_cbMarket = nullptr;
    QComboBox* m_cbMaterial = nullptr;
    QComboBox* m_cbDrainKit = nullptr;
    QComboBox* m_cbYFilter = nullptr;
    QComboBox* m_cbSeismicKit = nullptr;
    QComboBox* m_cbSteamTrap = nullptr;
    QComboBox* m_cbProducer = nullptr;
    QComboBox* m_cbAirProving = nullptr;
    QComboBox* m_cbConnection = nullptr;
};

}  // namespace brumora
