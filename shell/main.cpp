/*
 * Hands the command line to PennantMain and returns its exit code.
 */
#include "shell/pennant_main.h"

int main(int argc, char** argv) { return PennantMain(argc, argv); }
