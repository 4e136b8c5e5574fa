#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pel::hosts {

// The command tail: the program's arguments joined by single spaces.
std::string CommandTail(int argc, const char* const* argv);

// The language name that the command tail carries: the tail is the hosts-editor
// access code, "@" and the language name (anything after a further "@" is
// ignored). Nothing when the tail is empty, the code differs (letter case
// counts) or no "@" follows it.
std::optional<std::string> LanguageFromCommandTail(std::string_view tail);

// The program: ends at once, silently, without a valid command tail; otherwise
// reads the language pack (a name that is not a plain pack name falls back to the
// default pack), shows the window and runs until it closes. With the
// environment variable PEL_READY_LINE set, it writes the line "ready" to its
// standard output once the window is shown.
int Main(int argc, char** argv);

} // namespace pel::hosts
