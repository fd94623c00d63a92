// A stand-in encryption plug-in for the tests: a password-keyed XOR behind a
// small header that tells a wrong password. Not a cipher; it only has to keep
// the interface's promises. It also counts its calls for the tests.
#include "platform/plugin.h"

#include <cstdlib>
#include <cstring>

namespace {

// These counters are static data of the library, so each loaded copy counts for itself from zero.
int g_decryptCalls = 0;
std::size_t g_lastDecryptLength = 0;
int g_freeCalls = 0;

const unsigned char kMagic[4] = {'V', 'T', 'P', '1'};

unsigned hashOf(const char* password)
{
    // Unsigned arithmetic wraps on overflow, so any length works; an empty password hashes to this
    // start value.
    unsigned h = 2166136261u;
    for (const char* p = password; *p; ++p)
        h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

unsigned char keyByte(const char* password, std::size_t len, std::size_t i)
{
    // An empty password has no character to pick, and i % 0 would be undefined. Example: password
    // "ab", i = 3: 3 % 2 = 1 picks 'b' (0x62), 3 * 131 + 7 = 400 is cut to 0x90, and the key byte
    // is 0xF2.
    const unsigned char k = len ? static_cast<unsigned char>(password[i % len]) : 0;
    return static_cast<unsigned char>(k ^ ((i * 131 + 7) & 0xFF));
}

int encrypt(const unsigned char* in, std::size_t n, const char* password, unsigned char** out, std::size_t* outLen)
{
    const std::size_t len = std::strlen(password);
    // Eight bytes go to the header: magic, then password hash. The caller owns the buffer.
    auto* buf = static_cast<unsigned char*>(std::malloc(n + 8));
    if (!buf)
        return 0;
    const unsigned h = hashOf(password);
    std::memcpy(buf, kMagic, 4);
    std::memcpy(buf + 4, &h, 4);
    for (std::size_t i = 0; i < n; ++i)
        buf[8 + i] = in[i] ^ keyByte(password, len, i);
    *out = buf;
    *outLen = n + 8;
    return 1;
}

int decrypt(const unsigned char* in, std::size_t n, const char* password, unsigned char** out, std::size_t* outLen)
{
    // Counted before the checks, so refused input counts too.
    ++g_decryptCalls;
    g_lastDecryptLength = n;
    const unsigned h = hashOf(password);
    // The length is tested first, which keeps memcmp from reading past short input.
    if (n < 8 || std::memcmp(in, kMagic, 4) != 0 || std::memcmp(in + 4, &h, 4) != 0)
        return 0;
    const std::size_t len = std::strlen(password);
    // The extra byte holds a closing zero that outLen leaves out.
    auto* buf = static_cast<unsigned char*>(std::malloc(n - 8 + 1));
    if (!buf)
        return 0;
    for (std::size_t i = 0; i < n - 8; ++i)
        buf[i] = in[8 + i] ^ keyByte(password, len, i);
    buf[n - 8] = 0;
    *out = buf;
    *outLen = n - 8;
    return 1;
}

void freeBuffer(unsigned char** buffer)
{
    // A call on a null pointer frees nothing but still counts.
    ++g_freeCalls;
    std::free(*buffer);
    *buffer = nullptr;
}

void reserved() {}

const VelmoraEncryptionInterface kInterface = {reserved, encrypt, decrypt, freeBuffer};

} // namespace

extern "C" {
__attribute__((visibility("default"))) const VelmoraEncryptionInterface* CreateEncryptionInterface(void)
{
    return &kInterface;
}
__attribute__((visibility("default"))) int GetInterfaceVersion(void)
{
    return plat::kEncryptionInterfaceVersion;
}
__attribute__((visibility("default"))) int TestPluginDecryptCalls(void)
{
    return g_decryptCalls;
}
__attribute__((visibility("default"))) std::size_t TestPluginLastDecryptLength(void)
{
    return g_lastDecryptLength;
}
__attribute__((visibility("default"))) int TestPluginFreeCalls(void)
{
    return g_freeCalls;
}
}
