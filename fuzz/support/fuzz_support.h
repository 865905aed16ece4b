// Shared set-up of the engine fuzz targets: a private copy of the sample
// catalogue as the current directory, the sample price-list password and
// silent message boxes.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel_fuzz {

// Call from LLVMFuzzerInitialize with its arguments.  Copies every file of
// the sample catalogue (QUORVEL_DATA_DIR) into a fresh temporary folder,
// removed when the process ends.  Sets QUORVEL_PRICE_PASSWORD to the sample
// password and silences the engine's message boxes.  Adds
// -artifact_prefix=<current directory>/ to libFuzzer's arguments unless one
// is given: a failing input that is written while a run is in the private
// catalogue then still lands where the user started the target.  Returns
// the folder.
const std::filesystem::path& UsePrivateCatalogue(int* argc, char*** argv, const char* stem);

// The private catalogue as the current directory for one run; the previous
// one comes back at the end, so that libFuzzer's relative corpus paths and
// the failing inputs it writes stay where the user started it.
class InCatalogue {
public:
    InCatalogue();
    ~InCatalogue();
    InCatalogue(const InCatalogue&) = delete;
    InCatalogue& operator=(const InCatalogue&) = delete;

private:
    int previous_;
};

// The whole content of a file of the private catalogue.
std::string ReadCatalogueFile(const std::string& name);
// Replaces a file of the private catalogue.
void WriteCatalogueFile(const std::string& name, const std::string& content);

}  // namespace quorvel_fuzz
