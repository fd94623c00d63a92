/*
 * Converts between raw bytes and Base64 text through two kept buffers, one for each form, with
 * separate lengths because the buffers are larger than their contents. Encode copies the input to
 * the raw buffer and fills the text buffer in groups of three bytes; Decode stores the text
 * without white space and fills the raw buffer in groups of four characters. Each conversion
 * overwrites both buffers, so the pointers handed out by the getters hold only until the next one.
 */
#include "core/base64coder.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextetOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

void prepare(std::string& buffer, std::size_t size)
{
    // The new size always exceeds the one asked for: 4096 bytes get 8192. With the zero fill this
    // leaves a terminator behind the text.
    if (buffer.size() <= size)
        buffer.resize((size / 4096 + 1) * 4096);
    std::memset(buffer.data(), 0, buffer.size());
}

} // namespace

void CBase64Coder::PrepareText(std::size_t size)
{
    prepare(m_text, size);
    m_textLength = 0;
}

void CBase64Coder::PrepareRaw(std::size_t size)
{
    prepare(m_raw, size);
    m_rawLength = 0;
}

void CBase64Coder::SetRaw(const void* bytes, std::size_t count)
{
    PrepareRaw(count);
    if (count)
        std::memcpy(m_raw.data(), bytes, count);
    m_rawLength = count;
}

void CBase64Coder::SetText(const char* text, std::size_t count)
{
    PrepareText(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsWhiteSpace(c))
            m_text[m_textLength++] = static_cast<char>(c);
    }
}

void CBase64Coder::SplitGroup(const unsigned char in[3], unsigned char six[4])
{
    // The bytes 77, 97, 110 become the sextets 19, 22, 5, 46, written as TWFu.
    six[0] = in[0] >> 2;
    six[1] = static_cast<unsigned char>(((in[0] & 0x03) << 4) | (in[1] >> 4));
    six[2] = static_cast<unsigned char>(((in[1] & 0x0F) << 2) | (in[2] >> 6));
    six[3] = in[2] & 0x3F;
}

void CBase64Coder::JoinGroup(const unsigned char six[4], unsigned char out[3])
{
    // The casts cut off bits pushed past the byte: 22 << 4 with 5 >> 2 is 353, kept as 97.
    out[0] = static_cast<unsigned char>((six[0] << 2) | (six[1] >> 4));
    out[1] = static_cast<unsigned char>((six[1] << 4) | (six[2] >> 2));
    out[2] = static_cast<unsigned char>((six[2] << 6) | six[3]);
}

void CBase64Coder::EncodeGroup(const unsigned char* in, std::size_t count, char* out)
{
    unsigned char bytes[3] = {0, 0, 0};
    std::memcpy(bytes, in, count);
    unsigned char six[4];
    SplitGroup(bytes, six);
    // Count bytes fill count + 1 characters, so the single byte 77 gives TQ==.
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = i <= count ? kAlphabet[six[i]] : '=';
}

std::size_t CBase64Coder::DecodeGroup(const char* in, std::size_t count, unsigned char* out)
{
    if (count < 2)
        return 0; // six bits make no byte
    unsigned char six[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i)
        six[i] = static_cast<unsigned char>(sextetOf(static_cast<unsigned char>(in[i])));
    unsigned char bytes[3];
    JoinGroup(six, bytes);
    // Two characters give one byte and three give two; their leftover low bits are dropped.
    std::memcpy(out, bytes, count - 1);
    return count - 1;
}

void CBase64Coder::Encode(const void* bytes, std::size_t count)
{
    SetRaw(bytes, count);
    PrepareText((count + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const unsigned char*>(m_raw.data());
    for (std::size_t i = 0; i < count; i += 3) {
        EncodeGroup(in + i, count - i < 3 ? count - i : 3, m_text.data() + m_textLength);
        m_textLength += 4;
    }
}

void CBase64Coder::EncodeText(const char* text)
{
    Encode(text, text ? std::strlen(text) : 0);
}

void CBase64Coder::Decode(const char* text, std::size_t count)
{
    SetText(text, count);
    while (m_textLength > 0 && m_text[m_textLength - 1] == '=')
        --m_textLength;
    // Room for whole groups and a rest: 7 characters reserve 6 bytes and use at most 5.
    PrepareRaw(m_textLength / 4 * 3 + 3);

    char group[4];
    std::size_t inGroup = 0;
    for (std::size_t i = 0; i < m_textLength; ++i) {
        const auto c = static_cast<unsigned char>(m_text[i] & 0x7F);
        // Skipped before grouping, so a stray character does not shift the bits of those after it.
        if (sextetOf(c) < 0)
            continue;
        group[inGroup++] = static_cast<char>(c);
        if (inGroup == 4) {
            m_rawLength += DecodeGroup(group, 4, reinterpret_cast<unsigned char*>(m_raw.data()) + m_rawLength);
            inGroup = 0;
        }
    }
    // An empty or single-character rest adds nothing.
    m_rawLength += DecodeGroup(group, inGroup, reinterpret_cast<unsigned char*>(m_raw.data()) + m_rawLength);
}

void CBase64Coder::DecodeText(const char* text)
{
    Decode(text, text ? std::strlen(text) : 0);
}

const unsigned char* CBase64Coder::GetDecoded(std::size_t& length) const
{
    length = m_rawLength;
    return GetRawBuffer();
}

const unsigned char* CBase64Coder::GetRawBuffer() const
{
    return reinterpret_cast<const unsigned char*>(m_raw.data());
}

const char* CBase64Coder::GetEncoded() const
{
    return m_text.empty() ? "" : m_text.data();
}
