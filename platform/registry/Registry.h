#pragma once

// The registry: a persistent tree of keys and typed values, shared by every
// process that uses the platform layer.
//
// Model
// - A root (hive) is passed as its usual predefined handle number, for example
//   HKEY_LOCAL_MACHINE (0x80000002). Any other number is refused (InvalidHandle).
// - A key path is relative to the root, with "\" between levels; empty levels
//   (leading, trailing or doubled "\") are ignored, so "" is the root itself.
//   One level is at most 255 bytes, and a path at most 512 levels deep.
// - Key and value names are compared without regard to case and stored with the
//   case of their first creation. Case is folded for ASCII letters, and for all
//   letters in a name that is valid UTF-8; other bytes are compared exactly. The empty value name is the key's default value.
// - A value is a type number and its raw bytes, kept exactly as written (a string
//   value written by RegValue::string() carries its closing NUL).
// - The calls are path based: no key stays open between calls.
//
// Use
//   auto& reg = pel::platform::registry();
//   reg.createKey(HKEY_CURRENT_USER, "Software\\Pel\\Main");
//   reg.setValue(HKEY_CURRENT_USER, "Software\\Pel\\Main", "Start Page", RegValue::string("about:blank"));
//   RegValue v;
//   if (reg.queryValue(HKEY_CURRENT_USER, "Software\\Pel\\Main", "start page", v) == RegResult::Ok)
//       use(v.text());
//
// The implementation is chosen at start: by default an SQLite store in
// "<platform root>/registry.db" (see SqliteRegistry.h). Every call follows the
// platform root of the moment (PEL_PLATFORM_ROOT).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel::platform {

// Predefined roots.
inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr std::uint32_t HKEY_USERS = 0x80000003u;
inline constexpr std::uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;

// Value types (their usual numbers). Other numbers are stored as given.
enum class RegType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    MultiString = 7,
};

// Results of the calls (their usual error numbers; Ok is 0).
enum class RegResult : long {
    Ok = 0,
    NotFound = 2,          // key or value missing
    AccessDenied = 5,      // e.g. deleting a root
    InvalidHandle = 6,     // not a predefined root
    InvalidParameter = 87, // a key level longer than 255 bytes, a DWord not 4 bytes long
    StoreError = 1009,     // the store cannot be opened, read or written
    KeyHasSubkeys = 1020,  // deleteKey of a key that still has subkeys
};

struct RegValue {
    RegType type = RegType::None;
    std::string data; // raw bytes

    static RegValue string(std::string_view text);       // text + NUL
    static RegValue expandString(std::string_view text); // text + NUL
    static RegValue dword(std::uint32_t number);         // 4 bytes, little endian
    static RegValue binary(std::string_view bytes);
    static RegValue multiString(const std::vector<std::string>& texts); // each + NUL, then NUL

    // The bytes up to the first NUL (whatever the type).
    std::string text() const;
    // The number of a 4-byte value; empty for any other size.
    std::optional<std::uint32_t> number() const;
    // The texts of a multi-string (split at NUL, up to the first empty one).
    std::vector<std::string> strings() const;
};

struct RegNamedValue {
    std::string name;
    RegValue value;
};

class Registry {
public:
    virtual ~Registry() = default;

    // Ok when the key exists, NotFound when it does not.
    virtual RegResult openKey(std::uint32_t root, std::string_view path) = 0;
    // Creates every missing level; Ok also when the key existed.
    // `created` (optional) tells whether the last level was new.
    virtual RegResult createKey(std::uint32_t root, std::string_view path, bool* created = nullptr) = 0;
    // Deletes a key with its values; refused (KeyHasSubkeys) while it has subkeys.
    virtual RegResult deleteKey(std::uint32_t root, std::string_view path) = 0;
    // Deletes a key with everything below it.
    virtual RegResult deleteTree(std::uint32_t root, std::string_view path) = 0;

    virtual RegResult queryValue(std::uint32_t root, std::string_view path, std::string_view name, RegValue& value) = 0;
    // Writes into an existing key (NotFound otherwise); replaces a value of any type.
    virtual RegResult setValue(std::uint32_t root, std::string_view path, std::string_view name,
                               const RegValue& value) = 0;
    virtual RegResult deleteValue(std::uint32_t root, std::string_view path, std::string_view name) = 0;

    // Names of the direct subkeys, ordered without regard to case.
    virtual RegResult subkeys(std::uint32_t root, std::string_view path, std::vector<std::string>& names) = 0;
    // The key's values in the order they were first written.
    virtual RegResult values(std::uint32_t root, std::string_view path, std::vector<RegNamedValue>& values) = 0;

    // Runs `body` as one transaction: the calls it makes on this registry are
    // applied together when it returns Ok, and not at all otherwise. Nests.
    virtual RegResult transact(const std::function<RegResult()>& body) = 0;
};

// The registry of this process (the SQLite store by default) and its installer
// (see ServiceSlot.h for ownership).
Registry& registry();
std::unique_ptr<Registry> installRegistry(std::unique_ptr<Registry> implementation);

} // namespace pel::platform
