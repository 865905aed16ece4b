// The encrypted price list "datapr.dat": the loaders of both pairs of maps
// and the four article lookups.
//
// The loaders decrypt the list into memory and read it from there: the
// plain list is a secret and is never written to disk by the engine.
#include "engine/core/price_list.h"

#include <openssl/crypto.h>

#include <sys/random.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/catalogue_text.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "engine/core/price_cipher.h"
#include "engine/core/price_password.h"
#include "platform/system.h"

namespace {

// Reads the whole price file.  opened: there is a file of that name (nothing
// is recorded when there is not); false with "Error reading ciphertext!"
// recorded when it is not a regular file (a pipe is not waited for, a device
// not read), is longer than kPriceFileLimit, does not hold the size it
// reports or cannot be read.
bool ReadPriceFile(std::string& bytes, bool& opened) {
    const platform::FileReadResult result = platform::ReadRegularFile(kPriceFileName, kPriceFileLimit, bytes);
    opened = result != platform::FileReadResult::kCannotOpen;
    if (result == platform::FileReadResult::kRead) return true;
    if (opened) SetLastErrorText("Error reading ciphertext!");
    return false;
}

// A salted digest of the password: tells whether a later load uses the
// same password without keeping it.
std::uint64_t PasswordTag(const std::string& password) {
    static const std::string salt = [] {
        std::string s(16, '\0');
        // Without randomness (or before the system has gathered any: the
        // call never waits) the salt stays zero; the tag is still no copy
        // of the password.
        if (::getrandom(s.data(), s.size(), GRND_NONBLOCK) != static_cast<ssize_t>(s.size())) s.assign(16, '\0');
        return s;
    }();
    std::string salted = salt + password;
    const std::uint64_t tag = PriceTable::Hash(salted);
    OPENSSL_cleanse(salted.data(), salted.size());
    return tag;
}

// The price list read last in this process.  Both pairs of maps share its
// table, so "datapr.dat" is decrypted and read once as long as it holds the
// same bytes and the password stays the same.
struct LoadedPriceList {
    std::string encrypted;
    std::uint64_t passwordTag = 0;
    std::shared_ptr<const PriceTable> table;
};
std::unique_ptr<LoadedPriceList> g_loadedPriceList;

// The two secrets of a load: the password and the plain list.  Both are
// wiped here when the load ends, whichever way it ends (an exception too);
// neither is kept beyond it.
struct LoadSecrets {
    std::string password;
    // Followed by PriceTable::kPadding zero bytes; new char[] leaves the
    // bytes uncleared, the cipher writes them.
    std::unique_ptr<char[]> plain;
    std::size_t plainSize = 0;

    LoadSecrets() = default;
    LoadSecrets(const LoadSecrets&) = delete;
    LoadSecrets& operator=(const LoadSecrets&) = delete;
    ~LoadSecrets() {
        OPENSSL_cleanse(password.data(), password.size());
        if (plain) OPENSSL_cleanse(plain.get(), plainSize);
    }
};

// The common loader of both pairs of maps.  Shows nothing: when no price
// list could be read, why says so (empty when there is no "datapr.dat").
bool LoadPriceMaps(PriceMap& prices, PriceMap& weights, std::string& why) {
    std::string encrypted;
    bool opened = false;
    const bool read = ReadPriceFile(encrypted, opened);
    if (!opened) return false;
    LoadSecrets secrets;
    if (!GetPricePassword(secrets.password, why)) return false;
    if (!read) {
        why = "No price list: " + g_strLastError;
        return false;
    }
    const std::uint64_t tag = PasswordTag(secrets.password);
    std::shared_ptr<const PriceTable> table;
    if (g_loadedPriceList && g_loadedPriceList->passwordTag == tag && g_loadedPriceList->encrypted == encrypted) {
        table = g_loadedPriceList->table;
    } else {
        secrets.plain.reset(new char[encrypted.size() + PriceTable::kPadding]);
        secrets.plainSize = encrypted.size();
        char* const plain = secrets.plain.get();
        std::memset(plain + encrypted.size(), 0, PriceTable::kPadding);
        std::string error;
        if (!TransformPriceBytes(encrypted.data(), plain, encrypted.size(), secrets.password, error)) {
            SetLastErrorText(error);
            why = "No price list: " + g_strLastError;
            return false;
        }
        table = PriceTable::ReadPadded(plain, encrypted.size());
        if (!table->Empty()) g_loadedPriceList.reset(new LoadedPriceList{std::move(encrypted), tag, table});
    }
    prices.Share(table, PriceMap::kPrice);
    weights.Update(table, PriceMap::kWeight);
    if (table->Empty()) why = "No price list: the price list could not be read (wrong password or damaged file).";
    return true;
}

double LookUpPrice(const PriceMap& prices, const std::string& code) {
    if (IsPlaceholderCode(code)) return 0;
    const double* price = prices.Find(code);
    return price ? *price : kPriceNotListed;
}

double LookUpWeight(const PriceMap& weights, const std::string& code) {
    if (IsPlaceholderCode(code)) return 0;
    const double* weight = weights.Find(code);
    return weight ? *weight : 0;
}

}  // namespace

// The engine's record jobs show why there is no price list in their trace;
// the distributor calculation and InitDLL, which use the library-wide maps,
// show nothing.
bool CSelectionEngine::LoadPriceList() {
    std::string why;
    const bool loaded = LoadPriceMaps(m_mapPrice, m_mapWeight, why);
    if (!why.empty()) Trace(why);
    return loaded;
}

bool LoadGlobalPriceList() {
    std::string why;
    return LoadPriceMaps(g_mapPrice, g_mapWeight, why);
}

double CSelectionEngine::GetPrice(const std::string& code) const { return LookUpPrice(m_mapPrice, code); }
double CSelectionEngine::GetWeight(const std::string& code) const { return LookUpWeight(m_mapWeight, code); }
double GetGlobalPrice(const std::string& code) { return LookUpPrice(g_mapPrice, code); }
double GetGlobalWeight(const std::string& code) { return LookUpWeight(g_mapWeight, code); }
