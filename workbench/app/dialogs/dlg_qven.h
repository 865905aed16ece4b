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

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brumora {

class CGridWnd;

using QVENInput = std::array<double, QUORVEL_QVEN_INPUT_SIZE>;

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

    // Handlers (message map).
    void OnOK();                    // IDOK: compute
    void OnTestWeb();               // 1040
    void OnNoKit1();                // 1025
    void OnNoKit2();                // 1027
    void OnSelchangeArrangement();  // 1009
    void OnSelchangeMarket();       // 1019
    void OnSelchangeInletKit();     // 1014, 1015

    // Members of the edit boxes.
    double m_dInTemperature = 22.0;    // 1000
    double m_dInRelHumidity = 20.0;    // 1001
    double m_dOutTemperature = 23.35;  // 1002
    double m_dOutRelHumidity = 75.0;   // 1003
    double m_dAirVolume = 5000.0;      // 1004
    int m_nDepth = 700;                // 1005
    int m_nHeight = 800;               // 1006
    int m_nLength = 1000;              // 1007
    double m_dPressure = 0;            // 1008
    int m_nSteamHoseLength = 4;        // 1016
    int m_nBendsNumber = 0;            // 1017
    int m_nSteamHoseLength80 = 4;      // 1024
    double m_dSteamLoad = 0;           // 1029
    double m_dHumidifierDistance = 0;  // 1041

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

    std::map<int, QWidget*> m_controls;      // by control id
    CGridWnd* m_wndGrid = nullptr;           // control 1022
    QComboBox* m_cbArrangement = nullptr;    // 1009
    QComboBox* m_cbValve = nullptr;          // 1010
    QComboBox* m_cbSiphon = nullptr;         // 1011
    QComboBox* m_cbInsulation = nullptr;     // 1012
    QComboBox* m_cbAssembly = nullptr;       // 1013
    QComboBox* m_cbInletKitShape = nullptr;  // 1014
    QComboBox* m_cbInletKitType = nullptr;   // 1015
    QComboBox* m_cbInletKit1 = nullptr;      // 1020
    QComboBox* m_cbInletKit2 = nullptr;      // 1021
    QComboBox* m_cbMarket = nullptr;         // 1019
    QComboBox* m_cbMaterial = nullptr;       // 1026
    QComboBox* m_cbDrainKit = nullptr;       // 1028
    QComboBox* m_cbYFilter = nullptr;        // 1030
    QComboBox* m_cbSeismicKit = nullptr;     // 1042
    QComboBox* m_cbSteamTrap = nullptr;      // 1033
    QComboBox* m_cbProducer = nullptr;       // 1035
    QComboBox* m_cbAirProving = nullptr;     // 1043
    QComboBox* m_cbConnection = nullptr;     // 1044
};

}  // namespace brumora
