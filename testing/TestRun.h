#pragma once

namespace pel::test {

// Runs the tests of a test executable with a QApplication, on a fresh temporary
// platform root (the user's configuration in it too), so that no test touches
// the user's files. The Qt platform is the one the environment names
// (QT_QPA_PLATFORM); the caller chooses it first.
int runTestsOnFreshRoot(int argc, char** argv);

} // namespace pel::test
