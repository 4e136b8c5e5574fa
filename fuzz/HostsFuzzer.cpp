// Hosts files (hostseditor/clsHosts): a file of any bytes is loaded, saved
// unchanged, edited by a sequence of row operations and saved again.
//
// Oracles:
// - round trip: a file loaded and saved unchanged comes back byte for byte;
// - reference model: a plain list of rows (text, line end, removed) that the same
//   operations are applied to, with the documented rules of each (control
//   characters refused unless the row held them already, rows only marked when
//   removed, clean-up to "address host", duplicates compared without letter case
//   (Unicode folding in each row's encoding, UTF-8 or Windows-1252) by a
//   quadratic scan). After every operation the rows must match; the saved file
//   must be the model's rows with their line ends; saving twice gives the same
//   bytes, the saved file loads back as the saved rows, and a second duplicate
//   removal after saving and loading drops nothing.

#include "common/strings/Windows1252.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorkspace.h"
#include "hostseditor/clsHosts.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pel::fuzz::printable;
using pel::hosts::clsHosts;

enum Eol { None, Lf, CrLf };

struct ModelRow {
    std::string text;
    Eol eol = None;
    bool removed = false;
};

struct Model {
    std::vector<ModelRow> rows;
    bool finalEol = true;
    Eol fileEol = Lf;

    static Model load(std::string_view content)
    {
        Model m;
        while (!content.empty()) {
            const std::size_t lf = content.find('\n');
            ModelRow row;
            row.text = std::string(content.substr(0, lf));
            if (lf != std::string_view::npos) {
                row.eol = Lf;
                if (!row.text.empty() && row.text.back() == '\r') {
                    row.text.pop_back();
                    row.eol = CrLf;
                }
            }
            m.rows.push_back(row);
            content = lf == std::string_view::npos ? std::string_view() : content.substr(lf + 1);
        }
        m.finalEol = m.rows.empty() || m.rows.back().eol != None;
        for (const ModelRow& r : m.rows) {
            if (r.eol != None) {
                m.fileEol = r.eol;
                break;
            }
        }
        return m;
    }

    std::string saved() const
    {
        std::size_t last = rows.size();
        while (last > 0 && rows[last - 1].removed)
            --last;
        std::string out;
        for (std::size_t i = 0; i < last; ++i) {
            const ModelRow& r = rows[i];
            if (r.removed)
                continue;
            out += r.text;
            Eol eol = r.eol == None ? fileEol : r.eol;
            // A row ending in CR needs CR LF to load back with its CR; an empty last
            // row needs its line end to load back at all.
            if (eol == Lf && r.text.ends_with('\r'))
                eol = CrLf;
            if (i == last - 1 && !finalEol && !r.text.empty())
                eol = None;
            out += eol == None ? "" : eol == Lf ? "\n" : "\r\n";
        }
        return out;
    }

    std::vector<std::string> liveTexts() const
    {
        std::vector<std::string> out;
        for (const ModelRow& r : rows)
            if (!r.removed)
                out.push_back(r.text);
        return out;
    }

    int live() const
    {
        int n = 0;
        for (const ModelRow& r : rows)
            n += r.removed ? 0 : 1;
        return n;
    }
};

// Whether `after` holds more of some control character (tab aside) than `before`.
bool addsControl(std::string_view before, std::string_view after)
{
    const auto isControl = [](unsigned char c) { return (c < 32 && c != '\t') || c == 127; };
    for (unsigned char c : after)
        if (isControl(c)
            && std::count(after.begin(), after.end(), static_cast<char>(c))
                   > std::count(before.begin(), before.end(), static_cast<char>(c)))
            return true;
    return false;
}

std::string trimmedHostPart(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) < 33)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33)
        s.remove_suffix(1);
    return std::string(s);
}

// The row's letters folded in the row's own encoding (UTF-8 when its bytes are
// valid UTF-8, else Windows-1252), marked with that encoding: rows of the two
// encodings never match.
std::string folded(std::string_view s)
{
    const bool utf8 = pel::common::Windows1252::isUtf8(s);
    const std::string text = utf8 ? std::string(s) : pel::common::Windows1252::decode(s);
    return (utf8 ? "U" : "W")
           + QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toStdString();
}

void cleanUp(Model& m)
{
    for (ModelRow& r : m.rows) {
        if (r.removed)
            continue;
        std::string ip, domain;
        bool comment = false;
        if (!pel::hosts::GetHostsRow(r.text, ip, domain, comment) || comment || ip.empty())
            continue;
        domain = trimmedHostPart(domain);
        if (!domain.empty())
            r.text = ip + " " + domain;
    }
}

