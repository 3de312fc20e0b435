// The window layer's tests run on Qt's offscreen platform, one application
// for the whole run, and leave no window behind them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/driver_view.h"
#include "platform/pm.h"
#include "tests/platform/harness.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    WinInitialize(0);
    PmSetSystemPrinting(false);
    PmWatch(true);
    return RUN_ALL_TESTS();
}
