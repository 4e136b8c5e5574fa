#pragma once

#include <string>

namespace pel::platform::chromium {

// What the browser's address bar makes of a single word that the user typed:
// a search with its search provider. The provider's address template names
// the typed text "{searchTerms}" in one query parameter
// ("https://search.example/?q={searchTerms}&from=bar"); "{google:baseURL}"
// stands for "https://www.google.com/".
//
// searchedWord() gives the word that `url` searches for: the value of the
// template's terms parameter, percent-decoded ("+" a blank) and without blanks
// around it, when `url` has the template's scheme, host, port and path and that
// value is one word (no blank, no control character and none of "/?#:@.\").
// Other parameters of `url` do not matter. It is empty otherwise, and for a
// template whose terms stand anywhere but in a query parameter or whose address
// holds another placeholder before its query. The word keeps its case.
std::string searchedWord(const std::string& searchTemplate, const std::string& url);

} // namespace pel::platform::chromium
