#include "appcore/app_state.h"

#include <cstring>

AppState app;

std::string AccountDataSetName(const char* fileName) { return std::string(app.currentPath) + fileName; }

namespace {

// The layout of the records the program reads from the account's data set
// FILENAME, told by which of the account's names it is: an open of a file
// with another record length or other keys is refused as damaged, so that no
// read copies more than the record buffer holds. Null for a data set of
// another kind (a statement data set beside the check data set), whose
// caller names its layout.
const IsamDescriptor* LayoutOf(const char* fileName) {
    if (std::strcmp(fileName, app.checkFileName) == 0) return &kCheckDescriptor;
    if (std::strcmp(fileName, app.payeeFileName) == 0) return &kPayeeDescriptor;
    if (std::strcmp(fileName, app.categoryFileName) == 0) return &kCategoryDescriptor;
    if (std::strcmp(fileName, kHelpFileName) == 0) return &kHelpDescriptor;
    return nullptr;
}

}  // namespace

int16_t OpenAccountDataSet(IsamFile* set, const char* fileName, const IsamDescriptor* layout) {
    return OpenISAM(set, AccountDataSetName(fileName).c_str(), layout != nullptr ? layout : LayoutOf(fileName));
}
