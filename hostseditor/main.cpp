#include "hostseditor/modMain.h"

int main(int argc, char** argv)
{
    return pel::hosts::Main(argc, argv);
}
