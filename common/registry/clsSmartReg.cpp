#include "common/registry/clsSmartReg.h"

#include "platform/registry/Registry.h"

#include <exception>

namespace pel::common {

using platform::registry;
using platform::RegResult;
using platform::RegType;
using platform::RegValue;

namespace {
std::string join(const std::string& sKey, const std::string& sSub)
{
    return sKey + "\\" + sSub;
}
} // namespace

bool clsSmartReg::pRegOpenKey(std::uint32_t lRoot, const std::string& sKey)
{
    try {
        return registry().openKey(lRoot, sKey) == RegResult::Ok;
    } catch (const std::exception& e) {
        error_ = std::string("pRegOpenKey: ") + e.what();
        return false;
    }
}

std::string clsSmartReg::pStripTerminator(const std::string& s)
{
    try {
        return s.substr(0, s.find('\0'));
    } catch (const std::exception& e) {
        error_ = std::string("pStripTerminator: ") + e.what();
        return {};
    }
}

bool clsSmartReg::pRegQueryStringValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName,
                                       std::string& sValue)
{
    try {
        RegValue v;
        if (registry().queryValue(lRoot, sKey, sValueName, v) != RegResult::Ok)
            return false;
        if (v.type == RegType::String) {
            sValue = pStripTerminator(v.data);
            return true;
        }
        if (v.type == RegType::DWord) {
            const auto n = v.number();
            if (!n)
                return false;
            sValue = std::to_string(static_cast<std::int32_t>(*n));
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        error_ = std::string("pRegQueryStringValue: ") + e.what();
        return false;
    }
}

std::string clsSmartReg::ReturnREgistryValue(std::uint32_t lRoot, const std::string& sKey,
                                             const std::string& sValueName)
{
    std::string sValue;
    if (pRegOpenKey(lRoot, sKey) && pRegQueryStringValue(lRoot, sKey, sValueName, sValue))
        return sValue;
    return {};
}

bool clsSmartReg::SetValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName,
                           const std::string& sValue)
{
    try {
        return pRegOpenKey(lRoot, sKey)
               && registry().setValue(lRoot, sKey, sValueName, RegValue::string(sValue)) == RegResult::Ok;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool clsSmartReg::SetDWordValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName,
                                std::int32_t lValue)
{
    try {
        return pRegOpenKey(lRoot, sKey)
               && registry().setValue(lRoot, sKey, sValueName, RegValue::dword(static_cast<std::uint32_t>(lValue)))
                      == RegResult::Ok;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool clsSmartReg::CreateKey(std::uint32_t lRoot, const std::string& sKey, const std::string& sNewKey)
{
    try {
        return pRegOpenKey(lRoot, sKey) && registry().createKey(lRoot, join(sKey, sNewKey)) == RegResult::Ok;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool clsSmartReg::DeleteRegKey(std::uint32_t lRoot, const std::string& sKey, const std::string& sSubKey)
{
    return registry().createKey(lRoot, sKey) == RegResult::Ok
           && registry().deleteKey(lRoot, join(sKey, sSubKey)) == RegResult::Ok;
}

bool clsSmartReg::DeleteRegValue(std::uint32_t lRoot, const std::string& sKey, const std::string& sValueName)
{
    return registry().createKey(lRoot, sKey) == RegResult::Ok
           && registry().deleteValue(lRoot, sKey, sValueName) == RegResult::Ok;
}

} // namespace pel::common
