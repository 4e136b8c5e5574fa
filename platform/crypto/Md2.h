#pragma once

#include <string>
#include <string_view>

namespace pel::platform::detail {

// The MD2 message digest (RFC 1319): 16 bytes. Our libcrypto no longer offers it.
std::string md2(std::string_view data);

} // namespace pel::platform::detail
