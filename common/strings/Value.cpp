#include "common/strings/Value.h"

#include <charconv>
#include <cmath>

namespace pel::common {

namespace {

std::string formatDouble(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

} // namespace

std::string Value::toString() const
{
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                return x ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<T, double>)
                return formatDouble(x);
            else if constexpr (std::is_same_v<T, std::string>)
                return x;
            else
                return {};
        },
        v_);
}

double Value::toDouble(bool* ok) const
{
    bool good = true;
    double result = std::visit(
        [&good](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>)
                return x ? -1.0 : 0.0;
            else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>
                               || std::is_same_v<T, double>)
                return static_cast<double>(x);
            else if constexpr (std::is_same_v<T, std::string>) {
                std::size_t b = x.find_first_not_of(" \t");
                std::size_t e = x.find_last_not_of(" \t");
                if (b == std::string::npos) {
                    good = false;
                    return 0.0;
                }
                const char* first = x.data() + b;
                const char* last = x.data() + e + 1;
                if (*first == '+')
                    ++first;
                double d = 0;
                auto res = std::from_chars(first, last, d);
                if (res.ec != std::errc() || res.ptr != last) {
                    good = false;
                    return 0.0;
                }
                return d;
            } else {
                good = false;
                return 0.0;
            }
        },
        v_);
    if (ok)
        *ok = good;
    return result;
}

} // namespace pel::common
