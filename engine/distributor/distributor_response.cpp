// The JSON response of the distributor calculation: one group per item with
// its solutions, written with RapidJSON's writer in its default number form.
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/core/record_field.h"
#include "engine/core/rounding.h"
#include "engine/distributor/distributor.h"
#include "engine/distributor/distributor_parts.h"
#include "platform/codepage.h"

namespace {

// How the response shows a field.
enum class QvenJsonKind : unsigned char {
    Text,      // a text, Windows-1252 in the catalogue, UTF-8 in the response
    Number,    // a number, as it is
    // The value from FieldNumber is cast to int, which drops any fraction toward zero: 2.7 becomes
    // 2, and -2.7 becomes -2.
    Integer,   // an integer field, written without a fraction
    Whole,     // a number rounded to a whole number
    Rounded2,  // a number rounded to 2 decimals
    // Kv is divided by 0.865 before RoundTo takes it to 2 decimals, so a Kv of 10 gives 11.5607
    // before rounding. The same valveKw field is also written unchanged under "kw".
    Cv,        // the valve's Cv, from its Kv (the field), rounded to 2 decimals
};

// One leaf of a solution object: its key path (the member names below the
// solution joined with "-", as "JSONTemplate.txt" writes them), kind and field.
struct QvenJsonField {
    // Leaves splits this on '-'. The last segment is the member key and the others are nested
    // object names. Leaves that share a prefix must sit next to each other in the table; otherwise
    // the shared object is closed and opened again, and its key appears twice in the solution.
    const char* path;
    QvenJsonKind kind;
    // Read through in() as a ConstFieldRef, then given to FieldText or FieldNumber according to
    // the kind.
    RecordField<QVENModels> field;
};

using enum QvenJsonKind;

// The leaves of a solution in the response's order.
constexpr QvenJsonField kQvenJsonFields[] = {
    {"commoninfo-code", Text, Field<&QVENModels::code>},
    {"commoninfo-depth", Number, Field<&QVENModels::depth>},
    {"commoninfo-height", Number, Field<&QVENModels::height>},
    {"commoninfo-qtymodel", Number, Field<&QVENModels::qtymodel>},
    {"commoninfo-warning", Integer, Field<&QVENModels::warning>},
    {"commoninfo-weighttotal", Rounded2, Field<&QVENModels::weighttotal>},
    {"commoninfo-resulttype", Integer, Field<&QVENModels::resulttype>},
    {"performance-steamflow", Number, Field<&QVENModels::steamflow>},
    {"performance-tubenumbers", Number, Field<&QVENModels::tubenumbers>},
    {"performance-absorptionlength", Number, Field<&QVENModels::absorptionlength>},
    {"performance-condensate", Number, Field<&QVENModels::condensate>},
    {"performance-heatgain", Number, Field<&QVENModels::heatgain>},
    {"performance-counterpressure", Number, Field<&QVENModels::counterpressure>},
    {"performance-staticpressure", Number, Field<&QVENModels::staticpressure>},
    {"performance-waterload", Rounded2, Field<&QVENModels::waterload>},
    {"performance-airspeed", Rounded2, Field<&QVENModels::airspeed>},
    {"performance-airmassflow", Whole, Field<&QVENModels::airmassflow>},
    {"performance-siphonHeight", Whole, Field<&QVENModels::siphonHeight>},
    {"performance-inletbackpressure", Rounded2, Field<&QVENModels::inletbackpressure>},
    {"performance-bodybackpressure", Rounded2, Field<&QVENModels::bodybackpressure>},
    {"accessories-inletkit-code", Text, Field<&QVENModels::inletkitCode>},
    {"accessories-inletkit-diameter", Number, Field<&QVENModels::inletkitDiameter>},
    {"accessories-inletkit-maxsteamflow", Number, Field<&QVENModels::inletkitMaxsteamflow>},
    {"accessories-inletkit-qty", Number, Field<&QVENModels::inletkitQty>},
    {"accessories-inletkit1-code", Text, Field<&QVENModels::inletkit1Code>},
    {"accessories-inletkit1-diameter", Number, Field<&QVENModels::inletkit1Diameter>},
    {"accessories-inletkit1-maxsteamflow", Number, Field<&QVENModels::inletkit1Maxsteamflow>},
    {"accessories-inletkit2-code", Text, Field<&QVENModels::inletkit2Code>},
    {"accessories-inletkit2-diameter", Number, Field<&QVENModels::inletkit2Diameter>},
    {"accessories-inletkit2-maxsteamflow", Number, Field<&QVENModels::inletkit2Maxsteamflow>},
    {"accessories-valve-code", Text, Field<&QVENModels::valveCode>},
    {"accessories-valve-qty", Integer, Field<&QVENModels::valveQty>},
    {"accessories-valve-diameter", Text, Field<&QVENModels::valveDiameter>},
    {"accessories-valve-maxsteamflow", Number, Field<&QVENModels::valveMaxsteamflow>},
    {"accessories-valve-range", Text, Field<&QVENModels::valveRange>},
    {"accessories-valve-kw", Number, Field<&QVENModels::valveKw>},
    {"accessories-valve-cv", Cv, Field<&QVENModels::valveKw>},
    {"accessories-electricactuator-code", Text, Field<&QVENModels::electricactuatorCode>},
    {"accessories-electricactuator-qty", Integer, Field<&QVENModels::electricactuatorQty>},
    {"accessories-pneumaticactuator-code", Text, Field<&QVENModels::pneumaticactuatorCode>},
    {"accessories-pneumaticactuator-qty", Integer, Field<&QVENModels::pneumaticactuatorQty>},
    {"accessories-yfilterft-code", Text, Field<&QVENModels::yfilterftCode>},
    {"accessories-yfilterft-qty", Integer, Field<&QVENModels::yfilterftQty>},
    {"accessories-yfilterinverted-code", Text, Field<&QVENModels::yfilterinvertedCode>},
    {"accessories-yfilterinverted-qty", Integer, Field<&QVENModels::yfilterinvertedQty>},
    {"accessories-yfilterdropft-code", Text, Field<&QVENModels::yfilterdropftCode>},
    {"accessories-yfilterdropft-qty", Integer, Field<&QVENModels::yfilterdropftQty>},
    {"accessories-yfilterdrop-code", Text, Field<&QVENModels::yfilterdropCode>},
    {"accessories-yfilterdrop-qty", Integer, Field<&QVENModels::yfilterdropQty>},
    {"accessories-interceptvalve-code", Text, Field<&QVENModels::interceptvalveCode>},
    {"accessories-interceptvalve-qty", Integer, Field<&QVENModels::interceptvalveQty>},
    {"accessories-interceptthermostat-code", Text, Field<&QVENModels::interceptthermostatCode>},
    {"accessories-interceptthermostat-qty", Integer, Field<&QVENModels::interceptthermostatQty>},
    {"accessories-condensatetube-code", Text, Field<&QVENModels::condensatetubeCode>},
    {"accessories-condensatetube-qty", Integer, Field<&QVENModels::condensatetubeQty>},
    {"accessories-dischargetube-code", Text, Field<&QVENModels::dischargetubeCode>},
    {"accessories-dischargetube-qty", Integer, Field<&QVENModels::dischargetubeQty>},
    {"accessories-coverkit-code", Text, Field<&QVENModels::coverkitCode>},
    {"accessories-coverkit-qty", Integer, Field<&QVENModels::coverkitQty>},
    {"accessories-tjunction-code", Text, Field<&QVENModels::tjunctionCode>},
    {"accessories-tjunction-qty", Integer, Field<&QVENModels::tjunctionQty>},
    {"accessories-2tconnection-code", Text, Field<&QVENModels::twotubeconnectionCode>},
    {"accessories-2tconnection-qty", Integer, Field<&QVENModels::twotubeconnectionQty>},
    {"accessories-multipipekit-code", Text, Field<&QVENModels::multipipekitCode>},
    {"accessories-multipipekit-qty", Integer, Field<&QVENModels::multipipekitQty>},
    {"accessories-connectionwithvalve-code", Text, Field<&QVENModels::connectionwithvalveCode>},
    {"accessories-connectionwithvalve-qty", Integer, Field<&QVENModels::connectionwithvalveQty>},
    {"accessories-seismickit-code", Text, Field<&QVENModels::seismickitCode>},
    {"accessories-seismickit-qty", Integer, Field<&QVENModels::seismickitQty>},
    {"accessories-condensatepipe15-code", Text, Field<&QVENModels::condensatepipe15Code>},
    {"accessories-condensatepipe15-qty", Integer, Field<&QVENModels::condensatepipe15Qty>},
    {"accessories-condensatepipe20-code", Text, Field<&QVENModels::condensatepipe20Code>},
    {"accessories-condensatepipe20-qty", Integer, Field<&QVENModels::condensatepipe20Qty>},
    {"accessories-condensatefastjointpipe-code", Text, Field<&QVENModels::condensatefastjointpipeCode>},
    {"accessories-condensatefastjointpipe-qty", Integer, Field<&QVENModels::condensatefastjointpipeQty>},
    {"accessories-draintemperingkit-code", Text, Field<&QVENModels::draintemperingkitCode>},
    {"accessories-draintemperingkit-qty", Integer, Field<&QVENModels::draintemperingkitQty>},
    {"accessories-strainervalveconnectionkit-code", Text, Field<&QVENModels::strainervalveconnectionkitCode>},
    {"accessories-strainervalveconnectionkit-qty", Integer, Field<&QVENModels::strainervalveconnectionkitQty>},
    {"accessories-airprovingswitch-code", Text, Field<&QVENModels::airprovingswitchCode>},
    {"accessories-airprovingswitch-qty", Integer, Field<&QVENModels::airprovingswitchQty>},
    {"accessories-inletkittype-code", Text, Field<&QVENModels::inletkittypeCode>},
    {"accessories-inletkittype-qty", Integer, Field<&QVENModels::inletkittypeQty>},
    {"accessories-steamhose40", Text, Field<&QVENModels::steamhose40>},
    {"accessories-steamhose80", Text, Field<&QVENModels::steamhose80>},
};
// If TextKindsAgree is false for this table and the Text kind, the build stops instead of
// producing a response.
static_assert(TextKindsAgree(kQvenJsonFields, Text));

// One instance serves every solution of a group. It keeps a stack of open objects within a
// solution and one failure flag across all the solutions.
class SolutionWriter {
public:
    // Only a reference is held, so the writer must outlive this object.
    explicit SolutionWriter(QvenJsonWriter& w) : w_(w) {}

