// The price-list cipher and the decryption of a price file into a file.
#pragma once

#include <cstddef>
#include <string>

// The price-list cipher: RC4 with the 128-bit key that is the MD5 of the
// password's bytes.  A stream cipher, so the same call encrypts and
// decrypts.  False, with the message of the failing step in error and the
// data unchanged, when the cipher cannot be set up.
bool ApplyPriceCipher(std::string& data, const std::string& password, std::string& error);

// The same from size bytes at in to out (the same place or apart).  False,
// with the first failing step's message in error, when the cipher cannot be
// set up (out untouched) or a block fails.
bool TransformPriceBytes(const char* in, char* out, std::size_t size, const std::string& password, std::string& error);

// Decrypts the file source into the file destination (created with owner
// access only).  1 when both files could be opened, 0 otherwise; every
// failing step records its message with SetLastErrorText.
int DecryptPriceFile(const std::string& source, const std::string& destination, const std::string& password);
// Stores a copy of the message in g_strLastError.
void SetLastErrorText(const std::string& message);
