#include "appcore/app_state.h"

#include <cstdio>

AppState app;

const char* BuildDataSetName(const char* fileName) {
    std::snprintf(app.pathBuffer, sizeof app.pathBuffer, "%s%s", app.currentPath, fileName);
    return app.pathBuffer;
}
