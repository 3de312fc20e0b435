/*
 * Accepts a category letter only if its record, read into a local buffer, has a name.
 */
#include "appcore/category_check.h"

#include "appcore/app_state.h"

bool CategoryIsValid(char letter) {
    if (letter < 'A' || letter > 'Z') return false;
    const char key[2] = {letter, '\0'};
    CategoryRecord category{};
    if (ReadISAM(&app.categorySet, 1, key, &category) != ISAM_OK) return false;
    return category.categoryName[0] != '\0';
}
