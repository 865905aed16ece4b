#include "tools/pricelist/whole_input.h"

#include <openssl/crypto.h>

#include <fstream>

#include "engine/core/price_list.h"

bool ReadWholeInput(const char* path, std::string& data, bool& tooLarge) {
    tooLarge = false;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) return false;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > kPriceFileLimit) {
            OPENSSL_cleanse(data.data(), data.size());
            data.clear();
            tooLarge = true;
            return false;
        }
    }
    return !in.bad();
}
