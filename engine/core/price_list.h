// The encrypted price and weight list and the article lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Price sentinels shared by every result sheet.
constexpr double kPriceNotListed = -2;
constexpr double kNoPriceList = -3;

// The encrypted price list in the current directory.
constexpr const char* kPriceFileName = "datapr.dat";

// A row whose price or weight lies beyond this (either sign) is malformed:
// its article is not listed.  It keeps every price sum finite.
constexpr double kPriceValueLimit = 1e12;

// The largest price file that is read (the lists in circulation have a few
// megabytes).
constexpr std::size_t kPriceFileLimit = 64u << 20;

// The longest first line of the password file (line end not counted).
constexpr std::size_t kPasswordLineLimit = 4096;

// The price list as read from a plain list: each distinct code once, with
// its price and weight.  The codes lie one after the other in one buffer;
// an open-addressing index finds them.  Built once, then only read: the
// maps that hold a loaded list share it.
class PriceTable {
public:
    struct Entry {
        std::uint32_t offset;  // of the code in the code buffer
        std::uint32_t length;
        double values[2];  // PriceMap::kPrice, PriceMap::kWeight
    };

    // Reads a plain list: code;price;weight a line, up to the first empty
    // line or the end.  A list none of whose rows can be read (a code of
    // printable characters and a price that is a number) is no price list
    // and gives an empty table.
    static std::shared_ptr<const PriceTable> Read(std::string_view text);
    // The same for a text followed by kPadding zero bytes (which are not
    // part of it).
    static constexpr std::size_t kPadding = 16;
    static std::shared_ptr<const PriceTable> ReadPadded(const char* text, std::size_t size);

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Entry* Find(std::string_view code) const;
    std::string_view Code(const Entry& entry) const { return {codes_.get() + entry.offset, entry.length}; }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::size_t Slot(std::string_view code) const;
    void Grow();

    std::unique_ptr<char[]> codes_;
    std::size_t codesSize_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> index_;  // entry number + 1; 0 = free
};

// A map from article code to a price or a weight.  A loaded map holds one
// column of a shared PriceTable; a map that is changed key by key (or built
// from a list of pairs) holds its own entries.
class PriceMap {
public:
    enum Column { kPrice = 0, kWeight = 1 };

    PriceMap() = default;
    PriceMap(std::initializer_list<std::pair<const std::string, double>> values) : own_(values) {}

    bool empty() const { return size() == 0; }
    std::size_t size() const { return table_ ? table_->Size() : own_.size(); }
    void clear();
    double& operator[](const std::string& code);
    std::size_t erase(const std::string& code);
    std::size_t count(const std::string& code) const { return Find(code) ? 1 : 0; }
    // Throws std::out_of_range for a code that is not in the map.
    double at(const std::string& code) const;
    // The value of the code, or null.
    const double* Find(const std::string& code) const;

    // Replaces the contents by one column of a table.
    void Share(std::shared_ptr<const PriceTable> table, Column column);
    // Sets every code of the table to its value in that column; codes the
    // table lacks keep their values.
    void Update(const std::shared_ptr<const PriceTable>& table, Column column);

private:
    // Gives the map its own entries before a change.
    void Own();

    std::shared_ptr<const PriceTable> table_;
    Column column_ = kPrice;
    std::unordered_map<std::string, double> own_;
};

// True for the six texts that stand where no article applies.
bool IsPlaceholderCode(const std::string& code);

// The price password setting: QUORVEL_PRICE_PASSWORD, else the first line
// (without its line end) of the file named by QUORVEL_PRICE_PASSWORD_FILE,
// of at most kPasswordLineLimit bytes.  False when there is none; why then
// says what is missing (never the password itself).
bool GetPricePassword(std::string& password, std::string& why);

// The price-list cipher: RC4 with the 128-bit key that is the MD5 of the
// password's bytes.  A stream cipher, so the same call encrypts and
// decrypts.  False, with the message of the failing step in error and the
// data unchanged, when the cipher cannot be set up.
bool ApplyPriceCipher(std::string& data, const std::string& password, std::string& error);

// Decrypts the file source into the file destination (created with owner
// access only).  1 when both files could be opened, 0 otherwise; every
// failing step records its message with SetLastErrorText.
int DecryptPriceFile(const std::string& source, const std::string& destination, const std::string& password);
// Stores a copy of the message in g_strLastError.
void SetLastErrorText(const std::string& message);

// Reads a plain price list (code;price;weight a line, up to the first empty
// line) into the two maps.  The price map is emptied first; the weight map
// is only updated code by code.
void ReadPlainPriceList(std::string_view text, PriceMap& prices, PriceMap& weights);

bool LoadGlobalPriceList();
double GetGlobalPrice(const std::string& code);
double GetGlobalWeight(const std::string& code);
