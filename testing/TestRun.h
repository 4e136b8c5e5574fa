#pragma once

#include <functional>
#include <memory>

class QApplication;

namespace pel::test {

// Makes the application object of a test executable.
using MakeApplication = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;

// Runs the tests of a test executable with a QApplication (or the one that
// `makeApplication` gives, as a program's own), on a fresh temporary platform
// root (the user's configuration in it too), so that no test touches the user's
// files. The Qt platform is the one the environment names (QT_QPA_PLATFORM); the
// caller chooses it first.
int runTestsOnFreshRoot(int argc, char** argv, const MakeApplication& makeApplication = {});

} // namespace pel::test
