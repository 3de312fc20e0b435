#include "appcore/app_state.h"

#include <cstdio>

AppState app;

std::string AccountDataSetName(const char* fileName) { return std::string(app.currentPath) + fileName; }

int16_t OpenAccountDataSet(IsamFile* set, const char* fileName) {
    return OpenISAM(set, AccountDataSetName(fileName).c_str());
}

const char* BuildDataSetName(const char* fileName) {
    std::snprintf(app.pathBuffer, sizeof app.pathBuffer, "%s%s", app.currentPath, fileName);
    return app.pathBuffer;
}
