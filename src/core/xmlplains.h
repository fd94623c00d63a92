#pragma once
// What the enciphered values of the XML files the program read and wrote
// decipher to, kept per file as the key files keep theirs: a file read
// again, or a copy of it under another name (the fee file's work file), is
// not deciphered again, and a value written back unchanged keeps the text
// it was read with. A stored text deciphers to the same plain text wherever
// it stands, so what is known of one file serves every file that holds the
// text; a file changed behind the program's back holds texts not known,
// which are deciphered afresh.

#include "core/cipherengine.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CStringCipher;
class XmlItem;

namespace xmlplains {

// What is known of each stored text (known false where nothing is).
std::vector<cipherengine::KnownPlain> Find(const std::vector<std::string_view>& stored);
// Adds what is known of the values of `items` to what is known of the file
// at `path`; with `replace`, what was known of the file before is dropped
// (the file now holds those items).
void Remember(const std::string& path, const std::vector<const XmlItem*>& items, bool replace);
// The file is gone (or changed): what is known of it alone is dropped.
void Forget(const std::string& path);
void ForgetAll();
// Test seam: without it (false), nothing is known of any file and every
// value written is enciphered afresh.
void SetEnabledForTesting(bool enabled);

// A field as a file holds it: its name, its enciphered text, and what that
// is known to decipher to (known false where it is not).
struct StoredField {
    std::string name;
    std::string text;
    cipherengine::KnownPlain plain;
};
// The fields of `record` (a record read, or just written) into `fields`,
// which keep what they hold where it is the same.
void KeepFields(const XmlItem& record, std::vector<StoredField>& fields);
// The field of that name; nullptr when there is none.
const StoredField* FindField(const std::vector<StoredField>& fields, std::string_view name);

// The values of a document being built, each enciphered: a value whose
// former stored text is known to decipher to it keeps that text, the others
// are enciphered afresh, all of them together on the cores at Finish. Each
// item added knows what its value deciphers to.
class EncipheredFields {
public:
    explicit EncipheredFields(const CStringCipher& cipher);
    // Adds the child `name` of `record` holding `plain`: `former` (the text
    // the field was read with) where that deciphers to `plain`, as `known`
    // says or, without it, as the files known do. An empty name adds
    // nothing (nullptr). `former` must stand until Finish.
    XmlItem* Add(XmlItem& record, std::string_view name, std::string_view plain, std::string_view former = {},
                 const cipherengine::KnownPlain* known = nullptr);
    XmlItem* Add(XmlItem& record, std::string_view name, std::string_view plain, const StoredField* former);
    // Adds the child `name` of `record` holding `former`'s stored text as it
    // stands: an unchanged value carried over from another file.
    XmlItem* Carry(XmlItem& record, std::string_view name, const XmlItem& former);
    // Makes the texts of the values added since the last Finish.
    void Finish();

private:
    struct Pending {
        XmlItem* item;
        std::string plain;
        std::string_view former;
        cipherengine::KnownPlain known; // of `former`
    };
    const CStringCipher& m_cipher;
    std::vector<Pending> m_pending;
};

} // namespace xmlplains
