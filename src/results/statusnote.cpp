#include "results/statusnote.h"

#include "core/inifile.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/sha.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace statusnote {

namespace {

constexpr const char* kSection = "Statusaenderung";
constexpr const char* kDigestKey = "Pruefsumme_Veranstaltung";
// SHA-256 in hex.
constexpr size_t kDigestLength = 2 * CryptoPP::SHA256::DIGESTSIZE;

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
    return plat::removeFile(path).ok;
}

namespace {

// A note read whole is one whose status is one of `statusKeys`.
FoundNote find(const std::string& path, std::initializer_list<std::string_view> statusKeys)
{
    FoundNote found;
    if (path.empty() || plat::entryKind(path) == plat::EntryKind::Missing)
        return found;
    found.state = NoteState::Damaged;
    // Nothing is read through a link or from a folder in its place. Written
    // whole, its last line ends: one cut within a line may hold a value in
    // part, or have lost its digest and pass for an earlier program's note.
    std::optional<std::string> bytes = plat::readEndedNote(path, plat::FileKind::KeyFile);
    if (!bytes)
        return found;
    CIniTextFile file(4);
    file.LoadBytesReadOnly(path, std::move(*bytes), false);
    // A line break is never a value: the default tells a missing key.
    auto value = [&file](const char* key) -> std::optional<std::string> {
        std::string text = file.GetValue(kSection, key, "\n");
        return text == "\n" ? std::nullopt : std::optional(std::move(text));
    };
    const auto eventName = value("Veranstaltung");
    const auto startNumber = value("Startnummer");
    const auto statusKey = value("Status");
    found.note = {eventName.value_or(""), startNumber.value_or(""), statusKey.value_or("")};
    found.note.eventDigest = value(kDigestKey);
    if (!eventName || !startNumber || !statusKey
        || std::find(statusKeys.begin(), statusKeys.end(), *statusKey) == statusKeys.end())
        return found;
    // No digest line: a note of the earlier program. An empty one: an event
    // that had no file yet.
    if (const auto& digest = found.note.eventDigest) {
        // As EventFileDigest writes it: a digest in any other form would
        // never equal one.
        const bool hex = digest->size() == kDigestLength
                         && std::all_of(digest->begin(), digest->end(), [](char c) {
                                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                            });
        if (!hex && !(digest->empty() && eventName->empty()))
            return found;
    }
    found.state = NoteState::Whole;
    return found;
}

} // namespace

FoundNote Find(const std::string& path)
{
    return find(path, {"Disqualifizieren", "Entschuldigt"});
}

FoundNote FindDeletion(const std::string& path)
{
    return find(path, {kDeletionKey});
}

std::optional<Note> Read(const std::string& path)
{
    FoundNote found = Find(path);
    if (found.state != NoteState::Whole)
        return std::nullopt;
    return std::move(found.note);
}

} // namespace statusnote
