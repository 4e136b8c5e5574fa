// main() of every test executable: runs offscreen, with a QApplication, on a fresh
// temporary platform root, so that no test touches the user's files.
#include "testing/TestRun.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return pel::test::runTestsOnFreshRoot(argc, argv);
}
