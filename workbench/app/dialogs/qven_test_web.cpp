// "Test WEB" of the distributor dialog: the same inputs sent through the
// library's JSON function, the response shown through the result template.
#include <QString>

#include <rapidjson/document.h>

#include <cstring>
#include <vector>

#include "workbench/app/dialogs/dlg_qven.h"
#include "workbench/app/dialogs/qven_json.h"
#include "workbench/app/display_rule.h"
#include "workbench/app/grid_wnd.h"
#include "workbench/app/message_box.h"

namespace brumora {

// Writes one element of the "inputdata" array: an object with the single member "input<n>" (for n
// = 1, "input1") whose object holds the dialog's values by name, measures as JSON doubles and
// choices as integers. The key is built as wide text and passed through WideToUtf8, then written
// with its explicit length.
void CDlgQVEN::WriteRequestItem(JsonWriter& w, int n, const RequestValues& v) const {
    w.StartObject();
    const std::u16string name = QString::asprintf("input%d", n).toStdU16String();
    const std::string key = WideToUtf8(name.c_str());
    w.Key(key.c_str(), rapidjson::SizeType(key.size()));
    w.StartObject();
    auto number = [&](const char* k, double d) {
        w.Key(k);
        w.Double(d);
    };
    auto integer = [&](const char* k, int i) {
        w.Key(k);
        w.Int(i);
    };
    number("depth", v.depth);
    number("height", v.height);
    number("length", v.length);
    number("pressure", v.pressure);
    number("airvolume", v.airvolume);
    integer("tubesorientation", v.tubesorientation);
    integer("valveposition", v.valveposition);
    integer("siphon", v.siphon);
    integer("insulation", v.insulation);
    integer("assemblytype", v.assemblytype);
    integer("inletkitshape", v.inletkitshape);
    integer("inletkittype", v.inletkittype);
    integer("inletkittype1", v.inletkittype1);
    integer("inletkittype2", v.inletkittype2);
    integer("steamhoselength", v.steamhoselength);
    integer("bendsnumber", v.bendsnumber);
    integer("market", v.market);
    number("intemperature", v.intemperature);
    number("inrelhumidity", v.inrelhumidity);
    number("outtemperature", v.outtemperature);
    number("outrelhumidity", v.outrelhumidity);
    // Flags go out as the integers 1 and 0, never as JSON true or false.
    integer("optimize", v.optimize ? 1 : 0);
    number("steamhoselength80", v.steamhoselength80);
    integer("accessoriesmaterial", v.accessoriesmaterial);
    integer("drainkit", v.drainkit);
    number("steamload", v.steamload);
    integer("yfilter", v.yfilter);
    // "log" is sent as 0 whatever the dialog holds.
    integer("log", 0);
    integer("ductcover", v.ductcover ? 1 : 0);
    number("humidifierdistance", v.humidifierdistance);
    integer("seismickit", v.seismickit);
    integer("steamtrap", v.steamtrap);
    integer("draintemperingkit", v.draintemperingkit ? 1 : 0);
    integer("humidifierproducer", v.humidifierproducer);
    integer("airprovingswitch", v.airprovingswitch);
    integer("inletkittype3", v.inletkittype3);
    w.EndObject();
    w.EndObject();
}

// Builds {"inputdata":[{"input1":{...}}]}: a single item, numbered 1, from the values
// CollectValues gives at the time of the call. The returned string takes the buffer's size, not a
// search for a terminating zero.
std::string CDlgQVEN::BuildJsonRequest() const {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("inputdata");
    writer.StartArray();
    WriteRequestItem(writer, 1, CollectValues());
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Sends the dialog's inputs to the library's JSON function and fills the grid with one row per
// solution of the response. An error code is reported and leaves the grid as it was.
void CDlgQVEN::OnTestWeb() {
    (void)UpdateData(true);
    (void)QvenLibraryCalls().initDll("Brumora");
    const std::string request = BuildJsonRequest();

    // The whole response or none: when it does not fit, the library says so
    // and the buffer grows, up to a limit.
    int capacity = kQvenResponseBytes;
    std::vector<char> response;
    int rc;
    // Starting at kQvenResponseBytes, the capacity doubles (two times, four times, ...) while the
    // library answers QVEN_ERR_BUFFER_TOO_SMALL. The loop ends on any other code, or once the
    // capacity has reached kQvenMaxResponseBytes, in which case rc keeps the buffer code.
    for (;;) {
        response.assign(std::size_t(capacity), '\0');
        rc = QvenLibraryCalls().computeQven(request.c_str(), response.data(), capacity);
        if (rc != QVEN_ERR_BUFFER_TOO_SMALL || capacity >= kQvenMaxResponseBytes) break;
        capacity *= 2;
    }
    // A negative code is shown by its number; the grid keeps what it showed.
    if (rc < 0) {
        ShowMessage(QString::asprintf("Errore N. %d", rc));
        return;
    }

    // The template is read afresh on every click.
    bool found = false;
    const QvenTemplateMap map = ParseTemplate(ReadTemplateText(), &found);
    // Without "results" holding "solution" in the template, nothing is shown and the grid keeps
    // its rows.
    if (!found) return;

    // The response is read up to its first zero byte, or to the end of the vector when the library
    // filled it without one, so parsing never runs past the buffer.
    const std::size_t length = strnlen(response.data(), response.size());
    rapidjson::Document doc;
    // The iterative parser does not recurse, so a deeply nested response cannot use up the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(response.data(), length);
    if (doc.HasParseError() || !doc.IsObject()) return;
    const auto results = doc.FindMember("results");
    if (results == doc.MemberEnd() || !results->value.IsArray()) return;

    // Empty slots are not written, so their cells stay as SetRowCount left them.
    const DisplayOptions display{.shortAsInteger = true, .showEmpty = false};
    // Drawing is held while the rows are written; the earlier lock state is restored at the end,
    // so a caller's own lock is kept.
    const bool wasLocked = m_wndGrid->LockUpdate(true);
    // The old rows go before the first solution is written; a response with no solution leaves the
    // grid with no rows.
    m_wndGrid->SetRowCount(0);
    int r = 0;
    // Zeroed VARIANTs are VT_EMPTY, so every slot that a solution does not fill stays empty.
    VARIANT values[kQvenSlotCount];
    std::memset(values, 0, sizeof values);
    // Walks results, then each object in it, each array member of that object, each object in that
    // array, and each member of that object as one solution; elements of another kind are skipped.
    // {"results":[{"a":[{"s1":{...},"s2":{...}}]}]} gives two rows.
    for (const auto& group : results->value.GetArray()) {
        if (!group.IsObject()) continue;
        for (const auto& member : group.GetObject()) {
            if (!member.value.IsArray()) continue;
            for (const auto& element : member.value.GetArray()) {
                if (!element.IsObject()) continue;
                for (const auto& solution : element.GetObject()) {
                    FillSlotsFromJson(solution.value, std::string(), map, values);
                    m_wndGrid->SetRowCount(r + 1);
                    // Column c shows slot c - 1; only the first kQvenResultColumns slots are
                    // shown.
                    for (int c = 1; c <= kQvenResultColumns; ++c)
                        ShowResultValue(*m_wndGrid, r + 1, c, values[c - 1], display);
                    // Clearing frees the texts FillSlotsFromJson allocated; the memset returns
                    // every slot to VT_EMPTY so the next solution starts blank.
                    for (VARIANT& v : values) VariantClear(&v);
                    std::memset(values, 0, sizeof values);
                    ++r;
                }
            }
        }
    }
    // While locked, SetValueRange only marked a pending redraw; Redraw now sends one change for
    // all cells and repaints.
    m_wndGrid->LockUpdate(wasLocked);
    m_wndGrid->Redraw();
}

}  // namespace brumora
