// Registry key paths and names (platform/registry): a sequence of calls on paths
// and names built from the input, on a store of the harness's own.
//
// Oracle: a reference model of the registry's documented rules: empty levels are
// ignored, a level is at most 255 bytes, a path at most 512 levels deep, names
// are compared without regard to case (ASCII letters, and Unicode case folding
// of each valid UTF-8 character; other bytes exactly) and keep the case of their first
// creation, a key with subkeys cannot be deleted, values are kept byte for byte.
// Every call must give the model's result; every read the model's data.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/registry/sqlite/SqliteRegistry.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pel::fuzz::printable;
using namespace pel::platform;

constexpr std::uint32_t kRoot = HKEY_CURRENT_USER;
constexpr std::string_view kBase = "FuzzBase";

// Each valid UTF-8 character folded on its own; every other byte kept as it is.
std::string fold(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t length = 0;
        for (std::size_t n = 4; n >= 2 && !length; --n) {
            if (i + n > s.size())
                continue;
            const QByteArray bytes(s.data() + i, static_cast<qsizetype>(n));
            const QString c = QString::fromUtf8(bytes);
            if (static_cast<unsigned char>(s[i]) >= 0x80 && c.size() <= 2 && c.toUtf8() == bytes
                && !c.contains(QChar::ReplacementCharacter))
                length = n;
        }
        if (length == 0) {
            const char c = s[i++];
            out += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            continue;
        }
        const QByteArray f = QString::fromUtf8(s.data() + i, static_cast<qsizetype>(length)).toCaseFolded().toUtf8();
        out.append(f.constData(), static_cast<std::size_t>(f.size()));
        i += length;
    }
    return out;
}

struct ModelValue {
    std::string name;
    RegValue value;
};

struct ModelKey {
    std::string name;
    std::map<std::string, ModelValue> values; // by folded name
};

// A key of the model: its folded levels from the base key on, joined by "\\"
// (no level holds one, and case folding never makes one).
using Path = std::string;

struct Model {
    std::map<Path, ModelKey> keys{{fold(kBase), ModelKey{std::string(kBase), {}}}};

    bool contains(const Path& p) const { return keys.contains(p); }
    bool hasChildren(const Path& p) const
    {
        const auto it = keys.lower_bound(p + '\\');
        return it != keys.end() && it->first.starts_with(p + '\\');
    }
    // Removes the key and every key below it.
    void eraseTree(const Path& p)
    {
        keys.erase(p);
        const std::string below = p + '\\';
        for (auto it = keys.lower_bound(below); it != keys.end() && it->first.starts_with(below);)
            it = keys.erase(it);
    }
    // The direct subkeys of a key: (folded last level, name as created).
    std::vector<std::pair<std::string, std::string>> children(const Path& p) const
    {
        std::vector<std::pair<std::string, std::string>> out;
        const std::string below = p + '\\';
        for (auto it = keys.lower_bound(below); it != keys.end() && it->first.starts_with(below); ++it) {
            const std::string rest = it->first.substr(below.size());
            if (rest.find('\\') == std::string::npos)
                out.emplace_back(rest, it->second.name);
        }
        return out;
    }
};

// A path as the caller writes it, and its levels.
struct PathText {
    std::string text;
    std::vector<std::string> levels; // as written, empty ones left out
};

const char* const kNames[] = {"a",        "A",        "b",        "Key",  "KEY",      "kEy",
                              "\xC3\xA9", "\xC3\x89", "\xC3\x9F", "ss",   "\xCE\xA3", "\xCF\x83",
                              "\xCF\x82", "\xFF",     "\xFE",     "\xC3", "x y",      "."};

std::string levelName(FuzzedDataProvider& in)
{
    const auto pick = in.ConsumeIntegral<std::uint8_t>();
    if (pick < 200)
        return kNames[pick % std::size(kNames)];
    if (pick < 210)
        return std::string(in.ConsumeIntegralInRange<std::size_t>(250, 260), 'L');
    std::string s = in.ConsumeRandomLengthString(16);
    std::erase(s, '\\');
    return s;
}

PathText pathOf(FuzzedDataProvider& in)
{
    PathText p;
    p.text = std::string(kBase);
    const auto depth = in.ConsumeIntegral<std::uint8_t>();
    // Now and then a path far deeper than any real one.
    const std::size_t levels = depth == 255 ? in.ConsumeIntegralInRange<std::size_t>(508, 515) : depth % 4;
    for (std::size_t i = 0; i < levels; ++i) {
        p.text += in.ConsumeIntegralInRange(0, 7) == 0 ? "\\\\" : "\\";
        std::string name = depth == 255 ? "d" : levelName(in);
        p.text += name;
        if (!name.empty())
            p.levels.push_back(name);
    }
    return p;
}

// The model's verdict on a path: the result it gives before any lookup.
std::optional<RegResult> refused(const PathText& p)
{
    if (p.levels.size() + 1 > 512)
        return RegResult::InvalidParameter;
    for (const auto& l : p.levels)
        if (l.size() > 255)
            return RegResult::InvalidParameter;
    return std::nullopt;
}

Path folded(const PathText& p)
{
    Path out = fold(kBase);
    for (const auto& l : p.levels)
        out += '\\' + fold(l);
    return out;
}

std::string describe(const char* call, const PathText& p, RegResult got, RegResult expected)
{
    return std::string(call) + "(" + printable(p.text) + "): " + std::to_string(static_cast<long>(got)) + ", model "
           + std::to_string(static_cast<long>(expected));
}

