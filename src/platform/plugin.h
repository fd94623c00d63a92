#pragma once
// Shared-library plug-ins, loaded only from the program folder and never by a
// bare name through the library search path (a library planted anywhere on
// that path must not run inside the program).
//
// The encryption plug-in is "EncryptDecrypt.so" in the program folder. It is
// a shared library with a plain C interface:
//
//   extern "C" const VelmoraEncryptionInterface* CreateEncryptionInterface(void);
//   extern "C" int GetInterfaceVersion(void);   // returns kEncryptionInterfaceVersion
//
// CreateEncryptionInterface returns a table that stays valid while the
// library is loaded (it is never unloaded). Every operation returns nonzero
// for success and 0 for failure:
//
//   Encrypt(input, inputLength, password, &output, &outputLength)
//   Decrypt(input, inputLength, password, &output, &outputLength)
//       `password` is a zero-terminated Windows-1252 text (possibly empty).
//       On success *output points to a buffer the plug-in allocated and
//       *outputLength holds its byte count; the program hands it back with
//       FreeBuffer. Decrypt's output is read as a zero-terminated text (the
//       program reads no further than *outputLength).
//   FreeBuffer(&output)
//       frees a buffer from Encrypt or Decrypt and sets the pointer to null.
//
// The first slot, `Reserved`, is never called.

#include <cstddef>
#include <string>
#include <string_view>

extern "C" {

struct VelmoraEncryptionInterface {
    void (*Reserved)(void);
    int (*Encrypt)(const unsigned char* input, std::size_t inputLength, const char* password,
                   unsigned char** output, std::size_t* outputLength);
    int (*Decrypt)(const unsigned char* input, std::size_t inputLength, const char* password,
                   unsigned char** output, std::size_t* outputLength);
    void (*FreeBuffer)(unsigned char** buffer);
};

typedef const VelmoraEncryptionInterface* (*CreateEncryptionInterfaceFn)(void);
typedef int (*GetInterfaceVersionFn)(void);

} // extern "C"

namespace plat {

inline constexpr std::string_view kEncryptionPluginFile = "EncryptDecrypt.so";
inline constexpr int kEncryptionInterfaceVersion = 1;

// Loads `fileName` (one path component) from the program folder. Returns the
// library handle, or nullptr with a reason in `error`. The library stays loaded.
void* loadProgramFolderLibrary(std::string_view fileName, std::string* error = nullptr);
// An exported symbol of a loaded library, or nullptr.
void* librarySymbol(void* library, const char* name);

// The encryption plug-in's interface, or nullptr when the library is missing,
// lacks "CreateEncryptionInterface", reports another interface version, or
// returns no interface.
const VelmoraEncryptionInterface* loadEncryptionInterface();

} // namespace plat
