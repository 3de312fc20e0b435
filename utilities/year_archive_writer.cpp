/*
 * Copies a check data set, record by record in the order of key 1, into a temporary data set and
 * renames that file to the archive's name as the last step of making it. Each failure goes through
 * one lambda that fills the outcome, removes the temporary file and writes the reason to the
 * progress sink. Once the rename is done the cleanup has to aim at the archive's own name instead,
 * which is the task of the removal function that callers also use to take an archive back.
 */
#include "utilities/year_archive_writer.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "data/host_path.h"
#include "data/records.h"
#include "isam/file_seam.h"
#include "isam/file_status.h"
#include "isam/isam.h"

namespace {

// A data set block closed whatever way the copy ends.
struct OpenSet {
    IsamFile block{};
    ~OpenSet() {
        // A null dataSet marks a block that was never opened, such as the target when creating it
        // failed.
        if (block.dataSet != nullptr) static_cast<void>(CloseISAM(&block));
    }
};

const char* FailureText(ArchiveFailure failure) {
    switch (failure) {
        case ArchiveFailure::kNone: return "";
        case ArchiveFailure::kExists: return "The year has an archive already";
        case ArchiveFailure::kUnreadable: return "The check data set could not be read";
        case ArchiveFailure::kNotMade: return "The archive could not be made";
        case ArchiveFailure::kStoreRefused: return "A record could not be stored in the archive";
        case ArchiveFailure::kNotOnDisk: return "The archive could not be written to the disk";
        case ArchiveFailure::kNotRenamed: return "The archive could not take its name";
    }
    return "";
}

}  // namespace

ArchiveOutcome WriteYearArchive(const std::string& checkSetName, const std::string& archiveName,
                                const std::string& temporaryName, ProgressSink& progress) {
    ArchiveOutcome outcome;
    const std::string archiveFile = HostPath(archiveName) + ".IDT";
    const std::string temporaryFile = HostPath(temporaryName) + ".IDT";
    bool temporaryMade = false;
    // On an early return this runs before the two blocks are closed, so the temporary file can
    // lose its name while still open. A failure with ISAM_OK, as for kExists, writes only its own
    // text; StartNewYear then reports ISAM_DUPLICATE_KEY in its place.
    auto fail = [&](ArchiveFailure failure, int16_t status) {
        outcome.failure = failure;
        outcome.status = status;
        if (temporaryMade) ::unlink(temporaryFile.c_str());
        progress.Line(FailureText(failure));
        if (status != ISAM_OK) {
            char line[81];
            ErrorISAM(status, line);
            progress.Line(line);
        }
        return outcome;
    };
    if (::access(archiveFile.c_str(), F_OK) == 0) return fail(ArchiveFailure::kExists, ISAM_OK);

    progress.Line("Keeping the year in an archive...");
    {
        OpenSet from, to;
        if (const int16_t s = OpenISAM(&from.block, checkSetName.c_str(), &kCheckDescriptor); s != ISAM_OK)
            return fail(ArchiveFailure::kUnreadable, s);
        // Set before the create, so that a file left half made by a failed create is removed too.
        temporaryMade = true;
        if (const int16_t s = CreateISAM(temporaryName.c_str(), &kCheckDescriptor); s != ISAM_OK)
            return fail(ArchiveFailure::kNotMade, s);
        if (const int16_t s = OpenISAM(&to.block, temporaryName.c_str(), &kCheckDescriptor); s != ISAM_OK)
            return fail(ArchiveFailure::kNotMade, s);
        CheckRecord record{};
        int16_t s = ReadFirstISAM(&from.block, 1, "", &record);
        if (s == ISAM_OK) s = ReadNextISAM(&from.block, 1, &record);
        while (s == ISAM_OK) {
            if (const int16_t st = StoreISAM(&to.block, &record); st != ISAM_OK)
                return fail(ArchiveFailure::kStoreRefused, st);
            ++outcome.records;
            s = ReadNextISAM(&from.block, 1, &record);
        }
        // Both statuses count as the end of the records; any other means the copy is incomplete
        // and must be dropped.
        if (s != ISAM_END_OF_FILE && s != ISAM_NOT_FOUND) return fail(ArchiveFailure::kUnreadable, s);
        // Closed here and not left to the destructor, which discards the status: a failed last
        // write has to stop the rename.
        s = FlushISAM(&to.block);
        if (s == ISAM_OK) s = CloseISAM(&to.block);
        if (s != ISAM_OK) return fail(ArchiveFailure::kNotOnDisk, s);
    }
    // Read-only before it takes its name: an archived year is never written.
    if (::chmod(temporaryFile.c_str(), 0400) != 0) return fail(ArchiveFailure::kNotOnDisk, ISAM_NO_ACCESS);
    if (const int rc = isam::Seam().Rename(temporaryFile.c_str(), archiveFile.c_str()); rc != 0)
        return fail(ArchiveFailure::kNotRenamed, isam::StatusForWrite(rc));
    // The temporary name is gone after the rename, so a later failure has nothing to unlink under
    // it.
    temporaryMade = false;
    if (isam::Seam().SyncFolderOf(archiveFile.c_str()) != 0) {
        // The archive's entry may not have reached the disk: the year is
        // not closed on an archive that a power cut could take.
        static_cast<void>(RemoveYearArchive(archiveName));
        return fail(ArchiveFailure::kNotOnDisk, ISAM_IO_ERROR);
    }
    return outcome;
}

bool RemoveYearArchive(const std::string& archiveName) {
    const std::string archiveFile = HostPath(archiveName) + ".IDT";
    // A file that was already absent counts as removed; errno is looked at only when unlink has
    // failed.
    return ::unlink(archiveFile.c_str()) == 0 || errno == ENOENT;
}
