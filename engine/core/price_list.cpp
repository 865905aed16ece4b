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

#include <sys/random.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/core/catalogue.h"
#include "engine/core/engine.h"
#include "engine/core/globals.h"
#include "platform/system.h"

bool IsPlaceholderCode(const std::string& code) {
    return code.empty() || code == "NO INLET KIT AVAILABLE" || code == "ALREADY INCLUDED IN VALVE ASSEMBLY" ||
           code == "CONTACT TAVEX" || code == "NOT USED" || code == "N.A.";
}

void SetLastErrorText(const std::string& message) { g_strLastError = message; }

namespace {

// The first line of the password file, line end excluded; false with why
// set when the file cannot be read or its first line is empty or longer
// than kPasswordLineLimit.  Reads at most kPasswordLineLimit + 2 bytes, and
// never waits for a writer (a pipe without one reads as empty).
bool ReadPasswordLine(const char* fileName, std::string& password, std::string& why) {
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::string("No price list: the password file named by QUORVEL_PRICE_PASSWORD_FILE (") + fileName +
              ") cannot be read.";
        return false;
    }
    // Room for a line of the limit and its line end.
    char buffer[kPasswordLineLimit + 2];
    std::size_t length = 0;
    bool failed = false;
    while (length < sizeof buffer && !std::memchr(buffer, '\n', length)) {
        const ssize_t got = ::read(fd, buffer + length, sizeof buffer - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN) failed = true;
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
    }
    ::close(fd);
    const char* newline = static_cast<const char*>(std::memchr(buffer, '\n', length));
    std::size_t lineLength = newline ? static_cast<std::size_t>(newline - buffer) : length;
    while (lineLength > 0 && buffer[lineLength - 1] == '\r') --lineLength;
    bool ok = false;
    if (failed) {
        why = std::string("No price list: the password file named by QUORVEL_PRICE_PASSWORD_FILE (") + fileName +
              ") cannot be read.";
    } else if ((!newline && length == sizeof buffer) || lineLength > kPasswordLineLimit) {
        why = std::string("No price list: the first line of the password file (") + fileName + ") is longer than " +
              std::to_string(kPasswordLineLimit) + " bytes.";
    } else if (lineLength == 0) {
        why = std::string("No price list: the first line of the password file (") + fileName + ") is empty.";
    } else {
        password.assign(buffer, lineLength);
        ok = true;
    }
    OPENSSL_cleanse(buffer, sizeof buffer);
    return ok;
}

}  // namespace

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
    return ReadPasswordLine(fileName, password, why);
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

    // Transforms length bytes from in to out (the same place or apart);
    // final marks the last block of the stream (possibly empty).  False when
    // nothing was transformed.
    bool Transform(const unsigned char* in, unsigned char* out, int length, bool final) {
        bool ok = ready_;
        int produced = 0;
        if (ok && length > 0) ok = EVP_DecryptUpdate(cipher_, out, &produced, in, length) == 1 && produced == length;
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

// Transforms size bytes from in to out (the same place or apart) in blocks
// of kBlockSize.  False, with the first failing step's message in error,
// when the cipher cannot be set up (out untouched) or a block fails.
bool TransformPriceBytes(const char* in, char* out, std::size_t size, const std::string& password,
                         std::string& error) {
    error.clear();
    PriceCipher cipher(password, KeepFirstMessage, &error);
    if (!cipher.Ready()) return false;
    std::size_t done = 0;
    do {
        const std::size_t length = std::min(kBlockSize, size - done);
        if (!cipher.Transform(reinterpret_cast<const unsigned char*>(in) + done,
                              reinterpret_cast<unsigned char*>(out) + done, static_cast<int>(length),
                              done + length == size))
            return false;
        done += length;
    } while (done < size);
    return true;
}

}  // namespace