    // Becomes false when the first number that is not finite is written, and nothing sets it back
    // to true.
    bool ok() const { return ok_; }

    // Writes the leaves in order, opening and closing around them the
    // objects that their key paths name: "accessories-valve-kw" is the
    // member "kw" of the object "valve" of the object "accessories".
    void Leaves(std::span<const QvenJsonField> leaves, const QVENModels& m) {
        for (const QvenJsonField& leaf : leaves) {
            std::string_view path = leaf.path;
            std::size_t depth = 0;
            // Each dash opens one object level. For "accessories-valve-kw", "accessories" is
            // opened at depth 0 and "valve" at depth 1, which leaves "kw" as the key at depth 2.
            for (std::size_t dash; (dash = path.find('-')) != std::string_view::npos; ++depth) {
                Open(depth, path.substr(0, dash));
                path.remove_prefix(dash + 1);
            }
            // Closes objects deeper than this leaf that are left over from the previous one. For
            // example, after "accessories-inletkittype-qty", the leaf "accessories-steamhose40"
            // has depth 1, so "inletkittype" is closed.
            CloseTo(depth);
            Key(path);
            Value(leaf, m);
        }
        // Closes every object opened here, so that the caller's EndObject matches the solution
        // object and open_ starts empty for the next solution.
        CloseTo(0);
    }

