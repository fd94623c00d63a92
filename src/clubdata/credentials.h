#pragma once
// The user name and password that guard the club-data manager. Both live as
// string values "User" and "Passwd" under the key "Version" of the program's
// profile in the settings store, each enciphered by the string cipher. The
// password itself is never kept: "Passwd" holds a salted PBKDF2 hash of it,
// and a typed password is checked against that hash in constant time.

#include "platform/settingsstore.h"

#include <string>
#include <string_view>

namespace clubdata {

// "pbkdf2-sha256$<iterations>$<salt, hex>$<hash, hex>" with a fresh salt.
std::string HashPassword(std::string_view password);
// Whether the text is a hash record HashPassword can have made.
bool IsPasswordHash(std::string_view record);
// The password hashed with the record's salt and iterations equals its hash;
// false for an unusable record.
bool VerifyPassword(std::string_view password, std::string_view record);
// Equal texts, compared in a time that does not depend on where they differ.
bool EqualConstantTime(std::string_view a, std::string_view b);

class CCredentialStore {
public:
    enum class State {
        Unreadable, // the settings store cannot be read at all
        Incomplete, // nothing stored, one value only, or a value that cannot serve
        Complete,   // a user name and a password hash
    };

    // Under the application's registry root (the classes root without one).
    CCredentialStore();
    explicit CCredentialStore(plat::RegRoot root);

    // Reads both values; User() is the deciphered user name afterwards.
    State Read();
    State GetState() const { return m_state; }
    const std::string& User() const { return m_user; }

    // Both typed texts are filled, the user name is the stored one and the
    // password fits the stored hash.
    bool Check(const std::string& user, const std::string& password) const;
    // Stores the user name and a new hash of the password; false when either
    // value could not be written, and StoreFailure() says why.
    bool Store(const std::string& user, const std::string& password);
    const plat::WriteFailure& StoreFailure() const { return m_storeFailure; }

    // "Software\Velmora\Velmora\Version"
    static std::string KeyPath();

private:
    plat::RegRoot m_root;
    State m_state = State::Incomplete;
    std::string m_user;
    std::string m_hash;
    plat::WriteFailure m_storeFailure;
};

} // namespace clubdata
