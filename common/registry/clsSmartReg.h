#pragma once

#include <cstdint>
#include <string>

namespace pel::common {

// Reads and writes registry values and keys (platform/registry/Registry.h).
//
// Roots are the predefined key handles as 32-bit numbers (HKEY_CLASSES_ROOT
// 0x80000000, HKEY_CURRENT_USER 0x80000001, HKEY_LOCAL_MACHINE 0x80000002);
// key paths are relative to the root with "\" between levels. Names match
// without regard to case. No key stays open between calls.
//
// A refusal of the registry gives false or the empty text and leaves Error()
// alone; an unexpected failure inside the class (an exception) is caught, gives
// false or the empty text and sets Error() to its description, preceded by the
// name of the private step it arose in ("pRegOpenKey: ", ...).
class clsSmartReg {
public:
    // The value as text: a string value up to its first NUL, a 32-bit value in
    // signed decimal (all bits set reads "-1"). The empty text when the key or the
    // value is missing or the value is of another type (expandable string,
    // binary, multi-string).
    std::string ReturnREgistryValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName);
    // Writes a string value into an existing key; false when the key is missing.
    bool SetValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName,
                  const std::string& sValue);
    // Writes a 32-bit value into an existing key; false when the key is missing.
    bool SetDWordValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName,
                       std::int32_t lValue);
    // Creates the subkey `sNewKey` (with any missing levels it names) under the
    // existing key `sKey`. True when the subkey exists afterwards; false when
    // `sKey` is missing or the subkey cannot be made.
    bool CreateKey(std::uint32_t lRoot, const std::string& sKey, const std::string& sNewKey);
    // Deletes the subkey `sSubKey` of `sKey`, which must have no subkeys of its
    // own. The key path `sKey` is created first when it is missing (empty).
    bool DeleteRegKey(std::uint32_t lRoot, const std::string& sKey, const std::string& sSubKey);
    // Deletes a value of `sKey`. The key path is created first when it is missing
    // (empty), and the result is then false.
    bool DeleteRegValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName);

    // The last error caught inside the class; empty until then, never cleared.
    std::string Error() const { return error_; }

private:
    bool pRegOpenKey(std::uint32_t lRoot, const std::string& sKey);
    bool pRegQueryStringValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName,
                              std::string& sValue);
    std::string pStripTerminator(const std::string& s);

    std::string error_;
};

} // namespace pel::common
