// The plain price list is wiped also when reading it fails half way: every
// array freed while a list is read is searched for its text.  The array
// allocation functions of this test program are replaced for that; they
// behave as usual unless a test arms them.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "engine/core/price_map.h"
#include "support/sample_catalogue.h"

namespace {

// While armed: the second array of failSize bytes cannot be allocated, and
// every array freed is searched for the marker.
struct ArrayWatch {
    bool armed = false;
    std::size_t failSize = 0;
    int allocations = 0;
    const char* marker = nullptr;
    int freedWithMarker = 0;
};
ArrayWatch g_watch;

void Disarm() { g_watch.armed = false; }

void Arm(std::size_t failSize, const char* marker) { g_watch = ArrayWatch{true, failSize, 0, marker, 0}; }

}  // namespace

void* operator new[](std::size_t size) {
    if (g_watch.armed && size == g_watch.failSize && ++g_watch.allocations == 2) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete[](void* p) noexcept {
    if (p && g_watch.armed && memmem(p, malloc_usable_size(p), g_watch.marker, std::strlen(g_watch.marker)))
        ++g_watch.freedWithMarker;
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept { operator delete[](p); }

namespace {

constexpr char kMarker[] = "QVSECRETCODE";
constexpr char kPassword[] = "Wipe-Test.password012345678";

std::string PlainList() {
    std::string plain;
    for (int i = 0; i < 50; ++i) plain += std::string(kMarker) + std::to_string(i) + ";12.5;3\n";
    return plain;
}

TEST(PriceListWipe, PlainTextIsWipedWhenTheTableCannotBeBuilt) {
    const std::string plain = PlainList();
    {
        PriceMap prices;
        PriceMap weights;
        Arm(plain.size() + PriceTable::kPadding, kMarker);
        EXPECT_THROW(ReadPlainPriceList(plain, prices, weights), std::bad_alloc);
        Disarm();
        EXPECT_EQ(g_watch.freedWithMarker, 0) << "a copy of the plain list was freed unwiped";
    }

    quorvel_test::ScratchDir scratch("quorvel-wipe");
    setenv("QUORVEL_PRICE_PASSWORD", kPassword, 1);
    std::string encrypted = plain;
    std::string error;
    ASSERT_TRUE(ApplyPriceCipher(encrypted, kPassword, error)) << error;
    std::ofstream(kPriceFileName, std::ios::binary) << encrypted;
    g_mapPrice.clear();
    Arm(plain.size() + PriceTable::kPadding, kMarker);
    EXPECT_THROW(LoadGlobalPriceList(), std::bad_alloc);
    Disarm();
    EXPECT_EQ(g_watch.freedWithMarker, 0) << "the decrypted list was freed unwiped";

    // Without the failure the list loads as usual.
    ASSERT_TRUE(LoadGlobalPriceList());
    EXPECT_EQ(GetGlobalPrice(std::string(kMarker) + "7"), 12.5);
    unsetenv("QUORVEL_PRICE_PASSWORD");
}

}  // namespace