int removeDuplicates(Model& m)
{
    cleanUp(m);
    std::vector<ModelRow> kept;
    int dropped = 0;
    for (const ModelRow& r : m.rows) {
        if (r.removed)
            continue;
        const std::size_t first = r.text.find_first_not_of(" \t");
        bool duplicate = false;
        if (first != std::string::npos && r.text[first] != '#')
            for (const ModelRow& k : kept)
                duplicate = duplicate || folded(k.text) == folded(r.text);
        if (duplicate)
            ++dropped;
        else
            kept.push_back(r);
    }
    m.rows = kept;
    return dropped;
}

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void checkRows(const clsHosts& hosts, const Model& m, const char* after)
{
    FUZZ_CHECK(hosts.RowSlots() == static_cast<int>(m.rows.size()) && hosts.RowCount() == m.live(),
               std::string("row count after ") + after + ": " + std::to_string(hosts.RowSlots()) + " slots, model "
                   + std::to_string(m.rows.size()));
    for (std::size_t i = 0; i < m.rows.size(); ++i) {
        const int index = static_cast<int>(i);
        FUZZ_CHECK(hosts.IsRemoved(index) == m.rows[i].removed, std::string("removed flag after ") + after);
        if (!m.rows[i].removed)
            FUZZ_CHECK_EQ(std::string(hosts.Row(index)), m.rows[i].text);
    }
}

void checkSave(clsHosts& hosts, const Model& m, const std::filesystem::path& file)
{
    FUZZ_CHECK(hosts.SaveHostFile(file), "save failed: " + hosts.Error());
    FUZZ_CHECK_EQ(readBytes(file), m.saved());
    checkRows(hosts, m, "save");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& workspace = pel::fuzz::FuzzWorkspace::instance();
    FuzzedDataProvider in(data, size);
    const std::string content = in.ConsumeRandomLengthString(1 << 16);
    const auto source = workspace.write("hosts", content);
    const auto target = workspace.path() / "hosts.saved";

    clsHosts hosts;
    FUZZ_CHECK(hosts.OpenHosts(source) == clsHosts::LoadResult::Loaded, "load failed: " + hosts.Error());
    Model model = Model::load(content);
    checkRows(hosts, model, "load");
    FUZZ_CHECK(hosts.SaveHostFile(target), "save failed: " + hosts.Error());
    FUZZ_CHECK_EQ(readBytes(target), content);

    while (in.remaining_bytes() > 0) {
        const int rowSlots = static_cast<int>(model.rows.size());
        const int index = in.ConsumeIntegralInRange<int>(-1, rowSlots);
        const bool inRange = index >= 0 && index < rowSlots;
        const bool live = inRange && !model.rows[static_cast<std::size_t>(index)].removed;
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: {
            const std::string text = in.ConsumeRandomLengthString(128);
            const bool ok = live && !addsControl(model.rows[static_cast<std::size_t>(index)].text, text);
            FUZZ_CHECK(hosts.SetHostsRow(index, text) == ok, "SetHostsRow(" + std::to_string(index) + ")");
            if (ok)
                model.rows[static_cast<std::size_t>(index)].text = text;
            checkRows(hosts, model, "SetHostsRow");
            break;
        }
        case 1: {
            const std::string text = in.ConsumeRandomLengthString(128);
            const bool ok = index >= 0 && index <= rowSlots && !addsControl({}, text);
            FUZZ_CHECK(hosts.AddNewRow(index, text) == ok, "AddNewRow(" + std::to_string(index) + ")");
            if (ok)
                model.rows.insert(model.rows.begin() + index, ModelRow{text, model.fileEol, false});
            checkRows(hosts, model, "AddNewRow");
            break;
        }
        case 2:
            FUZZ_CHECK(hosts.RemoveRow(index) == live, "RemoveRow(" + std::to_string(index) + ")");
            if (live)
                model.rows[static_cast<std::size_t>(index)].removed = true;
            checkRows(hosts, model, "RemoveRow");
            break;
        case 3:
            hosts.CleanUpRows();
            cleanUp(model);
            checkRows(hosts, model, "CleanUpRows");
            break;
        case 4: {
            const int expected = removeDuplicates(model);
            const int got = hosts.RemoveDuplicates();
            FUZZ_CHECK(got == expected,
                       "RemoveDuplicates dropped " + std::to_string(got) + ", model " + std::to_string(expected));
            checkRows(hosts, model, "RemoveDuplicates");
            break;
        }
        default: checkSave(hosts, model, target); break;
        }
    }
    checkSave(hosts, model, target);
    checkSave(hosts, model, target);

    // A saved file loads back as the rows that were saved.
    clsHosts reloaded;
    FUZZ_CHECK(reloaded.OpenHosts(target) == clsHosts::LoadResult::Loaded, "reload failed: " + reloaded.Error());
    std::vector<std::string> rows;
    for (int i = 0; i < reloaded.RowSlots(); ++i)
        rows.emplace_back(reloaded.Row(i));
    FUZZ_CHECK(rows == model.liveTexts(), "the saved file loads back as other rows");

    // Duplicate removal leaves a file that the next run keeps as it is.
    reloaded.RemoveDuplicates();
    FUZZ_CHECK(reloaded.SaveHostFile(target), "save failed: " + reloaded.Error());
    const std::string deduplicated = readBytes(target);
    clsHosts again;
    FUZZ_CHECK(again.OpenHosts(target) == clsHosts::LoadResult::Loaded, "reload failed: " + again.Error());
    FUZZ_CHECK(again.RemoveDuplicates() == 0, "a second duplicate removal dropped rows");
    FUZZ_CHECK(again.SaveHostFile(target), "save failed: " + again.Error());
    FUZZ_CHECK_EQ(readBytes(target), deduplicated);
    return 0;
}
