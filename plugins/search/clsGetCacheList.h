#pragma once

#include "platform/com/DispatchObject.h"
#include "plugins/search/SearchRecord.h"

#include <string>
#include <vector>

namespace pel::search {

// "pelFavSearch.clsGetCacheList": the addresses of the browser's URL cache that
// contain a text.
//
//   GetCacheURLList(sStr)  an array of cache records (from index 0, closed by one
//                          empty element) for the normal entries whose address
//                          contains sStr, letter case ignored, in the cache's
//                          order. Addresses that mention a cookie are never
//                          listed; a user name before "@" in the host part
//                          is left out of what is listed ("user@host/path"
//                          as "host/path", "http://user@host/" as
//                          "http://host/"), an "@" elsewhere stays. An
//                          address that holds the character 1, which would
//                          split its record, is left out and reported.
class clsGetCacheList : public com::DispatchObject {
public:
    clsGetCacheList();

    ResultList GetCacheURLList(const std::string& sStr);

    // What the last GetCacheURLList left out, one message each.
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

} // namespace pel::search
