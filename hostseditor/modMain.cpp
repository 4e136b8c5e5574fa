#include "hostseditor/modMain.h"

#include "common/langpack/clsLangPack.h"
#include "common/settings/InstallSettings.h"
#include "common/strings/CommandTail.h"
#include "hostseditor/frmHosts.h"
#include "platform/ui/GuardedApplication.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace pel::hosts {

namespace {

// With PEL_READY_LINE set, the program writes the line "ready" to its standard
// output once its window is shown and the event loop runs, so that whoever
// started it can wait for that instead of for a while.
void announceReadyWhenShown(const QWidget& window)
{
    const char* wanted = std::getenv("PEL_READY_LINE");
    if (!wanted || !*wanted)
        return;
    QTimer::singleShot(0, &window, [&window] {
        if (!window.isVisible())
            return;
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
}

} // namespace

std::string CommandTail(int argc, const char* const* argv)
{
    return common::joinCommandTail(argc, argv);
}

std::optional<std::string> LanguageFromCommandTail(std::string_view tail)
{
    if (tail.empty())
        return std::nullopt;
    const std::size_t at = tail.find('@');
    if (tail.substr(0, at) != common::HostsAccessCode() || at == std::string_view::npos)
        return std::nullopt;
    std::string_view language = tail.substr(at + 1);
    language = language.substr(0, language.find('@'));
    return std::string(language);
}

int Main(int argc, char** argv)
{
    const std::optional<std::string> language = LanguageFromCommandTail(CommandTail(argc, argv));
    if (!language)
        return 0;

    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavro Hosts Editor"));
    common::clsLangPack& pack = common::g_LangPack();
    pack.SetOwner(common::LangPackOwner::HostsEditor);
    pack.ReadLangPack(*language); // a name that is not a plain pack name gives the default pack
    frmHosts window;
    window.show();
    announceReadyWhenShown(window);
    return QApplication::exec();
}

} // namespace pel::hosts
