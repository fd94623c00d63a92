#pragma once
// Base64 with the alphabet and "=" padding of RFC 2045, carrying the bytes of
// an encrypted XML file as text. The encoder writes one line without breaks.
// The decoder drops the "=" at the end, skips the bytes 7 to 13 and 32
// wherever they stand, reads a byte with the high bit set as the character
// with that bit cleared, and skips any other byte outside the alphabet.

#include <cstddef>
#include <string>
#include <string_view>

class CBase64Coder {
public:
    virtual ~CBase64Coder() = default;

    // Encode of a zero-terminated text without its terminator.
    void EncodeText(const char* text);
    void Encode(const void* bytes, std::size_t count);
    void DecodeText(const char* text);
    void Decode(const char* text, std::size_t count);

    // The raw bytes and their count.
    const unsigned char* GetDecoded(std::size_t& length) const;
    const unsigned char* GetRawBuffer() const;
    std::size_t GetDecodedLength() const { return m_rawLength; }
    // The Base64 text, zero-terminated.
    const char* GetEncoded() const;

    static bool IsWhiteSpace(unsigned char c) { return (c >= 7 && c <= 13) || c == 32; }

protected:
    // A buffer for `size` bytes (grown to whole blocks of 4096, zero-filled), length 0.
    void PrepareText(std::size_t size);
    void PrepareRaw(std::size_t size);
    void SetText(const char* text, std::size_t count);
    void SetRaw(const void* bytes, std::size_t count);

    // Up to three bytes to four characters ("=" for the missing ones) and back.
    static void EncodeGroup(const unsigned char* in, std::size_t count, char* out);
    static std::size_t DecodeGroup(const char* in, std::size_t count, unsigned char* out);
    static void SplitGroup(const unsigned char in[3], unsigned char six[4]);
    static void JoinGroup(const unsigned char six[4], unsigned char out[3]);

private:
    std::string m_raw;
    std::size_t m_rawLength = 0;
    std::string m_text;
    std::size_t m_textLength = 0;
};
