// The price list as read from its plain text: the shared table of codes with
// their prices and weights, and the reading of the plain list into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A row whose price or weight lies beyond this (either sign) is malformed:
// its article is not listed.  It keeps every price sum finite.
constexpr double kPriceValueLimit = 1e12;

// The price list as read from a plain list: each distinct code once, with
// its price and weight.  The codes lie one after the other in one buffer;
// an open-addressing index finds them.  Built once, then only read: the
// maps that hold a loaded list share it.
class PriceTable {
public:
    enum Column { kPrice = 0, kWeight = 1 };

    struct Entry {
        std::uint32_t offset;  // of the code in the code buffer
        std::uint32_t length;
        double values[2];  // by Column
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

    // The hash by which the table finds its codes (a fast, unkeyed one).
    static std::uint64_t Hash(std::string_view bytes);

    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Entry* Find(std::string_view code) const;
    std::string_view Code(const Entry& entry) const { return {codes_.get() + entry.offset, entry.length}; }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    // The slot of the code, or the free slot where it would go.
    inline std::size_t Slot(std::string_view code) const;
    void Grow();

    std::unique_ptr<char[]> codes_;
    std::size_t codesSize_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> index_;  // entry number + 1; 0 = free
};