    // The object "prices": the parts' prices as they are, in the parts'
    // order, then "totalprice" by the sentinel rule (-3 without a price
    // list, -2 when an article is not listed).
    void Prices(const QVENModels& m) {
        // Written after the leaves, inside the same solution object.
        Key("prices");
        w_.StartObject();
        for (const qven_parts::Part& part : qven_parts::kParts) {
            Key(part.key);
            // Reads each part's price through its member pointer; a value that is not finite
            // becomes 0 and clears ok_.
            WriteNumber(m.*part.price);
        }
        Key("totalprice");
        // PriceTotal applies the sentinel rule; its result goes through the same finiteness check.
        WriteNumber(PriceTotal(m));
        w_.EndObject();
    }

private:
    // The length is passed explicitly because the view may be a substring of a path with no
    // terminating null, such as "accessories" inside a longer path.
    void Key(std::string_view key) { w_.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }

    // Makes the object of that name the one open at that depth.
    void Open(std::size_t depth, std::string_view name) {
        // The same name is already open at this depth, so this leaf joins the object written by
        // the previous leaf.
        if (depth < open_.size() && open_[depth] == name) return;
        // A different name at this depth: that level and every deeper level are closed before the
        // sibling object is opened.
        CloseTo(depth);
        Key(name);
        w_.StartObject();
        // Leaves calls Open with depths 0, 1, 2 in order, so after this push open_.size() is depth
        // + 1.
        open_.push_back(name);
    }

