#pragma once
// The string cipher as the fuzz targets run it: the same file format, made
// faster. The format derives each value's key from the passphrase and the
// value's own salt in 200 hash rounds, about a tenth of a millisecond, so a
// target that reads and writes a few hundred values managed only a few dozen
// inputs a second. Here:
// - deciphering remembers what each text gave (the fuzzer changes a few
//   bytes of a file; the other values decipher as before), and the library
//   deciphers everything new;
// - enciphering takes its salts from a fixed series whose keys are derived
//   once. Within one input the same text never gets the same salt twice, so
//   every encipherment of an input differs, as the program relies on.
// Each salt's first use is checked against the library's own decryptor.

#include <string>
#include <string_view>

namespace fuzzsupport {

// Installs the fast cipher (once per process).
void useFastCipher();
// Called at the start of every input: the salt series starts again.
void newCipherInput();
// Appends `text` enciphered as CStringCipher::Encrypt does it.
void appendEnciphered(std::string_view text, std::string& out);

} // namespace fuzzsupport
