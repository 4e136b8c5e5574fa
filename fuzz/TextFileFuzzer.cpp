// Text files (common/textfiles): a file of any bytes is read line by line, and a
// list of lines of any bytes is written and read back.
//
// Oracles: the reader against the reference model of fuzz/LineModel.h; the
// writer and the reader as a round trip (lines without CR or LF come back as
// written, and the file is exactly the lines each ended by CR LF).

#include "common/textfiles/clsTExtFileWrite.h"
#include "common/textfiles/clsTextFileRead.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorkspace.h"
#include "fuzz/LineModel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pel::fuzz::modelLines;
using pel::fuzz::printable;

std::vector<std::string> readLines(const std::filesystem::path& file)
{
    pel::common::clsTextFileRead reader;
    reader.Path(file.string());
    FUZZ_CHECK(reader.OpenTextFile(), "open failed: " + reader.Error());
    std::vector<std::string> lines;
    std::vector<std::string> events;
    reader.LineData = [&](const std::string& line) { events.push_back(line); };
    std::string line;
    while (reader.GetNextLine(line))
        lines.push_back(line);
    FUZZ_CHECK(reader.Eof() && line == "EOF" && reader.Error().empty(), "end of file: " + reader.Error());
    FUZZ_CHECK(events == lines, "LineData events differ from the lines returned");
    FUZZ_CHECK(reader.CloseTextFile(), "close failed");
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += "[" + printable(l) + "]";
    return out;
}

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& workspace = pel::fuzz::FuzzWorkspace::instance();
    FuzzedDataProvider in(data, size);

    const std::string content = in.ConsumeRandomLengthString(1 << 16);
    const auto file = workspace.write("text.txt", content);
    const std::vector<std::string> got = readLines(file);
    const std::vector<std::string> expected = modelLines(content);
    FUZZ_CHECK(got == expected, "read:  " + joined(got) + "\nmodel: " + joined(expected));

    std::vector<std::string> written;
    std::string bytes;
    {
        pel::common::clsTextFileWrite writer;
        writer.Path((workspace.path() / "written.txt").string());
        FUZZ_CHECK(writer.OpenTextFile(), "open for writing failed: " + writer.Error());
        while (in.remaining_bytes() > 0) {
            std::string line = in.ConsumeRandomLengthString(512);
            std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
            FUZZ_CHECK(writer.WriteLine(line), "WriteLine failed: " + writer.Error());
            bytes += line + "\r\n";
            written.push_back(line);
        }
        FUZZ_CHECK(writer.CloseTextFile(), "close failed: " + writer.Error());
    }
    FUZZ_CHECK_EQ(readBytes(workspace.path() / "written.txt"), bytes);
    const std::vector<std::string> back = readLines(workspace.path() / "written.txt");
    FUZZ_CHECK(back == written, "written: " + joined(written) + "\nread:    " + joined(back));
    return 0;
}
