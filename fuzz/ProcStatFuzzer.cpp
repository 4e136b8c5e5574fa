// A process's stat line (platform/process/linux/ProcStat), whose name any
// process chooses for itself.
//
// Oracle: round trip. A line written with any name (brackets, spaces and line
// ends included), any state letter, any numbers in the other fields and any start
// time reads back as that state and start time.

#include "fuzz/FuzzCheck.h"
#include "platform/process/linux/ProcStat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

using pel::platform::parseProcStat;
using pel::platform::ProcStat;

std::string describe(const std::string& line)
{
    return "line: \"" + pel::fuzz::printable(line) + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(64);
    const char state = static_cast<char>(input.ConsumeIntegralInRange<int>('A', 'Z'));
    const std::uint64_t start = input.ConsumeIntegral<std::uint64_t>();
    const std::uint32_t id = input.ConsumeIntegral<std::uint32_t>();

    std::string line = std::to_string(id) + " (" + name + ") " + state;
    for (int field = 4; field < 22; ++field)
        line += " " + std::to_string(input.ConsumeIntegral<std::int64_t>());
    line += " " + std::to_string(start);
    line += " " + std::to_string(input.ConsumeIntegral<std::uint32_t>()) + "\n";

    const std::optional<ProcStat> read = parseProcStat(line);
    FUZZ_CHECK(read.has_value(), describe(line));
    FUZZ_CHECK(read->state == state && read->started == start, describe(line));

    return 0;
}
