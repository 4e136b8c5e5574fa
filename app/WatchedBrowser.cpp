#include "app/WatchedBrowser.h"

#include "common/settings/InstallSettings.h"
#include "engine/clsMain.h"
#include "platform/browser/chromium/ChromiumBrowserEngine.h"
#include "platform/browser/chromium/ChromiumHub.h"

namespace pel::app {

namespace {

constexpr char kFailurePrefix[] = "no browser is watched: ";

} // namespace

WatchedBrowser::~WatchedBrowser()
{
    stop();
}

bool WatchedBrowser::start(bool headless, std::ostream& log)
{
    if (hub_ || common::BrowserBackend() != "chromium")
        return true;
    platform::chromium::LaunchOptions options;
    options.program = common::BrowserProgram();
    options.headless = headless;
    auto installed = platform::chromium::installChromiumBrowser(options);
    if (!installed) {
        failure_ = installed.message();
        log << "pelmain: " << kFailurePrefix << failure_ << std::endl;
        return false;
    }
    hub_ = installed.value();
    failure_.clear();
    return true;
}

void WatchedBrowser::report(engine::clsMain& engine)
{
    if (!failure_.empty())
        engine.LogEvent("WARNING: " + std::string(kFailurePrefix) + failure_, std::nullopt, true);
    if (hub_)
        problems_ = hub_->onProblem(
            [&engine](const std::string& problem) { engine.LogEvent("WARNING: " + problem, std::nullopt, true); });
}

void WatchedBrowser::stop()
{
    problems_.reset();
    if (!hub_)
        return;
    platform::chromium::uninstallChromiumBrowser();
    hub_.reset();
}

} // namespace pel::app
