// modMain: the start of pelmain.
#include "app/frmMain.h"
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

    pel::engine::clsMain engine(pel::common::AppPath());
    pel::app::frmMain frm(engine);
    frm.Form_Load(args);
    frm.show();
    return app.exec();
}