void createKey(Registry& reg, Model& m, const PathText& p)
{
    bool created = false;
    const RegResult got = reg.createKey(kRoot, p.text, &created);
    RegResult expected = refused(p).value_or(RegResult::Ok);
    FUZZ_CHECK(got == expected, describe("createKey", p, got, expected));
    if (got != RegResult::Ok)
        return;
    Path path = fold(kBase);
    bool made = m.keys.try_emplace(path, ModelKey{std::string(kBase), {}}).second;
    for (const auto& level : p.levels) {
        path += '\\' + fold(level);
        made = m.keys.try_emplace(path, ModelKey{level, {}}).second;
    }
    FUZZ_CHECK(created == made, "createKey(" + printable(p.text) + ") created flag");
}

void deleteKey(Registry& reg, Model& m, const PathText& p, bool tree)
{
    const RegResult got = tree ? reg.deleteTree(kRoot, p.text) : reg.deleteKey(kRoot, p.text);
    const Path path = folded(p);
    RegResult expected = refused(p).value_or(RegResult::Ok);
    if (expected == RegResult::Ok) {
        if (!m.contains(path))
            expected = RegResult::NotFound;
        else if (!tree && m.hasChildren(path))
            expected = RegResult::KeyHasSubkeys;
    }
    FUZZ_CHECK(got == expected, describe(tree ? "deleteTree" : "deleteKey", p, got, expected));
    if (got != RegResult::Ok)
        return;
    m.eraseTree(path);
}

void setValue(Registry& reg, Model& m, const PathText& p, const std::string& name, const RegValue& value)
{
    const RegResult got = reg.setValue(kRoot, p.text, name, value);
    const Path path = folded(p);
    RegResult expected = refused(p).value_or(RegResult::Ok);
    if (value.type == RegType::DWord && value.data.size() != 4)
        expected = RegResult::InvalidParameter;
    else if (expected == RegResult::Ok && !m.contains(path))
        expected = RegResult::NotFound;
    FUZZ_CHECK(got == expected, describe("setValue", p, got, expected));
    if (got != RegResult::Ok)
        return;
    auto& values = m.keys[path].values;
    const auto [it, added] = values.try_emplace(fold(name), ModelValue{name, value});
    if (!added)
        it->second.value = value;
}

void queryValue(Registry& reg, const Model& m, const PathText& p, const std::string& name)
{
    RegValue value;
    const RegResult got = reg.queryValue(kRoot, p.text, name, value);
    const Path path = folded(p);
    RegResult expected = refused(p).value_or(RegResult::Ok);
    const ModelValue* stored = nullptr;
    if (expected == RegResult::Ok) {
        const auto key = m.keys.find(path);
        const auto it =
            key == m.keys.end() ? decltype(key->second.values.end())() : key->second.values.find(fold(name));
        if (key == m.keys.end() || it == key->second.values.end())
            expected = RegResult::NotFound;
        else
            stored = &it->second;
    }
    FUZZ_CHECK(got == expected, describe("queryValue", p, got, expected) + " value " + printable(name));
    if (stored)
        FUZZ_CHECK(value.type == stored->value.type && value.data == stored->value.data,
                   "queryValue(" + printable(p.text) + ", " + printable(name) + ") gave \"" + printable(value.data)
                       + "\", model \"" + printable(stored->value.data) + "\"");
}

void subkeys(Registry& reg, const Model& m, const PathText& p)
{
    std::vector<std::string> names;
    const RegResult got = reg.subkeys(kRoot, p.text, names);
    const Path path = folded(p);
    RegResult expected = refused(p).value_or(RegResult::Ok);
    if (expected == RegResult::Ok && !m.contains(path))
        expected = RegResult::NotFound;
    FUZZ_CHECK(got == expected, describe("subkeys", p, got, expected));
    if (got != RegResult::Ok)
        return;
    std::vector<std::pair<std::string, std::string>> children = m.children(path);
    std::sort(children.begin(), children.end());
    std::vector<std::string> expectedNames;
    for (const auto& c : children)
        expectedNames.push_back(c.second);
    std::string listed, modelled;
    for (const auto& n : names)
        listed += "[" + printable(n) + "]";
    for (const auto& n : expectedNames)
        modelled += "[" + printable(n) + "]";
    FUZZ_CHECK(names == expectedNames, "subkeys(" + printable(p.text) + "): " + listed + ", model " + modelled);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& workspace = pel::fuzz::FuzzWorkspace::instance();
    static SqliteRegistry reg(workspace.path() / "registry.db");
    const RegResult cleared = reg.deleteTree(kRoot, kBase);
    FUZZ_CHECK(cleared == RegResult::Ok || cleared == RegResult::NotFound, "the store cannot be cleared");
    FUZZ_CHECK(reg.createKey(kRoot, kBase) == RegResult::Ok, "the base key cannot be made");

    FuzzedDataProvider in(data, size);
    Model model;
    for (int step = 0; step < 16 && in.remaining_bytes() > 0; ++step) {
        const PathText p = pathOf(in);
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: createKey(reg, model, p); break;
        case 1: deleteKey(reg, model, p, false); break;
        case 2: deleteKey(reg, model, p, true); break;
        case 3: {
            const std::string name = levelName(in);
            const RegValue value{static_cast<RegType>(in.ConsumeIntegralInRange(0, 8)),
                                 in.ConsumeRandomLengthString(64)};
            setValue(reg, model, p, name, value);
            break;
        }
        case 4: queryValue(reg, model, p, levelName(in)); break;
        default: subkeys(reg, model, p); break;
        }
    }
    return 0;
}
