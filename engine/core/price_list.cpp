// The encrypted price list "datapr.dat": cipher, decryption, loaders and the
// four article lookups.
//
// The loaders decrypt the list into memory and read it from there: the
// plain list is a secret and is never written to disk by the engine.
#include "engine/core/price_list.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/system.h"

bool IsPlaceholderCode(const std::string& code) {
    return code.empty() || code == "NO INLET KIT AVAILABLE" || code == "ALREADY INCLUDED IN VALVE ASSEMBLY" ||
           code == "CONTACT TAVEX" || code == "NOT USED" || code == "N.A.";
}

void SetLastErrorText(const std::string& message) { g_strLastError = message; }

bool GetPricePassword(std::string& password, std::string& why) {
    password.clear();
    const char* value = std::getenv("QUORVEL_PRICE_PASSWORD");
    if (value && *value) {
        password = value;
        return true;
    }
    const char* fileName = std::getenv("QUORVEL_PRICE_PASSWORD_FILE");
    if (!fileName || !*fileName) {
        why = "No price list: neither QUORVEL_PRICE_PASSWORD nor QUORVEL_PRICE_PASSWORD_FILE is set.";
        return false;
    }
    std::ifstream file(fileName, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        why = std::string("No price list: the password file named by QUORVEL_PRICE_PASSWORD_FILE (") + fileName +
              ") cannot be read.";
        return false;
    }
    std::getline(file, password);
    while (!password.empty() && (password.back() == '\r' || password.back() == '\n')) password.pop_back();
    if (password.empty()) {
        why = std::string("No price list: the first line of the password file (") + fileName + ") is empty.";
        return false;
    }
    return true;
}

namespace {

// RC4 keyed by the MD5 of the password, from OpenSSL's legacy provider in a
// library context of its own (the caller's default context is not touched).
// Each step that fails reports its message to the sink; a cipher that could
// not be set up leaves the data it is given unchanged.
class PriceCipher {
public:
    using Sink = void (*)(const char* message, void* user);

    PriceCipher(const std::string& password, Sink sink, void* user) : sink_(sink), user_(user) {
        libctx_ = OSSL_LIB_CTX_new();
        if (libctx_) {
            legacy_ = OSSL_PROVIDER_load(libctx_, "legacy");
            default_ = OSSL_PROVIDER_load(libctx_, "default");
        }
        if (!libctx_ || !legacy_ || !default_) Fail("Error during CryptAcquireContext!");

        EVP_MD* md5 = libctx_ ? EVP_MD_fetch(libctx_, "MD5", nullptr) : nullptr;
        EVP_MD_CTX* hash = EVP_MD_CTX_new();
        const bool hashCreated = md5 && hash && EVP_DigestInit_ex(hash, md5, nullptr) == 1;
        if (!hashCreated) Fail("Error during CryptCreateHash!");
        const bool hashed = hashCreated && EVP_DigestUpdate(hash, password.data(), password.size()) == 1;
        if (!hashed) Fail("Error during CryptHashData!");

        unsigned char key[EVP_MAX_MD_SIZE];
        unsigned int keyLength = 0;
        EVP_CIPHER* rc4 = libctx_ ? EVP_CIPHER_fetch(libctx_, "RC4", nullptr) : nullptr;
        cipher_ = EVP_CIPHER_CTX_new();
        const bool derived = hashed && EVP_DigestFinal_ex(hash, key, &keyLength) == 1 && keyLength == 16 && rc4 &&
                             cipher_ && EVP_CIPHER_get_key_length(rc4) == 16 &&
                             EVP_DecryptInit_ex(cipher_, rc4, nullptr, key, nullptr) == 1;
        if (!derived) Fail("Error during CryptDeriveKey!");
        ready_ = derived;
        OPENSSL_cleanse(key, sizeof key);
        EVP_CIPHER_free(rc4);
        EVP_MD_CTX_free(hash);
        EVP_MD_free(md5);
    }

    ~PriceCipher() {
        EVP_CIPHER_CTX_free(cipher_);
        if (default_) OSSL_PROVIDER_unload(default_);
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        OSSL_LIB_CTX_free(libctx_);
    }

    PriceCipher(const PriceCipher&) = delete;
    PriceCipher& operator=(const PriceCipher&) = delete;

    bool Ready() const { return ready_; }

    // Transforms length bytes in place; final marks the last block of the
    // stream (possibly empty).  False when nothing was transformed.
    bool Transform(unsigned char* data, int length, bool final) {
        bool ok = ready_;
        int produced = 0;
        if (ok && length > 0) ok = EVP_DecryptUpdate(cipher_, data, &produced, data, length) == 1 && produced == length;
        if (ok && final) {
            unsigned char tail[EVP_MAX_BLOCK_LENGTH];
            int tailLength = 0;
            ok = EVP_DecryptFinal_ex(cipher_, tail, &tailLength) == 1 && tailLength == 0;
        }
        if (!ok) Fail("Error during CryptDecrypt!");
        return ok;
    }

private:
    void Fail(const char* message) {
        ERR_clear_error();
        sink_(message, user_);
    }

    Sink sink_;
    void* user_;
    OSSL_LIB_CTX* libctx_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
    OSSL_PROVIDER* default_ = nullptr;
    EVP_CIPHER_CTX* cipher_ = nullptr;
    bool ready_ = false;
};

void RecordMessage(const char* message, void*) { SetLastErrorText(message); }

void KeepFirstMessage(const char* message, void* user) {
    std::string& error = *static_cast<std::string*>(user);
    if (error.empty()) error = message;
}

constexpr std::size_t kBlockSize = 1000;

}  // namespace

