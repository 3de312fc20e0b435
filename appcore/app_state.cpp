#include "appcore/app_state.h"

AppState app;

std::string AccountDataSetName(const char* fileName) { return std::string(app.currentPath) + fileName; }

int16_t OpenAccountDataSet(IsamFile* set, const char* fileName) {
    return OpenISAM(set, AccountDataSetName(fileName).c_str());
}
