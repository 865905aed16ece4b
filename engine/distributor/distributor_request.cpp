// Reading of one item of a distributor request, its air states, its load and
// the item checks.
#include <cmath>
#include <cstddef>

#include <rapidjson/document.h>

#include "engine/core/gas.h"
#include "engine/distributor/distributor.h"

namespace {

// Air pressure of every psychrometric call of the distributor calculation.
constexpr double kAirPressure = 1.013;

enum class KeyKind { Number, Integer, Flag1, FlagNonZero };

struct KeySpec {
    const char* name;
    KeyKind kind;
    double QVENRequestItem::*number;
    int QVENRequestItem::*integer;
    bool QVENRequestItem::*flag;
};

constexpr KeySpec D(const char* name, double QVENRequestItem::*f) {
    return {name, KeyKind::Number, f, nullptr, nullptr};
}
constexpr KeySpec I(const char* name, int QVENRequestItem::*f) { return {name, KeyKind::Integer, nullptr, f, nullptr}; }
constexpr KeySpec F1(const char* name, bool QVENRequestItem::*f) { return {name, KeyKind::Flag1, nullptr, nullptr, f}; }
constexpr KeySpec FN(const char* name, bool QVENRequestItem::*f) {
    return {name, KeyKind::FlagNonZero, nullptr, nullptr, f};
}

using R = QVENRequestItem;
const KeySpec kKeys[] = {
    D("depth", &R::depth),
    D("height", &R::height),
    D("length", &R::length),
    D("pressure", &R::pressure),
    D("airvolume", &R::airvolume),
    I("tubesorientation", &R::tubesorientation),
    I("valveposition", &R::valveposition),
    I("siphon", &R::siphon),
    I("insulation", &R::insulation),
    I("assemblytype", &R::assemblytype),
    I("inletkitshape", &R::inletkitshape),
    I("inletkittype", &R::inletkittype),
    I("inletkittype1", &R::inletkittype1),
    I("inletkittype2", &R::inletkittype2),
    I("steamhoselength", &R::steamhoselength),
    I("bendsnumber", &R::bendsnumber),
    I("market", &R::market),
    D("intemperature", &R::intemperature),
    D("inrelhumidity", &R::inrelhumidity),
    D("outtemperature", &R::outtemperature),
    D("outrelhumidity", &R::outrelhumidity),
    F1("optimize", &R::optimize),
    D("steamhoselength80", &R::steamhoselength80),
    D("accessoriesmaterial", &R::accessoriesmaterial),
    I("drainkit", &R::drainkit),
    D("steamload", &R::steamload),
    F1("log", &R::log),
    I("yfilter", &R::yfilter),
    F1("ductcover", &R::ductcover),
    D("humidifierdistance", &R::humidifierdistance),
    I("seismickit", &R::seismickit),
    I("steamtrap", &R::steamtrap),
    FN("draintemperingkit", &R::draintemperingkit),
    I("humidifierproducer", &R::humidifierproducer),
    I("airprovingswitch", &R::airprovingswitch),
    I("inletkittype3", &R::inletkittype3),
};

}  // namespace

int ReadQVENItem(const rapidjson::Value& object, QVENItemState& state) {
    if (!object.IsObject()) return kQvenErrMalformed;
    state = QVENItemState{};
    QVENRequestItem& item = state.item;
    for (const KeySpec& key : kKeys) {
        const bool present = object.HasMember(key.name);
        const rapidjson::Value* value = present ? &object[key.name] : nullptr;
        switch (key.kind) {
        case KeyKind::Number:
            // Any JSON number; the parser never yields a non-finite one.
            if (present && !value->IsNumber()) return kQvenErrMalformed;
            item.*key.number = present ? value->GetDouble() : 0.0;
            break;
        case KeyKind::Integer:
            if (present && !value->IsInt()) return kQvenErrMalformed;
            item.*key.integer = present ? value->GetInt() : 0;
            break;
        case KeyKind::Flag1:
            if (present && !value->IsInt()) return kQvenErrMalformed;
            item.*key.flag = present && value->GetInt() == 1;
            break;
        case KeyKind::FlagNonZero:
            if (present && !value->IsInt()) return kQvenErrMalformed;
            item.*key.flag = present && value->GetInt() != 0;
            break;
        }
    }
    // Prices are written only for the integer 1; any other value, of any
    // kind, asks for none.
    if (object.HasMember("getprices")) {
        const rapidjson::Value& prices = object["getprices"];
        state.getPrices = prices.IsInt() && prices.GetInt() == 1;
    }
    state.requestedAssembly = item.assemblytype;
    return kQvenOk;
}

int CheckQVENItem(QVENItemState& state) {
    QVENRequestItem& q = state.item;
    const CGas gas;

    // Air states and load.  An air flow of 0 would leave the absorption
    // model without air to take up the steam.
    const double inletDensity = gas.GetDensity(q.intemperature, q.inrelhumidity, kAirPressure);
    if (q.airvolume <= 0 || q.intemperature < 0) return kQvenErrAirState;

    const double xOut = gas.GetHumidityRatio(q.outtemperature, q.outrelhumidity, kAirPressure);
    const double xIn = gas.GetHumidityRatio(q.intemperature, q.inrelhumidity, kAirPressure);
    const double dx = xOut - xIn;
    if (q.steamload > 0) {
        // A given load: the air states are not checked here.  An air state
        // for which the absorption model has no finite distance fails when
        // a candidate is sized with it.
        state.load = q.steamload;
        state.airDensity = inletDensity;
    } else {
        if (dx < 0 || q.outrelhumidity > 98 || q.outrelhumidity < 0 || q.inrelhumidity > 98 || q.inrelhumidity < 0)
            return kQvenErrAirState;
        // Equal states: nothing to humidify.
        if (!(dx > 0)) return kQvenErrAirState;
        state.airDensity = gas.GetDensity(q.outtemperature, q.outrelhumidity, kAirPressure);
        state.load = state.airDensity * q.airvolume * dx / 1000;
    }
    if (!std::isfinite(state.load) || !std::isfinite(state.airDensity) || !(state.load > 0)) return kQvenErrAirState;

    // Item checks.
    if (state.load > 1440) return kQvenErrLoad;
    if (q.tubesorientation == 0 && q.pressure > 0 && state.load > 280) return kQvenErrLoad;
    if (q.tubesorientation == 0 && !(q.pressure > 1e-12) && state.load > 100) return kQvenErrLoad;
    if (q.inletkittype == 2 && (q.inletkitshape != 0 || q.pressure > 0)) return kQvenErrInletKit;
    // The inlet kit table has kits 1 to 16 only.
    if (q.inletkittype1 > 16 || q.inletkittype2 > 16) return kQvenErrInletKit;

    state.waterload = state.load;
    state.airspeed = q.airvolume / 3600 / (q.depth * q.height / 1000000);
    state.airmassflow = state.airDensity * q.airvolume;
    return kQvenOk;
}
