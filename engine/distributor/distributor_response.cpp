// The JSON response of the distributor calculation: one group per item with
// its solutions, written with RapidJSON's writer in its default number form.
#include <cmath>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/fixed_text.h"
#include "engine/core/rounding.h"
#include "engine/distributor/distributor.h"
#include "platform/codepage.h"

namespace {

class SolutionWriter {
public:
    explicit SolutionWriter(QvenJsonWriter& w) : w_(w) {}

    bool ok() const { return ok_; }

    void Key(const char* key) { w_.Key(key); }

    // A number; a value that is not finite has no JSON form.
    void Number(const char* key, double value) {
        w_.Key(key);
        if (!std::isfinite(value)) {
            ok_ = false;
            value = 0;
        }
        w_.Double(value);
    }

    void Integer(const char* key, int value) {
        w_.Key(key);
        w_.Int(value);
    }

    // Catalogue texts are Windows-1252; the response is UTF-8.
    template <std::size_t N>
    void Text(const char* key, const char (&field)[N]) {
        w_.Key(key);
        const std::string text = platform::Cp1252ToUtf8(FixedText(field));
        w_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }

    template <std::size_t N>
    void CodeQty(const char* key, const char (&code)[N], short qty) {
        w_.Key(key);
        w_.StartObject();
        Text("code", code);
        Integer("qty", qty);
        w_.EndObject();
    }

