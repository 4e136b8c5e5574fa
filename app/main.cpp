// modMain: the start of pelmain.
#include "app/frmMain.h"
#include "common/langpack/clsLangPack.h"
#include "common/settings/AppPath.h"
#include "engine/InstanceLock.h"
#include "engine/clsMain.h"

#include <QApplication>
#include <QStringList>

#include <iostream>
#include <string>

namespace {

// The whole command line after the program's name.
std::string commandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    // One copy per user: a second start ends at once and leaves the first alone.
    pel::engine::InstanceLock lock(pel::engine::InstanceLock::defaultPath());
    if (!lock.tryAcquire()) {
        if (lock.otherInstanceRuns())
            return 0;
        std::cerr << "pelmain: " << lock.error() << " (starting without the single-instance guard)\n";
    }

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const std::string args = commandLine(argc, argv);

    pel::common::clsLangPack g_LangPack(pel::common::LangPackOwner::MainProgram);
    pel::engine::clsMain engine(pel::common::AppPath(), [&g_LangPack](int n) { return g_LangPack.TrRes(n); });
    pel::app::frmMain frm(engine, &g_LangPack);
    frm.Form_Load(args);
    frm.show();
    return app.exec();
}
