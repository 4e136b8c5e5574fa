#pragma once

namespace pel::app {

// The web pages that the notices and the help menu open.
inline constexpr char kHomeSite[] = "https://pelmora.example/";
inline constexpr char kSupportSite[] = "https://pelmora.example/support/";
// Where a newer browser can be had.
inline constexpr char kBrowserDownloadSite[] = "https://www.chromium.org/getting-involved/download-chromium/";

} // namespace pel::app
