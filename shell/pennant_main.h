// The program's entry: brings up the window system, the main window and the
// default account, runs the message loop, and returns when the user exits.
#pragma once

int PennantMain(int argc, char** argv);
