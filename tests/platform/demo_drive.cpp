// pennant-drive-demo: the driver around the demonstration program.
#include "tools/pennant-drive/driver.h"

int DemoMain(int argc, char** argv);

int main(int argc, char** argv) { return drive::DriveMain(argc, argv, DemoMain); }
