// The price-list cipher (RC4 keyed by the MD5 of the password, from
// OpenSSL's legacy provider) and the file decryptor.
#include "engine/core/price_cipher.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/core/globals.h"
#include "platform/system.h"

void SetLastErrorText(const std::string& message) { g_strLastError = message; }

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

}  // namespace

// In blocks of kBlockSize.
bool TransformPriceBytes(const char* in, char* out, std::size_t size, const std::string& password, std::string& error) {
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