bool ApplyPriceCipher(std::string& data, const std::string& password, std::string& error) {
    return TransformPriceBytes(data.data(), data.data(), data.size(), password, error);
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
        const int error = platform::WindowsErrorFromErrno(errno);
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
            cipher.Transform(buffer, buffer, static_cast<int>(length), final);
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

// ---- The plain list -----------------------------------------------------

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Wipes a buffer that holds a secret on every way out, an exception too.
class WipeOnExit {
public:
    WipeOnExit(void* data, std::size_t size) : data_(data), size_(size) {}
    explicit WipeOnExit(std::string& text) : WipeOnExit(text.data(), text.size()) {}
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

// For a number that std::from_chars read (result, value): true when it
// lies beyond every double, an infinity or an exponent out of range upward.
// Out of range downward (below the smallest double) is not beyond: it
// reads 0.
bool BeyondEveryDouble(std::string_view number, std::from_chars_result result, double value) {
    if (result.ec == std::errc()) return std::isinf(value);
    if (result.ec != std::errc::result_out_of_range) return false;
    // Where the first significant digit stands against the point (1 for
    // "5", -2 for "0.005"), then the exponent: the sum is positive for a
    // number too large and negative for one too small.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    long long position = 0;
    bool significant = false;
    bool point = false;
    const char* p = number.data();
    const char* const end = result.ptr;
    if (p < end && *p == '-') ++p;
    for (; p < end && (isDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        if (*p != '0') significant = true;
        if (significant && !point) ++position;
        else if (!significant && point) --position;
    }
    long long exponent = 0;
    bool negative = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        for (; p < end && isDigit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
    }
    return position + (negative ? -exponent : exponent) > 0;
}

// A number field read like the catalogue's numbers (CatalogueDouble):
// std::from_chars when it takes the whole field, else CatalogueDouble
// itself, so the value is always the same, except for a number beyond
// every double, which gives an infinity.  wellFormed: the field (blanks and
// a leading '+' aside) is one finite decimal number.
double PlainNumber(std::string_view field, bool& wellFormed) {
    const char* const end = field.data() + field.size();
    double value = 0;
    auto result = std::from_chars(field.data(), end, value);
    if (result.ec == std::errc() && result.ptr == end && std::isfinite(value)) {
        wellFormed = true;
        return value;
    }
    std::string_view number = Trimmed(field);
    if (number.size() > 1 && number[0] == '+' && number[1] != '-') number.remove_prefix(1);
    double checked = 0;
    result = std::from_chars(number.data(), number.data() + number.size(), checked);
    const bool whole = !number.empty() && result.ptr == number.data() + number.size();
    wellFormed = whole && result.ec == std::errc() && std::isfinite(checked);
    // The catalogue reads such a number as 0; a price or weight beyond every
    // double is beyond any sane one, and its row is malformed.
    if (whole && BeyondEveryDouble(number, result, checked)) return HUGE_VAL;
    return CatalogueDouble(field);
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
    number.empty = Trimmed(field).empty();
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

std::size_t PriceTable::Slot(std::string_view code) const {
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
        if (!code.empty() && (static_cast<unsigned char>(code.front()) <= ' ' ||
                              static_cast<unsigned char>(code.back()) <= ' '))
            code = Trimmed(code);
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
        const std::size_t mask = table->index_.size() - 1;
        std::size_t slot = HashCode(code) & mask;
        while (table->index_[slot] != 0 && table->Code(table->entries_[table->index_[slot] - 1]) != code)
            slot = (slot + 1) & mask;
        if (table->index_[slot] != 0) {
            // A later row of a code replaces its values.
            Entry& entry = table->entries_[table->index_[slot] - 1];
            entry.values[PriceMap::kPrice] = price.value;
            entry.values[PriceMap::kWeight] = weight.value;
            continue;
        }
        // Short codes in one go: text and codes are padded.
        if (code.size() <= kPadding)
            std::memcpy(table->codes_.get() + table->codesSize_, code.data(), kPadding);
        else
            std::memcpy(table->codes_.get() + table->codesSize_, code.data(), code.size());
        table->entries_.push_back(Entry{static_cast<std::uint32_t>(table->codesSize_),
                                        static_cast<std::uint32_t>(code.size()), {price.value, weight.value}});
        table->codesSize_ += code.size();
        table->index_[slot] = static_cast<std::uint32_t>(table->entries_.size());
    }
    // Nothing of the text stays behind the last code.
    std::memset(table->codes_.get() + table->codesSize_, 0, kPadding);
    return readable == 0 ? std::make_shared<PriceTable>() : table;
}

// ---- Maps ---------------------------------------------------------------

void PriceMap::clear() {
    table_.reset();
    own_.clear();
}

void PriceMap::Own() {
    if (!table_) return;
    own_.clear();
    own_.reserve(table_->Size());
    for (const PriceTable::Entry& entry : table_->Entries())
        own_.emplace(std::string(table_->Code(entry)), entry.values[column_]);
    table_.reset();
}

double& PriceMap::operator[](const std::string& code) {
    Own();
    return own_[code];
}

std::size_t PriceMap::erase(const std::string& code) {
    Own();
    return own_.erase(code);
}

const double* PriceMap::Find(const std::string& code) const {
    if (table_) {
        const PriceTable::Entry* entry = table_->Find(code);
        return entry ? &entry->values[column_] : nullptr;
    }
    const auto it = own_.find(code);
    return it == own_.end() ? nullptr : &it->second;
}

double PriceMap::at(const std::string& code) const {
    const double* value = Find(code);
    if (!value) throw std::out_of_range("PriceMap::at: " + code);
    return *value;
}

void PriceMap::Share(std::shared_ptr<const PriceTable> table, Column column) {
    own_.clear();
    table_ = table && !table->Empty() ? std::move(table) : nullptr;
    column_ = column;
}

void PriceMap::Update(const std::shared_ptr<const PriceTable>& table, Column column) {
    if (!table || table->Empty()) return;
    if (empty() || (table_ == table && column_ == column)) {
        Share(table, column);
        return;
    }
    Own();
    for (const PriceTable::Entry& entry : table->Entries())
        own_.insert_or_assign(std::string(table->Code(entry)), entry.values[column]);
}

void ReadPlainPriceList(std::string_view text, PriceMap& prices, PriceMap& weights) {
    const std::shared_ptr<const PriceTable> table = PriceTable::Read(text);
    prices.Share(table, PriceMap::kPrice);
    weights.Update(table, PriceMap::kWeight);
}

// ---- Loaders ------------------------------------------------------------

namespace {

// Bytes that are not cleared when allocated.
struct Bytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view View() const { return {data.get(), size}; }
};

// Reads the whole price file.  opened: the file could be opened (nothing
// is recorded when it could not); false with "Error reading ciphertext!"
// recorded on a read error or when the file is longer than kPriceFileLimit.
// A pipe is not waited for.
bool ReadPriceFile(Bytes& bytes, bool& opened) {
    const int fd = ::open(kPriceFileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    opened = fd >= 0;
    if (!opened) return false;
    struct stat st {};
    std::size_t capacity = 64 * 1024;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        capacity = std::min(static_cast<std::size_t>(st.st_size), kPriceFileLimit) + 1;
    bytes.data.reset(new char[capacity]);
    bytes.size = 0;
    bool ok = true;
    for (;;) {
        if (bytes.size == capacity) {
            // The file grew, or its size was not known.
            if (capacity > kPriceFileLimit) {
                ok = false;
                break;
            }
            const std::size_t larger = std::min(capacity * 2, kPriceFileLimit + 1);
            std::unique_ptr<char[]> data(new char[larger]);
            std::memcpy(data.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(data);
            capacity = larger;
        }
        const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && errno != EAGAIN) ok = false;
        if (got <= 0) break;
        bytes.size += static_cast<std::size_t>(got);
    }
    if (::close(fd) != 0) SetLastErrorText("Error closing source file");
    if (!ok) SetLastErrorText("Error reading ciphertext!");
    return ok;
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
    const std::uint64_t tag = HashCode(salted);
    OPENSSL_cleanse(salted.data(), salted.size());
    return tag;
}

// The price list read last in this process.  Both pairs of maps share its
// table, so "datapr.dat" is decrypted and read once as long as it holds the
// same bytes and the password stays the same.
struct LoadedPriceList {
    Bytes encrypted;
    std::uint64_t passwordTag = 0;
    std::shared_ptr<const PriceTable> table;
};
std::unique_ptr<LoadedPriceList> g_loadedPriceList;

// The common loader of both pairs of maps.
bool LoadPriceMaps(PriceMap& prices, PriceMap& weights) {
    Bytes encrypted;
    bool opened = false;
    const bool read = ReadPriceFile(encrypted, opened);
    if (!opened) return false;
    std::string password;
    std::string why;
    if (!GetPricePassword(password, why)) {
        theEngine.Trace(why);
        return false;
    }
    const WipeOnExit wipePassword(password);
    if (!read) {
        theEngine.Trace("No price list: " + g_strLastError);
        return false;
    }
    const std::uint64_t tag = PasswordTag(password);
    std::shared_ptr<const PriceTable> table;
    if (g_loadedPriceList && g_loadedPriceList->passwordTag == tag &&
        g_loadedPriceList->encrypted.View() == encrypted.View()) {
        table = g_loadedPriceList->table;
    } else {
        Bytes plain{std::unique_ptr<char[]>(new char[encrypted.size + PriceTable::kPadding]), encrypted.size};
        const WipeOnExit wipePlain(plain.data.get(), plain.size);
        std::memset(plain.data.get() + plain.size, 0, PriceTable::kPadding);
        std::string error;
        if (!TransformPriceBytes(encrypted.data.get(), plain.data.get(), plain.size, password, error)) {
            SetLastErrorText(error);
            theEngine.Trace("No price list: " + g_strLastError);
            return false;
        }
        table = PriceTable::ReadPadded(plain.data.get(), plain.size);
        if (!table->Empty()) g_loadedPriceList.reset(new LoadedPriceList{std::move(encrypted), tag, table});
    }
    prices.Share(table, PriceMap::kPrice);
    weights.Update(table, PriceMap::kWeight);
    if (table->Empty())
        theEngine.Trace("No price list: the price list could not be read (wrong password or damaged file).");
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

bool CSelectionEngine::LoadPriceList() { return LoadPriceMaps(m_mapPrice, m_mapWeight); }
bool LoadGlobalPriceList() { return LoadPriceMaps(g_mapPrice, g_mapWeight); }

double CSelectionEngine::GetPrice(const std::string& code) const { return LookUpPrice(m_mapPrice, code); }
double CSelectionEngine::GetWeight(const std::string& code) const { return LookUpWeight(m_mapWeight, code); }
double GetGlobalPrice(const std::string& code) { return LookUpPrice(g_mapPrice, code); }
double GetGlobalWeight(const std::string& code) { return LookUpWeight(g_mapWeight, code); }
