// morvane: the survey of P_Morvane on the command line. The result goes to standard
// output or to --output, the status to standard error.
#include <cstdio>

#include "cli/command_line.h"

int main(int argc, char** argv) { return morvane::cli::runCommandLine(argc, argv, stderr); }
