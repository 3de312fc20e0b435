// pennant-drive: the test driver around the real program.
#include "shell/pennant_main.h"
#include "tools/pennant-drive/driver.h"

int main(int argc, char** argv) { return drive::DriveMain(argc, argv, PennantMain); }
