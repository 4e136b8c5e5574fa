// Language packs (common/langpack): a pack file of any bytes is read as the pack
// of the main program.
//
// Oracle: a reference model of the pack layout written here from its documented
// rules (lines as fuzz/LineModel.h splits them, a byte order mark, comments,
// blank lines, "Version" lines, the pack's text in Windows-1252 unless it
// starts with the byte order mark, "<number><TAB><text>" for numbers 0 to 1000, a
// malformed line ends the read and keeps the texts before it; a pack without a
// single LF holds no line at all). Every
// text number must read back as the model says; a read must report failure with
// exactly one message box, and success with none; a corrupted pack and a pack
// without a version must give their own messages.

#include "common/langpack/clsLangPack.h"
#include "common/settings/AppPath.h"
#include "common/strings/Windows1252.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorkspace.h"
#include "fuzz/LineModel.h"
#include "platform/testdriver/DialogScript.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pel::fuzz::printable;

struct PackModel {
    std::vector<std::string> texts = std::vector<std::string>(1001);
    bool corrupted = false;
    std::string version;
};

std::optional<long> number(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return std::nullopt;
    long n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return n;
}

void readLine(std::string_view line, PackModel& model)
{
    if (line.starts_with("Version")) {
        model.version = std::string(line.substr(std::min<std::size_t>(8, line.size())));
        return;
    }
    if (line.find_first_not_of(' ') == std::string_view::npos)
        return;
    if (line.front() == '\'' || line.front() == ';' || line.front() == '#')
        return;
    const std::size_t tab = line.find('\t');
    const std::optional<long> n = tab == line.npos ? std::nullopt : number(line.substr(0, tab));
    if (!n || *n < 0 || *n > 1000) {
        model.corrupted = true;
        return;
    }
    const std::string_view rest = line.substr(tab + 1);
    model.texts[static_cast<std::size_t>(*n)] = std::string(rest.substr(0, rest.find('\t')));
}

PackModel modelOf(std::string_view content)
{
    PackModel model;
    // Lines ended by CR alone, or one line that no LF closes: nothing is stored.
    if (content.find('\n') == std::string_view::npos)
        return model;
    std::vector<std::string> lines = pel::fuzz::modelLines(content);
    // A pack that starts with the byte order mark is UTF-8, any other one is
    // Windows-1252.
    const bool utf8 = !lines.empty() && lines.front().starts_with("\xEF\xBB\xBF");
    if (utf8)
        lines.front().erase(0, 3);
    for (const std::string& l : lines) {
        readLine(utf8 ? l : pel::common::Windows1252::decode(l), model);
        if (model.corrupted)
            break;
    }
    return model;
}

// The version as a whole number when it is only digits and blanks; otherwise the
// outcome of the version check is not judged here.
std::optional<long> plainVersion(std::string_view version)
{
    std::string digits;
    for (char c : version) {
        if (c == ' ' || c == '\t')
            continue;
        if (c < '0' || c > '9' || digits.size() > 9)
            return std::nullopt;
        digits += c;
    }
    return digits.empty() ? std::nullopt : number(digits);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& workspace = pel::fuzz::FuzzWorkspace::instance();
    static const bool prepared = [&] {
        std::filesystem::create_directories(workspace.path() / "LangPacks");
        pel::common::SetAppPathOverride(workspace.path());
        workspace.write("LangPacks/[US] English", "Version 130\n1\tdefault\n");
        return true;
    }();
    (void)prepared;

    const std::string_view content(reinterpret_cast<const char*>(data), size);
    workspace.write("LangPacks/fuzz", content);
    const PackModel model = modelOf(content);

    pel::platform::DialogScript dialogs;
    pel::common::clsLangPack pack(pel::common::LangPackOwner::MainProgram);
    const bool ok = pack.ReadLangPack("fuzz");

    for (long n = 0; n <= 1000; ++n)
        FUZZ_CHECK_EQ(pack.TrRes(n), model.texts[static_cast<std::size_t>(n)]);
    const auto boxes = dialogs.messageBoxes();
    FUZZ_CHECK(boxes.size() == (ok ? 0u : 1u), "read " + std::string(ok ? "succeeded" : "failed") + " with "
                                                   + std::to_string(boxes.size()) + " message boxes");
    if (model.corrupted) {
        FUZZ_CHECK(!ok && boxes[0].prompt.find("corrupted") != std::string::npos, "a corrupted pack was not reported");
        return 0;
    }
    if (model.version.empty()) {
        FUZZ_CHECK(!ok && boxes[0].prompt.starts_with("Missing version"), "a pack without version was accepted");
        return 0;
    }
    if (const auto version = plainVersion(model.version))
        FUZZ_CHECK(ok == (*version >= pack.VersionNumber()),
                   "version \"" + printable(model.version) + "\" gave " + (ok ? "success" : "failure"));
    return 0;
}
