/*
 * Names and finds the archives of closed years by file name alone, without opening a data set: a
 * year counts when the register's name plus "-", four digits and ".IDT" exists in the register's
 * folder.
 */
#include "data/year_archive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/host_path.h"

namespace fs = std::filesystem;

std::string ArchiveDataSetName(std::string_view checkSetName, int year) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "-%04d", year % 10000);
    return std::string(checkSetName) + suffix;
}

std::vector<int> ArchivedYears(std::string_view checkSetName) {
    const fs::path register_(HostPath(checkSetName));
    const std::string stem = register_.filename().string() + "-";
    fs::path folder = register_.parent_path();
    // A name without a folder has an empty parent path, which cannot be iterated, so the working
    // directory is named explicitly.
    if (folder.empty()) folder = ".";
    std::vector<int> years;
    std::error_code ec;
    // An error ends the loop instead of throwing, so an absent folder gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // STEM, four digits, ".IDT".
        if (name.size() != stem.size() + 8 || name.compare(0, stem.size(), stem) != 0 ||
            name.compare(stem.size() + 4, 4, ".IDT") != 0)
            continue;
        int year = 0;
        bool digits = true;
        for (size_t i = stem.size(); i < stem.size() + 4; ++i) {
            if (name[i] < '0' || name[i] > '9') digits = false;
            year = year * 10 + (name[i] - '0');
        }
        if (digits && it->is_regular_file(ec)) years.push_back(year);
    }
    // The iterator gives entries in no set order.
    std::sort(years.begin(), years.end());
    return years;
}

bool HasArchive(std::string_view checkSetName, int year) {
    std::error_code ec;
    return fs::exists(HostPath(ArchiveDataSetName(checkSetName, year)) + ".IDT", ec);
}
