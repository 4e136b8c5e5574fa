#include "platform/registry/Registry.h"

#include "platform/core/ServiceSlot.h"
#include "platform/registry/sqlite/SqliteRegistry.h"

namespace pel::platform {

namespace {
RegValue make(RegType type, std::string bytes)
{
    RegValue v;
    v.type = type;
    v.data = std::move(bytes);
    return v;
}

std::string withNul(std::string_view text)
{
    std::string s(text);
    s.push_back('\0');
    return s;
}
} // namespace

RegValue RegValue::string(std::string_view text)
{
    return make(RegType::String, withNul(text));
}

RegValue RegValue::expandString(std::string_view text)
{
    return make(RegType::ExpandString, withNul(text));
}

RegValue RegValue::dword(std::uint32_t number)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return make(RegType::DWord, std::move(bytes));
}

RegValue RegValue::binary(std::string_view bytes)
{
    return make(RegType::Binary, std::string(bytes));
}

RegValue RegValue::multiString(const std::vector<std::string>& texts)
{
    std::string bytes;
    for (const auto& t : texts) {
        bytes += t;
        bytes.push_back('\0');
    }
    bytes.push_back('\0');
    return make(RegType::MultiString, std::move(bytes));
}

std::string RegValue::text() const
{
    return data.substr(0, data.find('\0'));
}

std::optional<std::uint32_t> RegValue::number() const
{
    if (data.size() != 4)
        return std::nullopt;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(data[i]);
    return n;
}

std::vector<std::string> RegValue::strings() const
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\0', pos);
        if (end == std::string::npos)
            end = data.size();
        if (end == pos)
            break;
        out.push_back(data.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

Registry& registry()
{
    return serviceSlot<Registry, SqliteRegistry>().get();
}

std::unique_ptr<Registry> installRegistry(std::unique_ptr<Registry> implementation)
{
    return serviceSlot<Registry, SqliteRegistry>().install(std::move(implementation));
}

} // namespace pel::platform
