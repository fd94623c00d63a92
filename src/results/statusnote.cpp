#include "results/statusnote.h"

#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/sha.h>

#include <filesystem>

namespace statusnote {

namespace {

constexpr const char* kSection = "Statusaenderung";
constexpr const char* kDigestKey = "Pruefsumme_Veranstaltung";

// A value as the key file reads it back. Every value is ended by ";", as
// notes have always been written, not only those that hold one.
std::string stored(std::string_view value)
{
    return CIniTextFile::StoredValue(value, true);
}

} // namespace

std::string EventFileDigest(const std::string& eventPath)
{
    if (eventPath.empty())
        return {};
    const std::optional<std::string> bytes = plat::readFile(eventPath, plat::FileKind::EventFile);
    if (!bytes)
        return {};
    CryptoPP::byte digest[CryptoPP::SHA256::DIGESTSIZE];
    CryptoPP::SHA256().CalculateDigest(digest, reinterpret_cast<const CryptoPP::byte*>(bytes->data()),
                                       bytes->size());
    std::string hex;
    CryptoPP::HexEncoder encoder(new CryptoPP::StringSink(hex), false);
    encoder.Put(digest, sizeof digest);
    encoder.MessageEnd();
    return hex;
}

plat::WriteResult Write(const std::string& path, const Note& note)
{
    std::string text = std::string("[") + kSection + "]\r\nVeranstaltung=" + stored(note.eventName)
                       + "\r\nStartnummer=" + stored(note.startNumber) + "\r\nStatus=" + stored(note.statusKey)
                       + "\r\n";
    if (note.eventDigest)
        text += std::string(kDigestKey) + "=" + stored(*note.eventDigest) + "\r\n";
    return plat::writeFileAtomic(path, text);
}

bool Remove(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(plat::fsPath(path), ec);
    if (ec)
        return false;
    plat::syncFolder(plat::folderOf(path));
    return true;
}

std::optional<Note> Read(const std::string& path)
{
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(path, false))
        return std::nullopt;
    Note note{file.GetValue(kSection, "Veranstaltung", ""), file.GetValue(kSection, "Startnummer", ""),
              file.GetValue(kSection, "Status", "")};
    // A line break is never a value: the default tells a missing key.
    const std::string digest = file.GetValue(kSection, kDigestKey, "\n");
    if (digest != "\n")
        note.eventDigest = digest;
    return note;
}

} // namespace statusnote
