// quorvel-pricelist: maintenance tool for the encrypted price list.
//
//   quorvel-pricelist encrypt PLAIN OUT   plain list (code;price;weight) -> "datapr.dat"
//   quorvel-pricelist decrypt IN OUT      "datapr.dat" -> plain list (owner-only file)
//
// The password is the engine's setting: QUORVEL_PRICE_PASSWORD, else the
// first line of the file named by QUORVEL_PRICE_PASSWORD_FILE.
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/price_cipher.h"
#include "engine/core/price_list.h"
#include "engine/core/price_password.h"
#include "tools/pricelist/whole_input.h"

namespace {

int Usage() {
    std::cerr << "usage: quorvel-pricelist encrypt PLAIN OUT\n"
                 "       quorvel-pricelist decrypt IN OUT\n"
                 "The password comes from QUORVEL_PRICE_PASSWORD, else from the first line of the\n"
                 "file named by QUORVEL_PRICE_PASSWORD_FILE.\n";
    return 2;
}

// Writes the data to a new file beside the target, then renames it over the
// target, so a failed run never leaves half a file.
bool WriteWhole(const std::string& path, const std::string& data, mode_t mode) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// The engine stops reading the list at the first empty line.
void WarnAboutEmptyLines(const std::string& plain, const char* path) {
    std::size_t line = 1;
    for (std::size_t start = 0; start < plain.size(); ++line) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string::npos) end = plain.size();
        const std::size_t length = end - start - (end > start && plain[end - 1] == '\r' ? 1 : 0);
        if (length == 0) {
            std::cerr << "warning: " << path << " line " << line
                      << " is empty: the engine ignores every line from there on\n";
            return;
        }
        start = end + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Usage();
    const std::string command = argv[1];
    const bool encrypt = command == "encrypt";
    if (!encrypt && command != "decrypt") return Usage();

    std::string password;
    std::string why;
    if (!GetPricePassword(password, why)) {
        std::cerr << "quorvel-pricelist: " << why << '\n';
        return 1;
    }
    std::string data;
    bool tooLarge = false;
    if (!ReadWholeInput(argv[2], data, tooLarge)) {
        const std::string reason = tooLarge ? "longer than the engine reads of a price list (" +
                                                  std::to_string(kPriceFileLimit >> 20) + " MiB)"
                                            : std::strerror(errno);
        std::cerr << "quorvel-pricelist: cannot read " << argv[2] << ": " << reason << '\n';
        return 1;
    }
    if (encrypt) WarnAboutEmptyLines(data, argv[2]);

    std::string error;
    const bool transformed = ApplyPriceCipher(data, password, error);
    OPENSSL_cleanse(password.data(), password.size());
    if (!transformed) {
        OPENSSL_cleanse(data.data(), data.size());  // the input as it was read
        std::cerr << "quorvel-pricelist: " << error << " (is OpenSSL's legacy provider installed?)\n";
        return 1;
    }
    // A decrypted list is a secret: owner access only.
    const bool written = WriteWhole(argv[3], data, encrypt ? 0644 : 0600);
    if (!encrypt) OPENSSL_cleanse(data.data(), data.size());
    if (!written) {
        std::cerr << "quorvel-pricelist: cannot write " << argv[3] << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    return 0;
}
