/*
 * Starts the platform layer, then runs the editor; a failed start goes to standard error and
 * returns 1.
 */
#include "hostseditor/modMain.h"
#include "platform/core/ProgramStart.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (const pel::Result<void> started = pel::platform::startProgram(); !started) {
        std::cerr << "pelhosts: " << started.message() << '\n';
        return 1;
    }
    return pel::hosts::Main(argc, argv);
}
