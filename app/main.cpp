/*
 * Hands the arguments unchanged to runCommandLine, whose result becomes the exit code.
 */
#include "app/cli.h"

int main(int argc, char** argv) { return app::runCommandLine(argc, argv); }
