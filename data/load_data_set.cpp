/*
 * Replaces a whole data set with the records of a text. All records are parsed and checked before
 * anything is written, then stored in a new data set beside the old one, under the name with
 * "~load" added. Only when that one is complete and closed is its file renamed over the old one,
 * so a failure before then leaves the old records in place.
 */
#include "data/load_data_set.h"

#include <vector>

#include "data/data_set_check.h"
#include "data/host_path.h"
#include "isam/file_seam.h"
#include "isam/file_status.h"
#include "isam/isam.h"

namespace {

std::string IsamText(int16_t status) {
    char text[81];
    ErrorISAM(status, text);
    return text;
}

// The records of TEXT, each refused one named in ERROR.
bool ReadRecords(RecordKind kind, std::string_view text, const std::string& source,
                 std::vector<std::vector<char>>* records, std::string* error) {
    // Runs parallel to the records: lines[i] is the source line of (*records)[i], which lets a
    // problem's record index be reported as a line number.
    std::vector<int> lines;
    std::string why;
    if (!ParseRecordText(kind, text, records, &why, &lines)) {
        *error = source + ": " + why + "; nothing was stored";
        return false;
    }
    // A record the checker would report (an amount of 0 or below, a date no
    // calendar has, a control record whose counter points at a used number)
    // is refused as a bad line is.
    const std::vector<RecordProblem> found = CheckRecordImages(kind, *records);
    if (found.empty()) return true;
    error->clear();
    for (const RecordProblem& problem : found)
        *error += source + ": line " + std::to_string(lines[problem.record]) + " (key " +
                  RecordKey(kind, (*records)[problem.record].data()) + "): " + problem.text + "\n";
    // The checker stops listing at kMostListedProblems, so a full list may not be the whole of it:
    // 999 found reads "999 problems", 1000 reads "1000 or more problems".
    const std::string count = std::to_string(found.size()) + (found.size() >= kMostListedProblems ? " or more" : "");
    *error += source + ": " + count + (found.size() == 1 ? " problem" : " problems") +
              " in its records; nothing was stored";
    records->clear();
    return false;
}

}  // namespace

bool LoadDataSet(const std::string& name, RecordKind kind, std::string_view text, const std::string& source,
                 std::string* error) {
    std::vector<std::vector<char>> records;
    if (!ReadRecords(kind, text, source, &records, error)) return false;

    const std::string host = HostPath(name);
    const std::string building = host + "~load";
    const std::string buildingFile = building + ".IDT", file = host + ".IDT";
    // Ends a failed load: OPEN is the set to close first, or null when none is open. Only the
    // "~load" file is removed. It returns false so that a caller can return its result directly.
    auto failBuilding = [&](IsamFile* open, const std::string& message) {
        if (open != nullptr) CloseISAM(open);
        isam::Seam().Unlink(buildingFile.c_str());
        *error = name + ": " + message + "; the data set was left as it was";
        return false;
    };
    int16_t status = CreateISAM(building.c_str(), &RecordDescriptor(kind));
    if (status != ISAM_OK) return failBuilding(nullptr, IsamText(status));
    IsamFile set{};
    status = OpenISAM(&set, building.c_str(), &RecordDescriptor(kind));
    if (status != ISAM_OK) return failBuilding(nullptr, IsamText(status));
    for (const std::vector<char>& record : records) {
        status = StoreISAM(&set, record.data());
        if (status != ISAM_OK)
            return failBuilding(&set, "record " + RecordKey(kind, record.data()) + ": " + IsamText(status));
    }
    // Flushed and closed before the rename, so that the data set's own name never stands for a
    // file still being written.
    status = FlushISAM(&set);
    if (status == ISAM_OK) status = CloseISAM(&set);
    if (status != ISAM_OK) return failBuilding(&set, IsamText(status));
    if (const int rc = isam::Seam().Rename(buildingFile.c_str(), file.c_str()); rc != 0)
        return failBuilding(nullptr, IsamText(isam::StatusForWrite(rc)));
    // failBuilding no longer fits here: the "~load" name is gone after the rename, and the old
    // data set has already been replaced.
    if (isam::Seam().SyncFolderOf(file.c_str()) != 0) {
        // In place, but its folder entry may not be on the disk yet.
        *error = name + ": " + IsamText(ISAM_IO_ERROR);
        return false;
    }
    return true;
}
