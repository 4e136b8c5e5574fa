#include "plugins/sitemanager/clsSiteManGeneral.h"

#include "platform/core/AsciiText.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

namespace pel::siteman {

namespace {

constexpr int kMaxDigitKey = 9;
constexpr int kLengthDigits = 8;
constexpr int kCodeBase = 100;

int code(char c)
{
    return static_cast<unsigned char>(c);
}

std::string withoutBlanks(const std::string& text)
{
    return std::string(platform::trimmed(text, " "));
}

std::mt19937& generator()
{
    thread_local std::mt19937 g{std::random_device{}()};
    return g;
}

int randomBetween(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(generator());
}

} // namespace

std::string clsSiteManGeneral::Encrypt_Dynamic(const std::string& text)
{
    const std::string t = withoutBlanks(text);
    const std::size_t n = t.size();
    if (n >= 100000000u)
        return {};
    // Each key digit stays at or below its character's code, so that A keeps to
    // 0..255; the two digits of a mirrored pair are made equal where their
    // difference would take B past 255. Every code 0..255 scrambles so.
    std::vector<int> key(n);
    for (std::size_t i = 0; i < n; ++i)
        key[i] = randomBetween(0, std::min(kMaxDigitKey, code(t[i])));
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = n - 1 - i;
        if (code(t[j]) - key[j] + key[i] > 255 || code(t[i]) - key[i] + key[j] > 255)
            key[i] = key[j] = std::min(key[i], key[j]);
    }

    std::string a(n, '\0'), b(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        const int c = code(t[i]) - key[i];
        if (c < 0)
            return {};
        a[i] = static_cast<char>(c);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int c = code(a[n - 1 - i]) + key[i];
        if (c > 255)
            return {};
        b[i] = static_cast<char>(c);
    }

    std::string length = std::to_string(n);
    length.insert(0, kLengthDigits - length.size(), '0');
    for (int p = 0; p < kLengthDigits; ++p)
        length[p] = static_cast<char>(kCodeBase + p + 1 + (length[p] - '0'));

    std::string filler(randomBetween(0, 9), '\0');
    for (char& c : filler)
        c = static_cast<char>(randomBetween(kCodeBase, kCodeBase + 9));
    return "[" + length + b + a + filler + "]";
}

std::string clsSiteManGeneral::Decrypt_Dynamic(const std::string& s)
{
    if (s.size() < 1 + kLengthDigits)
        return {};
    std::size_t n = 0;
    for (int p = 0; p < kLengthDigits; ++p) {
        const int digit = code(s[1 + p]) - (p + 1) - kCodeBase;
        if (digit < 0 || digit > 9)
            return {};
        n = n * 10 + static_cast<std::size_t>(digit);
    }
    const std::size_t bStart = 1 + kLengthDigits;
    if (s.size() < bStart + 2 * n)
        return {};
    const std::string_view b(s.data() + bStart, n);
    const std::string_view rest(s.data() + bStart + n, s.size() - bStart - n);

    std::string plain(n, '\0');
    for (std::size_t j = 0; j < n; ++j) {
        const int k = code(b[j]) - code(rest[n - 1 - j]);
        const int c = code(rest[j]) + k;
        if (c < 0 || c > 255)
            return {};
        plain[j] = static_cast<char>(c);
    }
    return withoutBlanks(plain);
}

} // namespace pel::siteman