bool ApplyPriceCipher(std::string& data, const std::string& password, std::string& error) {
    error.clear();
    PriceCipher cipher(password, KeepFirstMessage, &error);
    if (!cipher.Ready()) return false;
    std::size_t done = 0;
    do {
        const std::size_t length = std::min(kBlockSize, data.size() - done);
        if (!cipher.Transform(reinterpret_cast<unsigned char*>(data.data()) + done, static_cast<int>(length),
                              done + length == data.size()))
            return false;
        done += length;
    } while (done < data.size());
    return true;
}

int DecryptPriceFile(const std::string& source, const std::string& destination, const std::string& password) {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
        SetLastErrorText("Error opening price file!");
        return 0;
    }
    // The plain list is a secret: only its owner may read the file.
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (std::fclose(in) != 0) SetLastErrorText("Error closing source file");
        platform::SetLastSystemError(error);
        char message[64];
        std::snprintf(message, sizeof message, "Error opening temp file!ERR: N%d", error);
        SetLastErrorText(message);
        return 0;
    }

    {
        PriceCipher cipher(password, RecordMessage, nullptr);
        unsigned char buffer[kBlockSize];
        for (;;) {
            const std::size_t length = std::fread(buffer, 1, sizeof buffer, in);
            const bool readError = std::ferror(in) != 0;
            if (readError) SetLastErrorText("Error reading ciphertext!");
            const bool final = std::feof(in) != 0;
            // A block that cannot be decrypted is written as it was read.
            cipher.Transform(buffer, static_cast<int>(length), final);
            if (std::fwrite(buffer, 1, length, out) != length) SetLastErrorText("Error writing plaintext!");
            // A read error would never reach the end of the source.
            if (final || readError) break;
        }
        OPENSSL_cleanse(buffer, sizeof buffer);
    }

    if (std::fclose(in) != 0) SetLastErrorText("Error closing source file");
    if (std::fclose(out) != 0) SetLastErrorText("Error closing destination file");
    return 1;
}

void ReadPlainPriceList(std::string_view text, std::unordered_map<std::string, double>& prices,
                        std::unordered_map<std::string, double>& weights) {
    prices.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view view = text.substr(start, end - start);
        if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
        if (view.empty()) break;
        const std::string line(view);
        int pos = 0;
        const std::string code = TrimBlanks(NextField(line, pos, ";"));
        const double price = CatalogueDouble(NextField(line, pos, ";"));
        const double weight = CatalogueDouble(NextField(line, pos, ";"));
        prices[code] = price;
        weights[code] = weight;
        start = end + 1;
    }
}

namespace {

// Reads and decrypts the price file into memory.  False, with the message
// recorded, when the file cannot be read or the cipher cannot be set up.
bool DecryptPriceListInMemory(const std::string& password, std::string& plain) {
    plain.clear();
    std::FILE* in = std::fopen(kPriceFileName, "rb");
    if (!in) {
        SetLastErrorText("Error opening price file!");
        return false;
    }
    unsigned char buffer[kBlockSize];
    bool readError = false;
    for (;;) {
        const std::size_t length = std::fread(buffer, 1, sizeof buffer, in);
        plain.append(reinterpret_cast<const char*>(buffer), length);
        if (std::ferror(in)) {
            readError = true;
            break;
        }
        if (std::feof(in)) break;
    }
    if (std::fclose(in) != 0) SetLastErrorText("Error closing source file");
    if (readError) {
        SetLastErrorText("Error reading ciphertext!");
        return false;
    }
    std::string error;
    if (!ApplyPriceCipher(plain, password, error)) {
        SetLastErrorText(error);
        return false;
    }
    return true;
}

// The common loader of both pairs of maps.
bool LoadPriceMaps(PriceMap& prices, PriceMap& weights) {
    {
        std::ifstream probe(kPriceFileName, std::ios::in | std::ios::binary);
        if (!probe.is_open()) return false;
    }
    std::string password;
    std::string why;
    if (!GetPricePassword(password, why)) {
        theEngine.Trace(why);
        return false;
    }
    std::string plain;
    const bool decrypted = DecryptPriceListInMemory(password, plain);
    OPENSSL_cleanse(password.data(), password.size());
    if (!decrypted) {
        theEngine.Trace("No price list: " + g_strLastError);
        OPENSSL_cleanse(plain.data(), plain.size());
        return false;
    }
    ReadPlainPriceList(plain, prices, weights);
    OPENSSL_cleanse(plain.data(), plain.size());
    return true;
}

double LookUpPrice(const PriceMap& prices, const std::string& code) {
    if (IsPlaceholderCode(code)) return 0;
    const auto it = prices.find(code);
    return it == prices.end() ? kPriceNotListed : it->second;
}

double LookUpWeight(const PriceMap& weights, const std::string& code) {
    if (IsPlaceholderCode(code)) return 0;
    const auto it = weights.find(code);
    return it == weights.end() ? 0 : it->second;
}

}  // namespace

bool CSelectionEngine::LoadPriceList() { return LoadPriceMaps(m_mapPrice, m_mapWeight); }
bool LoadGlobalPriceList() { return LoadPriceMaps(g_mapPrice, g_mapWeight); }

double CSelectionEngine::GetPrice(const std::string& code) const { return LookUpPrice(m_mapPrice, code); }
double CSelectionEngine::GetWeight(const std::string& code) const { return LookUpWeight(m_mapWeight, code); }
double GetGlobalPrice(const std::string& code) { return LookUpPrice(g_mapPrice, code); }
double GetGlobalWeight(const std::string& code) { return LookUpWeight(g_mapWeight, code); }