    void CloseTo(std::size_t depth) {
        // Each pop is paired with one EndObject, so a depth of 0 closes every object still open.
        for (; open_.size() > depth; open_.pop_back()) w_.EndObject();
    }

    void Value(const QvenJsonField& leaf, const QVENModels& m) {
        // The kind decides how the field's value is read and written. Text kinds read the field as
        // text; every other kind reads it as a number.
        const ConstFieldRef field = leaf.field.in(m);
        switch (leaf.kind) {
        case Text: WriteText(FieldText(field)); break;
        case Integer: w_.Int(static_cast<int>(FieldNumber(field))); break;
        case Number: WriteNumber(FieldNumber(field)); break;
        // Whole and Rounded2 differ only in the number of decimals passed to RoundTo.
        case Whole: WriteNumber(RoundTo(FieldNumber(field), 0)); break;
        case Rounded2: WriteNumber(RoundTo(FieldNumber(field), 2)); break;
        case Cv: WriteNumber(RoundTo(FieldNumber(field) / 0.865, 2)); break;
        }
    }

    // Catalogue texts are Windows-1252; the response is UTF-8.
    void WriteText(const std::string& text) {
        // Each text is converted separately, since UTF-8 can need more bytes than Windows-1252;
        // the converted length is passed on.
        const std::string utf8 = platform::Cp1252ToUtf8(text);
        w_.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
    }

    // A number; a value that is not finite has no JSON form.
    void WriteNumber(double value) {
        // RapidJSON's default writer has no form for NaN or infinity. A 0 is written instead so
        // the document stays complete, and the failure is recorded in ok_.
        if (!std::isfinite(value)) {
            ok_ = false;
            value = 0;
        }
        w_.Double(value);
    }

    QvenJsonWriter& w_;
    // The views point into the static path strings of kQvenJsonFields, so they stay valid after a
    // leaf has been handled.
    std::vector<std::string_view> open_;  // the objects now open, outermost first
    bool ok_ = true;
};

// Writes the leaves first, then the price object if withPrices is set, and only then, so "prices"
// always follows "accessories".
void WriteSolution(SolutionWriter& s, const QVENModels& m, bool withPrices) {
    s.Leaves(kQvenJsonFields, m);
    if (withPrices) s.Prices(m);
}

}  // namespace

// Writes {"groupN":[{"solution1":{...},"solution2":{...}}]}: one object inside an array, holding
// the solutions in order. An empty list gives "groupN":[{}].
int WriteQVENGroup(QvenJsonWriter& writer, int groupNumber, const std::vector<QVENCandidate>& solutions,
                   bool withPrices) {
    SolutionWriter s(writer);
    writer.StartObject();
    writer.Key(("group" + std::to_string(groupNumber)).c_str());
    writer.StartArray();
    writer.StartObject();
    int k = 0;
    for (const QVENCandidate& solution : solutions) {
        // Solutions are numbered from 1 in the order of the vector.
        writer.Key(("solution" + std::to_string(++k)).c_str());
        writer.StartObject();
        WriteSolution(s, solution, withPrices);
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndArray();
    writer.EndObject();
    // Every value was still written, but the group is reported as kQvenErrAirState if any number
    // in any solution was not finite.
    return s.ok() ? kQvenOk : kQvenErrAirState;
}