    void StartObject(const char* key) {
        w_.Key(key);
        w_.StartObject();
    }
    void EndObject() { w_.EndObject(); }

private:
    QvenJsonWriter& w_;
    bool ok_ = true;
};

void WriteSolution(SolutionWriter& s, const QVENModels& m, bool withPrices) {
    s.StartObject("commoninfo");
    s.Text("code", m.code);
    s.Number("depth", m.depth);
    s.Number("height", m.height);
    s.Number("qtymodel", m.qtymodel);
    s.Integer("warning", m.warning);
    s.Number("weighttotal", RoundTo(m.weighttotal, 2));
    s.Integer("resulttype", m.resulttype);
    s.EndObject();

    s.StartObject("performance");
    s.Number("steamflow", m.steamflow);
    s.Number("tubenumbers", m.tubenumbers);
    s.Number("absorptionlength", m.absorptionlength);
    s.Number("condensate", m.condensate);
    s.Number("heatgain", m.heatgain);
    s.Number("counterpressure", m.counterpressure);
    s.Number("staticpressure", m.staticpressure);
    s.Number("waterload", RoundTo(m.waterload, 2));
    s.Number("airspeed", RoundTo(m.airspeed, 2));
    s.Number("airmassflow", RoundTo(m.airmassflow, 0));
    s.Number("siphonHeight", RoundTo(m.siphonHeight, 0));
    s.Number("inletbackpressure", RoundTo(m.inletbackpressure, 2));
    s.Number("bodybackpressure", RoundTo(m.bodybackpressure, 2));
    s.EndObject();

    s.StartObject("accessories");
    s.StartObject("inletkit");
    s.Text("code", m.inletkitCode);
    s.Number("diameter", m.inletkitDiameter);
    s.Number("maxsteamflow", m.inletkitMaxsteamflow);
    s.Number("qty", m.inletkitQty);
    s.EndObject();
    s.StartObject("inletkit1");
    s.Text("code", m.inletkit1Code);
    s.Number("diameter", m.inletkit1Diameter);
    s.Number("maxsteamflow", m.inletkit1Maxsteamflow);
    s.EndObject();
    s.StartObject("inletkit2");
    s.Text("code", m.inletkit2Code);
    s.Number("diameter", m.inletkit2Diameter);
    s.Number("maxsteamflow", m.inletkit2Maxsteamflow);
    s.EndObject();
    s.StartObject("valve");
    s.Text("code", m.valveCode);
    s.Integer("qty", m.valveQty);
    s.Text("diameter", m.valveDiameter);
    s.Number("maxsteamflow", m.valveMaxsteamflow);
    s.Text("range", m.valveRange);
    s.Number("kw", m.valveKw);
    s.Number("cv", RoundTo(m.valveKw / 0.865, 2));
    s.EndObject();
    s.CodeQty("electricactuator", m.electricactuatorCode, m.electricactuatorQty);
    s.CodeQty("pneumaticactuator", m.pneumaticactuatorCode, m.pneumaticactuatorQty);
    s.CodeQty("yfilterft", m.yfilterftCode, m.yfilterftQty);
    s.CodeQty("yfilterinverted", m.yfilterinvertedCode, m.yfilterinvertedQty);
    s.CodeQty("yfilterdropft", m.yfilterdropftCode, m.yfilterdropftQty);
    s.CodeQty("yfilterdrop", m.yfilterdropCode, m.yfilterdropQty);
    s.CodeQty("interceptvalve", m.interceptvalveCode, m.interceptvalveQty);
    s.CodeQty("interceptthermostat", m.interceptthermostatCode, m.interceptthermostatQty);
    s.CodeQty("condensatetube", m.condensatetubeCode, m.condensatetubeQty);
    s.CodeQty("dischargetube", m.dischargetubeCode, m.dischargetubeQty);
    s.CodeQty("coverkit", m.coverkitCode, m.coverkitQty);
    s.CodeQty("tjunction", m.tjunctionCode, m.tjunctionQty);
    s.CodeQty("2tconnection", m.twotubeconnectionCode, m.twotubeconnectionQty);
    s.CodeQty("multipipekit", m.multipipekitCode, m.multipipekitQty);
    s.CodeQty("connectionwithvalve", m.connectionwithvalveCode, m.connectionwithvalveQty);
    s.CodeQty("seismickit", m.seismickitCode, m.seismickitQty);
    s.CodeQty("condensatepipe15", m.condensatepipe15Code, m.condensatepipe15Qty);
    s.CodeQty("condensatepipe20", m.condensatepipe20Code, m.condensatepipe20Qty);
    s.CodeQty("condensatefastjointpipe", m.condensatefastjointpipeCode, m.condensatefastjointpipeQty);
    s.CodeQty("draintemperingkit", m.draintemperingkitCode, m.draintemperingkitQty);
    s.CodeQty("strainervalveconnectionkit", m.strainervalveconnectionkitCode, m.strainervalveconnectionkitQty);
    s.CodeQty("airprovingswitch", m.airprovingswitchCode, m.airprovingswitchQty);
    s.CodeQty("inletkittype", m.inletkittypeCode, m.inletkittypeQty);
    s.Text("steamhose40", m.steamhose40);
    s.Text("steamhose80", m.steamhose80);
    s.EndObject();

    if (withPrices) {
        s.StartObject("prices");
        s.Number("humidifier", m.humidifierPrice);
        s.Number("inletkit", m.inletkitPrice);
        s.Number("valve", m.valvePrice);
        s.Number("electricactuator", m.electricactuatorPrice);
        s.Number("yfilterft", m.yfilterftPrice);
        s.Number("yfilterdropft", m.yfilterdropftPrice);
        s.Number("condensatekit", m.condensatekitPrice);
        s.Number("dischargetube", m.dischargetubePrice);
        s.Number("coverkit", m.coverkitPrice);
        s.Number("tjunction", m.tjunctionPrice);
        s.Number("2tconnection", m.twotubeconnectionPrice);
        s.Number("condensatekit2", m.condensatekit2Price);
        s.Number("distributorvalve", m.distributorvalvePrice);
        s.Number("seismickit", m.seismickitPrice);
        s.Number("condensatepipe15", m.condensatepipe15Price);
        s.Number("condensatepipe20", m.condensatepipe20Price);
        s.Number("condensatefastjointpipe", m.condensatefastjointpipePrice);
        s.Number("draintemperingkit", m.draintemperingkitPrice);
        s.Number("strainervalveconnectionkit", m.strainervalveconnectionkitPrice);
        s.Number("airprovingswitch", m.airprovingswitchPrice);
        s.Number("inletkittype", m.inletkittypePrice);
        // The total follows the sentinel rule: -3 without a price list,
        // -2 when an article is not listed.
        s.Number("totalprice", PriceTotal(m));
        s.EndObject();
    }
}

}  // namespace

int WriteQVENGroup(QvenJsonWriter& writer, int groupNumber, const std::vector<QVENCandidate>& solutions,
                   bool withPrices) {
    SolutionWriter s(writer);
    writer.StartObject();
    writer.Key(("group" + std::to_string(groupNumber)).c_str());
    writer.StartArray();
    writer.StartObject();
    int k = 0;
    for (const QVENCandidate& solution : solutions) {
        writer.Key(("solution" + std::to_string(++k)).c_str());
        writer.StartObject();
        WriteSolution(s, solution, withPrices);
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    return s.ok() ? kQvenOk : kQvenErrAirState;
}
