// The shared price table and the reader of the plain list, with its own
// fast reading of the usual numbers.
#include "engine/core/price_table.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/catalogue_text.h"

namespace {

// Wipes a buffer that holds a secret on every way out, an exception too.
class WipeOnExit {
public:
    WipeOnExit(void* data, std::size_t size) : data_(data), size_(size) {}
    ~WipeOnExit() {
        if (data_) OPENSSL_cleanse(data_, size_);
    }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    void* data_;
    std::size_t size_;
};

std::uint64_t Load8(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// The first ';' or line feed from p on (end when there is none), eight
// bytes at a time.  The text is padded (PriceTable::kPadding): the zero
// bytes after end can be read and match neither.
[[gnu::always_inline]] inline const char* FieldEnd(const char* p, const char* end) {
    for (;; p += 8) {
        const std::uint64_t word = Load8(p);
        const std::uint64_t semicolons = word ^ (kOnes * ';');
        const std::uint64_t newlines = word ^ (kOnes * '\n');
        // Only the lowest byte found is exact, and it is the first in memory.
        const std::uint64_t hits = (((semicolons - kOnes) & ~semicolons) | ((newlines - kOnes) & ~newlines)) & kHighs;
        if (hits) return p + (__builtin_ctzll(hits) >> 3);
        if (end - p <= 8) return end;
    }
}

// True when p is where the line's contents end: at a line feed, at the end
// of the text, or at a carriage return that belongs to the line end.
[[gnu::always_inline]] inline bool AtLineEnd(const char* p, const char* end) {
    return p == end || *p == '\n' || (*p == '\r' && (p[1] == '\n' || p + 1 == end));
}

// A plain decimal, [-]digits[.digits], of at most 19 digits whose digits
// as an integer m stay within 2^53 and with at most 22 decimals k: then m
// and 10^k are exact doubles and m / 10^k is the correctly rounded value,
// the one std::from_chars gives.  Reads from p as far as such a number
// goes (the text must end in a byte that is not a digit); false (p moved)
// when there is none.
[[gnu::always_inline]] inline bool ShortDecimal(const char*& p, double& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* q = p;
    const bool negative = *q == '-';
    q += negative;
    // Wraps around past 19 digits; such a number is refused below.
    std::uint64_t digits = 0;
    const char* first = q;
    for (unsigned d; (d = static_cast<unsigned>(*q - '0')) < 10; ++q) digits = digits * 10 + d;
    std::ptrdiff_t count = q - first;
    std::ptrdiff_t decimals = 0;
    if (*q == '.') {
        const char* fraction = ++q;
        for (unsigned d; (d = static_cast<unsigned>(*q - '0')) < 10; ++q) digits = digits * 10 + d;
        decimals = q - fraction;
        count += decimals;
    }
    p = q;
    if (count == 0 || count > 19 || decimals > 22 || digits > (std::uint64_t{1} << 53)) return false;
    const double magnitude = static_cast<double>(digits) / kPowers[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

// A number field read like the catalogue's numbers (ReadCatalogueNumber),
// except for a value that is not finite (an infinity, a NaN, a number
// beyond every double, whatever its spelling and whatever follows it),
// which gives an infinity: its row is malformed.  wellFormed: the field
// (blanks aside) is one finite number.
double PlainNumber(std::string_view field, bool& wellFormed) {
    const CatalogueNumber number = ReadCatalogueNumber(field);
    wellFormed = number.whole && number.finite;
    // The catalogue reads such a value as 0; a price or weight that is no
    // finite number is no price, and its row is malformed.
    return number.finite ? number.value : HUGE_VAL;
}

bool IsPrintableCode(std::string_view code) {
    if (code.empty()) return false;
    for (const char c : code)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// A fast hash of a code: whole words at a time, multiplied and folded.
[[gnu::always_inline]] inline std::uint64_t HashCode(std::string_view code) {
    constexpr std::uint64_t kSeed0 = 0xa0761d6478bd642fULL;
    constexpr std::uint64_t kSeed1 = 0xe7037ed1a0b428dbULL;
    const char* p = code.data();
    std::size_t n = code.size();
    std::uint64_t h = kSeed0 ^ n;
    for (; n > 16; p += 16, n -= 16) h = Mix(Load8(p) ^ kSeed1, Load8(p + 8) ^ h);
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n >= 8) {
        a = Load8(p);
        b = Load8(p + n - 8);
    } else if (n >= 4) {
        std::uint32_t lo;
        std::uint32_t hi;
        std::memcpy(&lo, p, sizeof lo);
        std::memcpy(&hi, p + n - 4, sizeof hi);
        a = lo;
        b = hi;
    } else if (n > 0) {
        a = (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
            (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) | static_cast<unsigned char>(p[n - 1]);
    }
    return Mix(a ^ kSeed1, b ^ h);
}

// The next field from p, up to a ';' (skipped) or the line's end (kept;
// lineDone is set).  Empty once the line is done.
[[gnu::always_inline]] inline std::string_view NextField(const char*& p, const char* end, bool& lineDone) {
    if (lineDone) return {};
    const char* start = p;
    p = FieldEnd(p, end);
    std::string_view field(start, static_cast<std::size_t>(p - start));
    if (p < end && *p == ';') {
        ++p;
    } else {
        lineDone = true;
        if (!field.empty() && field.back() == '\r') field.remove_suffix(1);
    }
    return field;
}

struct NumberField {
    double value = 0;
    bool wellFormed = false;  // see PlainNumber
    bool empty = false;       // nothing but blanks, or no field at all
};

// A number field that is not a short decimal: the whole field through
// PlainNumber.
[[gnu::noinline]] void ReadOtherNumberField(const char*& p, const char* end, bool& lineDone, NumberField& number) {
    const std::string_view field = NextField(p, end, lineDone);
    number.empty = TrimBlanksView(field).empty();
    number.value = PlainNumber(field, number.wellFormed);
}

// The next number field: a short decimal straight from the text, else the
// whole field through PlainNumber.
[[gnu::always_inline]] inline void ReadNumberField(const char*& p, const char* end, bool& lineDone,
                                                   NumberField& number) {
    const char* start = p;
    if (!lineDone && ShortDecimal(p, number.value)) {
        number.wellFormed = true;
        if (*p == ';') {
            ++p;
            return;
        }
        if (AtLineEnd(p, end)) {
            lineDone = true;
            return;
        }
    }
    p = start;
    ReadOtherNumberField(p, end, lineDone, number);
}

}  // namespace

[[gnu::always_inline]] inline std::size_t PriceTable::Slot(std::string_view code) const {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = HashCode(code) & mask;
    while (index_[slot] != 0 && Code(entries_[index_[slot] - 1]) != code) slot = (slot + 1) & mask;
    return slot;
}

void PriceTable::Grow() {
    std::vector<std::uint32_t> old(std::max<std::size_t>(index_.size() * 2, 64), 0);
    old.swap(index_);
    const std::size_t mask = index_.size() - 1;
    for (const std::uint32_t number : old) {
        if (number == 0) continue;
        std::size_t slot = HashCode(Code(entries_[number - 1])) & mask;
        while (index_[slot] != 0) slot = (slot + 1) & mask;
        index_[slot] = number;
    }
}

std::uint64_t PriceTable::Hash(std::string_view bytes) { return HashCode(bytes); }

const PriceTable::Entry* PriceTable::Find(std::string_view code) const {
    if (entries_.empty()) return nullptr;
    const std::uint32_t number = index_[Slot(code)];
    return number == 0 ? nullptr : &entries_[number - 1];
}

std::shared_ptr<const PriceTable> PriceTable::Read(std::string_view text) {
    std::unique_ptr<char[]> padded(new char[text.size() + kPadding]);
    if (!text.empty()) std::memcpy(padded.get(), text.data(), text.size());
    const WipeOnExit wipe(padded.get(), text.size());
    std::memset(padded.get() + text.size(), 0, kPadding);
    return ReadPadded(padded.get(), text.size());
}

std::shared_ptr<const PriceTable> PriceTable::ReadPadded(const char* data, std::size_t size) {
    const std::string_view text(data, size);
    auto table = std::make_shared<PriceTable>();
    // The codes take less room than the text; pages never written cost no
    // memory.
    table->codes_.reset(new char[text.size() + kPadding]);
    // About 20 bytes a row: the index starts at most half full.
    std::size_t slots = 64;
    while (slots < text.size() / 10) slots *= 2;
    table->index_.assign(slots, 0);
    table->entries_.reserve(text.size() / 20);

    std::size_t readable = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    // An empty line ends the list.
    while (!AtLineEnd(p, end)) {
        bool lineDone = false;
        std::string_view code = NextField(p, end, lineDone);
        if (!code.empty() &&
            (static_cast<unsigned char>(code.front()) <= ' ' || static_cast<unsigned char>(code.back()) <= ' '))
            code = TrimBlanksView(code);
        NumberField price;
        NumberField weight;
        ReadNumberField(p, end, lineDone, price);
        ReadNumberField(p, end, lineDone, weight);
        // Further fields, and the line end.
        if (!(p < end && *p == '\n')) {
            const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            p = newline ? static_cast<const char*>(newline) : end;
        }
        if (p < end) ++p;

        // A value out of all proportion would overflow the price sums: the
        // row is malformed and its article stays unlisted.
        if (!(std::fabs(price.value) <= kPriceValueLimit) || !(std::fabs(weight.value) <= kPriceValueLimit)) continue;
        if (readable == 0 && IsPrintableCode(code) && price.wellFormed && (weight.wellFormed || weight.empty))
            ++readable;
        if (code.size() > UINT32_MAX || table->codesSize_ > UINT32_MAX - code.size()) break;

        if (2 * (table->entries_.size() + 1) > table->index_.size()) table->Grow();
        const std::size_t slot = table->Slot(code);
        if (table->index_[slot] != 0) {
            // A later row of a code replaces its values.
            Entry& entry = table->entries_[table->index_[slot] - 1];
            entry.values[kPrice] = price.value;
            entry.values[kWeight] = weight.value;
            continue;
        }
        // Short codes in one go: text and codes are padded.
        if (code.size() <= kPadding) std::memcpy(table->codes_.get() + table->codesSize_, code.data(), kPadding);
        else std::memcpy(table->codes_.get() + table->codesSize_, code.data(), code.size());
        table->entries_.push_back(Entry{static_cast<std::uint32_t>(table->codesSize_),
                                        static_cast<std::uint32_t>(code.size()),
                                        {price.value, weight.value}});
        table->codesSize_ += code.size();
        table->index_[slot] = static_cast<std::uint32_t>(table->entries_.size());
    }
    // Nothing of the text stays behind the last code.
    std::memset(table->codes_.get() + table->codesSize_, 0, kPadding);
    return readable == 0 ? std::make_shared<PriceTable>() : table;
}
