#pragma once

#include "platform/open/WebOpener.h"

namespace pel::platform {

// Opens addresses with the desktop's opener ("xdg-open"), started with an
// argument vector, never through a shell.
class XdgWebOpener final : public WebOpener {
public:
    Result<void> open(const std::string& address) override;
};

} // namespace pel::platform
