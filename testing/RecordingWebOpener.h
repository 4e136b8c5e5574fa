#pragma once

#include "platform/open/WebOpener.h"

#include <memory>
#include <string>
#include <vector>

namespace pel::test {

// A web opener that records the addresses it is given instead of starting a
// browser. Install it with install(); it stays installed for the object's life.
class RecordingWebOpener final : public platform::WebOpener {
public:
    Result<void> open(const std::string& address) override
    {
        opened->push_back(address);
        return {};
    }
    // Installs a recorder and returns the list it fills.
    static std::shared_ptr<std::vector<std::string>> install()
    {
        auto recorder = std::make_unique<RecordingWebOpener>();
        auto list = recorder->opened;
        platform::installWebOpener(std::move(recorder));
        return list;
    }

    std::shared_ptr<std::vector<std::string>> opened = std::make_shared<std::vector<std::string>>();
};

} // namespace pel::test
