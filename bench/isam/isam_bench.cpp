// The indexed-file library against SQLite and against the disk itself, on the
// check data set's records (121 bytes; key 1 the four-digit number at 0, key 2
// payee and number at 5, 30 bytes). Prints one table: time per operation for
// each, the ratio SQLite / library (how many times faster the library is) and
// library / floor (how close it comes to what the disk allows).
//
// isam_bench [FOLDER]   (default: a new folder under the current one, removed
//                        at the end; it should be on the disk being measured)
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "isam/isam.h"

namespace {

constexpr int kLength = 121;
constexpr int kRecords = 9999;
// The offsets and lengths here have to match the bytes MakeRecord writes and the slices BindRecord
// hands to SQLite; change one and the two sides no longer search by the same keys.
const IsamDescriptor kChecks{kLength, 2, {{0, 4, 0}, {5, 30, 0}}};

using Record = std::vector<char>;

// A check record as the program lays it out: number, payee key, payee, item
// number, date, amounts and flags. Number 0 is the control record.
Record MakeRecord(int number, const std::string& payee, int version) {
    // The zero fill supplies the bytes no field writes, so gaps between fields are the same in all
    // records and text fields shorter than their room end in a nul.
    Record r(kLength, 0);
    std::snprintf(r.data(), 5, "%04d", number);
    char key2[31];
    // The payee is padded to 25 characters so that the number starts at a fixed place: "Payee 7"
    // and 12 give "Payee 7", 18 blanks, then "0012". That is 29 characters, and the 30 bytes
    // copied below include the closing nul.
    std::snprintf(key2, sizeof key2, "%-25s%04d", payee.c_str(), number);
    std::memcpy(r.data() + 5, key2, 30);
    std::snprintf(r.data() + 36, 26, "%s", payee.c_str());
    // The control record carries -1 instead of its number. The other numbers, at most 9999 here,
    // fit in 16 bits.
    const int16_t item = static_cast<int16_t>(number == 0 ? -1 : number);
    std::memcpy(r.data() + 62, &item, 2);
    char date[16];
    // Both parts stay in range for any number: the month is 1 to 12 and the day 1 to 28, which
    // each month has. Number 12 gives "01/13/94", eight characters and a nul, hence the nine bytes
    // copied.
    std::snprintf(date, sizeof date, "%02d/%02d/94", number % 12 + 1, number % 28 + 1);
    std::memcpy(r.data() + 64, date, 9);
    const double amount = 10.0 + number * 0.25;
    // Copied bytewise because offset 75 is not aligned for a double. The amounts are multiples of
    // a quarter, which a double holds exactly: number 12 gives 13.0.
    std::memcpy(r.data() + 75, &amount, 8);
    // The version makes a rewritten record differ from the stored one. The field takes bytes 83 to
    // 113 and lies outside both keys, so changing it never moves a record in an index.
    std::snprintf(r.data() + 83, 31, "memo %d v%d", number, version);
    r[114] = static_cast<char>('A' + number % 26);
    return r;
}

// One workload is built in main and passed to the library, SQLite and floor runs alike, so they
// handle the same records in the same order.
struct Workload {
    std::vector<Record> records;   // in store order (numbers shuffled)
    std::vector<int> readOrder;    // 100,000 numbers to read
    std::vector<int> modifyOrder;  // 10,000 numbers to modify
};

Workload MakeWorkload() {
    // A fixed seed, so that repeated runs of the same build get the same workload and their
    // figures can be compared.
    std::mt19937 random(42);
    std::vector<std::string> payees;
    payees.reserve(60);
    // 7919 and 1000 share no factor, so the 60 names are all different, yet out of order: "Payee
    // 0", "Payee 919", "Payee 838" and so on. With 9,998 items over 60 names, key 2 has long runs
    // that differ in the number alone.
    for (int i = 0; i < 60; ++i) payees.push_back("Payee " + std::to_string(i * 7919 % 1000));
    std::vector<int> numbers(kRecords);
    for (int i = 0; i < kRecords; ++i) numbers[i] = i;         // 0000 .. 9998
    // Starting the shuffle at the second element keeps number 0 at index 0 of the records.
    std::shuffle(numbers.begin() + 1, numbers.end(), random);  // the control record first
    Workload w;
    for (int n : numbers)
        w.records.push_back(MakeRecord(n, n == 0 ? "..Control Record" : payees[random() % payees.size()], 0));
    // Drawn with repeats from 0 to 9998, so each number read exists in the data set and the
    // control record can come up too.
    for (int i = 0; i < 100000; ++i) w.readOrder.push_back(static_cast<int>(random() % kRecords));
    for (int i = 0; i < 10000; ++i) w.modifyOrder.push_back(static_cast<int>(random() % kRecords));
    return w;
}

// Runs the body once and returns its wall time. The loops are inside the bodies, so the indirect
// call is paid once per figure and not once per operation. The steady clock is not moved by
// changes to the system time.
double Seconds(const std::function<void()>& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ends the process from any depth, so the helpers need no error results. std::exit does not run
// the destructors of local objects.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "isam_bench: %s\n", what.c_str());
    std::exit(1);
}

// Called inside the timed loops, so it takes a plain pointer and builds the message string on
// failure alone; a good status costs one comparison.
void Check(int16_t status, const char* what) {
    if (status != ISAM_OK) {
        char text[81];
        ErrorISAM(status, text);
        Fail(std::string(what) + ": " + text);
    }
}

// Four digits with leading zeros, as MakeRecord writes them at offset 0: 12 becomes "0012". The
// buffer has room for numbers up to 9999.
std::string Key(int number) {
    char k[5];
    std::snprintf(k, sizeof k, "%04d", number);
    return k;
}

// ---- the library ----

struct IsamFigures {
    // Seconds for a whole loop, not for one operation; Row divides by the count. Both RunIsam and
    // RunSqlite return this type, and RunIsam leaves batchStores at 0.
    double batchStores, reads, walks, modifies, opens;  // batchStores: SQLite's only
};

// Measures the library on the data set RunBatch left behind. The first three figures share one
// open file; it is closed before the last, which times opening itself.
IsamFigures RunIsam(const std::string& folder, const Workload& w) {
    IsamFigures f{};
    IsamFile file{};
    const std::string name = folder + "/Checks";  // filled by RunBatch
    Check(OpenISAM(&file, name.c_str()), "open");

    Record buffer(kLength);
    std::vector<std::string> keys;
    // The keys are made before the clock starts, so the figure holds the lookups and not the
    // formatting.
    for (int n : w.readOrder) keys.push_back(Key(n));
    f.reads = Seconds([&] {
        for (const std::string& k : keys) Check(ReadISAM(&file, 1, k.c_str(), buffer.data()), "read");
    });

    long walked = 0;
    f.walks = Seconds([&] {
        // The inner loop ends at any status other than ISAM_OK, an error as well as the end of the
        // data, so the count after the timing is what tells a full walk from a broken one.
        for (int i = 0; i < 100; ++i) {
            Check(ReadFirstISAM(&file, 2, "", buffer.data()), "read first");
            while (ReadNextISAM(&file, 2, buffer.data()) == ISAM_OK) ++walked;
        }
    });
    // Over 100 walks ReadNextISAM has to succeed 999,900 times, the control record included.
    if (walked != 100L * kRecords) Fail("a walk missed records");

    f.modifies = Seconds([&] {
        int version = 1;
        // Each change reads the record first and rewrites the memo in the buffer, so the keys and
        // other fields go back as they were.
        for (int n : w.modifyOrder) {
            const std::string k = Key(n);
            Check(ReadISAM(&file, 1, k.c_str(), buffer.data()), "read");
            std::snprintf(buffer.data() + 83, 31, "memo %d v%d", n, version++);
            Check(ModifyISAM(&file, buffer.data()), "modify");
        }
        // Inside the timing, so the cost of bringing the changes to the disk counts. One sync
        // covers all 10,000, like the single COMMIT in RunSqlite.
        Check(SyncISAM(), "sync");
    });
    Check(CloseISAM(&file), "close");

    f.opens = Seconds([&] {
        for (int i = 0; i < 1000; ++i) {
            // A fresh handle each time, and one read by key, so the figure includes whatever the
            // library does at open or puts off to the first read.
            IsamFile g{};
            Check(OpenISAM(&g, name.c_str()), "open");
            Check(ReadISAM(&g, 1, "0000", buffer.data()), "read control record");
            Check(CloseISAM(&g), "close");
        }
    });
    return f;
}

// ---- SQLite ----

class Sqlite {
public:
    Sqlite(const std::string& path, const char* journal) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) Fail("sqlite open " + path);
        Exec(std::string("PRAGMA journal_mode=") + journal);
        // In WAL mode this makes each commit sync the log; with NORMAL a commit could return
        // before its data is on the disk, and the durable comparison would be uneven.
        Exec("PRAGMA synchronous=FULL");
        // A negative size is in KiB, so this is 64 MiB, far more than the 1.2 MB of records: pages
        // once read stay in memory.
        Exec("PRAGMA cache_size=-65536");
    }
    ~Sqlite() {
        // The statements have to go first: sqlite3_close refuses to close a connection that still
        // has unfinalized ones.
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    // For statements without results or parameters. An error ends the program, so callers need not
    // test anything.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            Fail("sqlite: " + sql + ": " + (error ? error : "?"));
    }
    // The statement stays owned by this object and is finalized in the destructor; callers reset
    // it between uses but must not finalize it.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) Fail(std::string("sqlite prepare: ") + sql);
        statements_.push_back(s);
        return s;
    }
    // Needs a database that does not hold the table yet, since CREATE TABLE fails on an existing
    // one and Exec then ends the program.
    void CreateTable() {
        Exec("CREATE TABLE checks(number TEXT NOT NULL, payeeKey TEXT NOT NULL, record BLOB NOT NULL)");
        // Gives lookups by number an index to search and refuses a second record with the same
        // number, which Step would report as a failed insert.
        Exec("CREATE UNIQUE INDEX checksNumber ON checks(number)");
        Exec("CREATE INDEX checksPayee ON checks(payeeKey)");  // equal keys in rowid (store) order
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

// A statement that yields a row returns SQLITE_ROW, and a finished one SQLITE_DONE; the caller
// names the one it needs, so a select that finds nothing fails here too.
void Step(sqlite3_stmt* s, int expected, const char* what) {
    if (sqlite3_step(s) != expected) Fail(std::string("sqlite step: ") + what);
}

// Binds in the order of the INSERT's columns. The key texts end at the first nul, so the payee key
// is 29 characters, not 30. SQLITE_STATIC means SQLite keeps pointers into the record, which must
// stay alive and unchanged until the statement has been stepped.
void BindRecord(sqlite3_stmt* insert, const Record& r) {
    sqlite3_bind_text(insert, 1, r.data(), static_cast<int>(strnlen(r.data(), 4)), SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, r.data() + 5, static_cast<int>(strnlen(r.data() + 5, 30)), SQLITE_STATIC);
    sqlite3_bind_blob(insert, 3, r.data(), kLength, SQLITE_STATIC);
}

// Runs the same operations as RunBatch and RunIsam on a database of its own. The inner block
// destroys the connection before the opens are timed, so these start without its page cache.
IsamFigures RunSqlite(const std::string& folder, const Workload& w) {
    IsamFigures f{};
    const std::string path = folder + "/checks.db";
    {
        Sqlite db(path, "WAL");
        db.CreateTable();
        sqlite3_stmt* insert = db.Prepare("INSERT INTO checks(number, payeeKey, record) VALUES(?, ?, ?)");
        f.batchStores = Seconds([&] {
            // One transaction around all inserts, to match the single SyncISAM in RunBatch.
            // Without it each insert would commit and sync by itself.
            db.Exec("BEGIN");
            for (const Record& r : w.records) {
                BindRecord(insert, r);
                Step(insert, SQLITE_DONE, "insert");
                // A stepped statement takes no new bindings until it is reset.
                sqlite3_reset(insert);
            }
            db.Exec("COMMIT");
        });

        Record buffer(kLength);
        std::vector<std::string> keys;
        for (int n : w.readOrder) keys.push_back(Key(n));
        sqlite3_stmt* select = db.Prepare("SELECT record FROM checks WHERE number = ?");
        f.reads = Seconds([&] {
            for (const std::string& k : keys) {
                sqlite3_bind_text(select, 1, k.data(), 4, SQLITE_STATIC);
                Step(select, SQLITE_ROW, "select");
                // The blob belongs to SQLite and is valid until the statement is stepped or reset,
                // so the copy comes before the reset. It also leaves the record in the caller's
                // buffer, as ReadISAM does.
                std::memcpy(buffer.data(), sqlite3_column_blob(select, 0), kLength);
                sqlite3_reset(select);
            }
        });

        // An index entry ends with the rowid, so checksPayee already gives this order and no sort
        // is needed. The record itself is fetched from the table for each entry.
        sqlite3_stmt* walk = db.Prepare("SELECT record FROM checks ORDER BY payeeKey, rowid");
        long walked = 0;
        f.walks = Seconds([&] {
            for (int i = 0; i < 100; ++i) {
                while (sqlite3_step(walk) == SQLITE_ROW) {
                    std::memcpy(buffer.data(), sqlite3_column_blob(walk, 0), kLength);
                    ++walked;
                }
                // Brings the statement back to its start, so the next pass walks from the first
                // row again.
                sqlite3_reset(walk);
            }
        });
        if (walked != 100L * kRecords) Fail("sqlite walk missed records");

        sqlite3_stmt* update = db.Prepare("UPDATE checks SET record = ? WHERE number = ?");
        f.modifies = Seconds([&] {
            db.Exec("BEGIN");
            int version = 1;
            for (int n : w.modifyOrder) {
                // The new record is built from scratch, not read first as in RunIsam. The payeeKey
                // column is not part of the UPDATE, so the payee index stays untouched.
                Record r = MakeRecord(n, "", version++);
                const std::string k = Key(n);
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend
                // on r, which is gone after this pass of the loop.
                sqlite3_bind_blob(update, 1, r.data(), kLength, SQLITE_TRANSIENT);
                sqlite3_bind_text(update, 2, k.data(), 4, SQLITE_STATIC);
                Step(update, SQLITE_DONE, "update");
                sqlite3_reset(update);
            }
            db.Exec("COMMIT");
        });
        // Moves the log's contents into the database file and empties the log, outside any timing,
        // so the opens below do not have to work through it.
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    Record buffer(kLength);
    f.opens = Seconds([&] {
        for (int i = 0; i < 1000; ++i) {
            sqlite3* db = nullptr;
            // Without the CREATE flag a missing file is an error here, not a new empty database.
            if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) Fail("sqlite reopen");
            sqlite3_stmt* s = nullptr;
            // Prepared anew for each connection, which makes SQLite read the schema; that is part
            // of what a first read costs after an open.
            sqlite3_prepare_v2(db, "SELECT record FROM checks WHERE number = '0000'", -1, &s, nullptr);
            if (sqlite3_step(s) != SQLITE_ROW) Fail("sqlite control record");
            std::memcpy(buffer.data(), sqlite3_column_blob(s, 0), kLength);
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
    });
    return f;
}

// ---- durable stores, one per message ----

// Each contender stores the records one by one, each brought to the disk
// before the next. The disk's speed drifts over seconds, so they take turns:
// nine rounds of 1,111 stores, each round in another order.
struct DurableFigures {
    // Seconds summed over all nine rounds, thus for 9,999 stores each.
    double isam, sqliteWal, sqliteJournal, appendFloor, overwriteFloor;
};

class Contender {
public:
    virtual ~Contender() = default;
    // Must not return before the record is on the disk, since that wait is what is measured. The
    // index i is the record's place in store order; FloorContender turns it into a file offset.
    virtual void Store(const Record& r, int i) = 0;
    // Added to by the round loops in RunDurable and RunSeveral. Files and tables are set up in the
    // constructors, so that work is not counted.
    double seconds = 0;
};

class IsamContender : public Contender {
public:
    explicit IsamContender(const std::string& name) {
        Check(CreateISAM(name.c_str(), &kChecks), "create");
        Check(OpenISAM(&file_, name.c_str()), "open");
    }
    ~IsamContender() override { CloseISAM(&file_); }
    void Store(const Record& r, int) override {
        Check(StoreISAM(&file_, r.data()), "store");
        Check(SyncISAM(), "sync");  // the end of the message
    }

private:
    IsamFile file_{};
};

class SqliteContender : public Contender {
public:
    SqliteContender(const std::string& path, const char* journal) : db_(path, journal) {
        db_.CreateTable();
        insert_ = db_.Prepare("INSERT INTO checks(number, payeeKey, record) VALUES(?, ?, ?)");
    }
    // With no BEGIN open, SQLite commits the INSERT by itself, and the sync happens within Step.
    void Store(const Record& r, int) override {  // a transaction of its own
        BindRecord(insert_, r);
        Step(insert_, SQLITE_DONE, "insert");
        sqlite3_reset(insert_);
    }

private:
    // Owns the connection and the statement that insert_ points to, so insert_ needs no cleanup of
    // its own.
    Sqlite db_;
    sqlite3_stmt* insert_ = nullptr;
};

// pwrite of one record's 121 bytes and fdatasync: at the end of the file
// (which grows each time) or over bytes written before.
class FloorContender : public Contender {
public:
    FloorContender(const std::string& path, bool overwrite) {
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd_ < 0) Fail("raw file");
        if (overwrite) {
            // Covers offsets 0 to 1,210,033, room for 10,000 records, so no later store grows the
            // file. fdatasync then has no new file size to bring to the disk, which is the
            // difference from the append case.
            std::vector<char> zeros(34 + static_cast<std::size_t>(kRecords + 1) * kLength, 0);
            if (pwrite(fd_, zeros.data(), zeros.size(), 0) != static_cast<ssize_t>(zeros.size())) Fail("pwrite");
            fdatasync(fd_);
        }
    }
    ~FloorContender() override { close(fd_); }
    void Store(const Record& r, int i) override {
        // Record i goes to a fixed offset: i = 2 is written at 34 + 242 = 276. As i rises by one
        // per store, the file without the zero fill grows by 121 bytes each time.
        if (pwrite(fd_, r.data(), kLength, 34 + static_cast<off_t>(i) * kLength) != kLength) Fail("pwrite");
        fdatasync(fd_);
    }

private:
    int fd_ = -1;
};

// Sets up all five contenders before the first timing, then gives each the same slice of records
// in a round. After nine rounds each has stored every record once.
DurableFigures RunDurable(const std::string& folder, const Workload& w) {
    IsamContender isam(folder + "/Durable");
    SqliteContender wal(folder + "/durable-wal.db", "WAL");
    SqliteContender journal(folder + "/durable-journal.db", "DELETE");
    FloorContender append(folder + "/durable-append", false);
    FloorContender overwrite(folder + "/durable-overwrite", true);
    Contender* all[] = {&isam, &wal, &journal, &append, &overwrite};
    constexpr int kRounds = 9;
    // 9,999 / 9 is exactly 1,111. A round count that does not divide kRecords would leave the last
    // records unstored while Row still divides by kRecords.
    constexpr int kPerRound = kRecords / kRounds;
    for (int round = 0; round < kRounds; ++round)
        for (int turn = 0; turn < 5; ++turn) {
            // Rotates the order by one each round: round 0 starts with isam, round 1 with wal and
            // ends with isam. No contender is tied to one place in the turn.
            Contender* c = all[(round + turn) % 5];
            c->seconds += Seconds([&] {
                for (int i = round * kPerRound; i < (round + 1) * kPerRound; ++i) c->Store(w.records[i], i);
            });
        }
    return DurableFigures{isam.seconds, wal.seconds, journal.seconds, append.seconds, overwrite.seconds};
}

// ---- durable messages of several changes ----

// A check written, as the program does it: the item stored, the control
// record (0000) and the payee's totals rewritten, in one message, brought to
// the disk before the next. Against the same three changes in one SQLite
// transaction (WAL, full sync), and the floor of one pwrite + fdatasync.
struct SeveralFigures {
    double isam, sqliteWal, floor;
};

class IsamSeveral : public Contender {
public:
    explicit IsamSeveral(const std::string& folder) {
        const std::string checks = folder + "/SevChecks", payees = folder + "/SevPayees";
        Check(CreateISAM(checks.c_str(), &kChecks), "create");
        Check(CreateISAM(payees.c_str(), &kChecks), "create");
        Check(OpenISAM(&checks_, checks.c_str()), "open");
        Check(OpenISAM(&payees_, payees.c_str()), "open");
        // The payee record gets number 1, so Store finds it under "0001". It is in a data set of
        // its own and cannot clash with item 1 in SevChecks.
        Record control = MakeRecord(0, "..Control Record", 0), payee = MakeRecord(1, "Payee", 0);
        Check(StoreISAM(&checks_, control.data()), "store");
        Check(StoreISAM(&payees_, payee.data()), "store");
        // Brings the two starting records to the disk now, so the first timed sync does not carry
        // them.
        Check(SyncISAM(), "sync");
    }
    ~IsamSeveral() override {
        CloseISAM(&checks_);
        CloseISAM(&payees_);
    }
    void Store(const Record& r, int i) override {
        if (r[0] == '0' && r[1] == '0' && r[2] == '0' && r[3] == '0') return;  // the control record itself
        Check(StoreISAM(&checks_, r.data()), "store");
        // Read and then modified, so the memo changes and the keys stay as stored. The index i
        // makes the text differ from store to store.
        Record control(kLength);
        Check(ReadISAM(&checks_, 1, "0000", control.data()), "read");
        std::snprintf(control.data() + 83, 31, "balance %d", i);
        Check(ModifyISAM(&checks_, control.data()), "modify");
        Record payee(kLength);
        Check(ReadISAM(&payees_, 1, "0001", payee.data()), "read");
        std::snprintf(payee.data() + 83, 31, "total %d", i);
        Check(ModifyISAM(&payees_, payee.data()), "modify");
        Check(SyncISAM(), "sync");  // the end of the message
    }

private:
    IsamFile checks_{}, payees_{};
};

class SqliteSeveral : public Contender {
public:
    explicit SqliteSeveral(const std::string& path) : db_(path, "WAL") {
        db_.CreateTable();
        insert_ = db_.Prepare("INSERT INTO checks(number, payeeKey, record) VALUES(?, ?, ?)");
        update_ = db_.Prepare("UPDATE checks SET record = ? WHERE number = ?");
        // Both records share one table here, so the payee takes 9999: the workload's numbers end
        // at 9998, and the unique index would refuse one that is in use.
        Record control = MakeRecord(0, "..Control Record", 0), payee = MakeRecord(9999, "Payee", 0);
        for (const Record* r : {&control, &payee}) {
            BindRecord(insert_, *r);
            Step(insert_, SQLITE_DONE, "insert");
            sqlite3_reset(insert_);
        }
    }
    void Store(const Record& r, int i) override {
        // The constructor has already inserted number 0000; a second insert would break the unique
        // index and end the run.
        if (r[0] == '0' && r[1] == '0' && r[2] == '0' && r[3] == '0') return;
        // Groups the insert and the two updates so that they share one commit and its sync, the
        // counterpart of the single SyncISAM in IsamSeveral.
        db_.Exec("BEGIN");
        BindRecord(insert_, r);
        Step(insert_, SQLITE_DONE, "insert");
        sqlite3_reset(insert_);
        for (const char* key : {"0000", "9999"}) {
            Record changed = MakeRecord(0, "", i);
            sqlite3_bind_blob(update_, 1, changed.data(), kLength, SQLITE_TRANSIENT);
            sqlite3_bind_text(update_, 2, key, 4, SQLITE_STATIC);
            Step(update_, SQLITE_DONE, "update");
            sqlite3_reset(update_);
        }
        db_.Exec("COMMIT");
    }

private:
    Sqlite db_;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
};

// Works like RunDurable with three contenders. Nine rounds are a multiple of three, so each
// contender goes first, second and last three times.
SeveralFigures RunSeveral(const std::string& folder, const Workload& w) {
    IsamSeveral isam(folder);
    SqliteSeveral wal(folder + "/several-wal.db");
    FloorContender overwrite(folder + "/several-overwrite", true);
    Contender* all[] = {&isam, &wal, &overwrite};
    constexpr int kRounds = 9;
    constexpr int kPerRound = kRecords / kRounds;
    for (int round = 0; round < kRounds; ++round)
        for (int turn = 0; turn < 3; ++turn) {
            Contender* c = all[(round + turn) % 3];
            c->seconds += Seconds([&] {
                for (int i = round * kPerRound; i < (round + 1) * kPerRound; ++i) c->Store(w.records[i], i);
            });
        }
    return SeveralFigures{isam.seconds, wal.seconds, overwrite.seconds};
}

// ---- the disk itself ----

// ---- all stores in one message ----

// The library's stores then one SyncISAM, beside the same bytes written
// through stdio (one write a few kilobytes) or with one pwrite a record, then
// one fdatasync. One fdatasync of a megabyte takes what the disk gives it at
// the moment: the three take turns three times, and the best of each counts.
// Leaves the data set "Checks" filled, for the reads that follow.
struct BatchFigures {
    double isam, bufferedWrite, pwrites;
};

BatchFigures RunBatch(const std::string& folder, const Workload& w) {
    // Starting values larger than any real time, so the first round always replaces them.
    BatchFigures best{1e9, 1e9, 1e9};
    const std::string name = folder + "/Checks";
    const std::string raw = folder + "/raw";
    for (int round = 0; round < 3; ++round) {
        // The name is the same in all three rounds, so creation must succeed over the set of the
        // round before and start it empty: the walk count in RunIsam holds for exactly 9,999
        // records.
        Check(CreateISAM(name.c_str(), &kChecks), "create");
        IsamFile file{};
        Check(OpenISAM(&file, name.c_str()), "open");
        best.isam = std::min(best.isam, Seconds([&] {
                                 for (const Record& r : w.records) Check(StoreISAM(&file, r.data()), "store");
                                 Check(SyncISAM(), "sync");
                             }));
        Check(CloseISAM(&file), "close");
        best.bufferedWrite = std::min(best.bufferedWrite, Seconds([&] {
                                          std::FILE* out = std::fopen(raw.c_str(), "wb");
                                          for (const Record& r : w.records) std::fwrite(r.data(), 1, kLength, out);
                                          // Hands the rest of the stdio buffer to the kernel.
                                          // fdatasync knows nothing of bytes still in the process
                                          // and would leave the tail out of the measurement.
                                          std::fflush(out);
                                          fdatasync(fileno(out));
                                          std::fclose(out);
                                      }));
        // Removed outside the timing, so the next writer starts with a new file and does not pay
        // for dropping the old one.
        unlink(raw.c_str());
        best.pwrites =
            std::min(best.pwrites, Seconds([&] {
                         const int out = open(raw.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
                         for (int i = 0; i < kRecords; ++i)
                             if (pwrite(out, w.records[i].data(), kLength, static_cast<off_t>(i) * kLength) != kLength)
                                 Fail("pwrite");
                         fdatasync(out);
                         close(out);
                     }));
        unlink(raw.c_str());
    }
    return best;
}

// ---- reading the data file ----

struct Floors {
    double sequentialRead;  // open, read the whole data file into a buffer, close
    double slotRead;        // open, read it slot by slot with stdio, close
};

Floors RunFloors(const std::string& dataFile) {
    Floors f{};
    // Sized once from the file, which must not change during the loops: the check after each read
    // compares the bytes got with this size.
    std::vector<char> buffer(static_cast<std::size_t>(std::filesystem::file_size(dataFile)));
    f.sequentialRead = Seconds([&] {
        for (int i = 0; i < 1000; ++i) {
            const int in = open(dataFile.c_str(), O_RDONLY);
            // A read may return fewer bytes than asked, so the loop goes on from where it stopped.
            // Once the buffer is full the count asked is 0, read returns 0 and the loop ends.
            std::size_t got = 0;
            ssize_t n;
            while ((n = read(in, buffer.data() + got, buffer.size() - got)) > 0) got += static_cast<std::size_t>(n);
            close(in);
            if (got != buffer.size()) Fail("short read");
        }
    });
    f.slotRead = Seconds([&] {
        char slot[kLength];
        for (int i = 0; i < 1000; ++i) {
            std::FILE* in = std::fopen(dataFile.c_str(), "rb");
            std::fseek(in, 34, SEEK_SET);
            while (std::fread(slot, 1, kLength, in) == kLength && std::memcmp(slot, "/*EOF", 5) != 0) {
            }
            std::fclose(in);
        }
    });
    return f;
}

// ---- the table ----

void Row(const char* figure, double isam, int count, double sqlite, const char* sqliteName, double floor,
         const char* goal) {
    // Turns total seconds into microseconds per operation: 0.5 s over 10,000 operations gives 50.
    // The ratios below use the totals directly, since the count cancels out. Rows without a floor
    // pass 0, and their last ratio prints as infinity.
    const double us = 1e6 / count;
    std::printf("%-34s %10.2f  %-8s %10.2f %8.1fx  %10.2f %7.2fx   %s\n", figure, isam * us, sqliteName, sqlite * us,
                sqlite / isam, floor * us, isam / floor, goal);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    bool remove = false;
    if (argc > 1) {
        folder = argv[1];
        std::filesystem::create_directories(folder);
    } else {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and that string
        // then holds the folder's real name.
        std::string pattern = (std::filesystem::current_path() / "isam-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
        folder = pattern;
        remove = true;
    }
    const Workload w = MakeWorkload();
    std::printf("isam_bench: %d records of %d bytes in %s\n\n", kRecords, kLength, folder.c_str());
    const DurableFigures durable = RunDurable(folder, w);
    const SeveralFigures several = RunSeveral(folder, w);
    // Has to come before RunIsam and RunFloors: it leaves the filled data set "Checks" that the
    // one opens and the other reads as a plain file.
    const BatchFigures batch = RunBatch(folder, w);
    const IsamFigures isam = RunIsam(folder, w);
    const IsamFigures sqlite = RunSqlite(folder, w);
    const Floors floor = RunFloors(folder + "/Checks.IDT");

    std::printf("%-34s %10s  %-8s %10s %9s  %10s %8s   %s\n", "microseconds per operation", "isam", "", "SQLite",
                "SQL/isam", "floor", "isam/fl", "goal");
    Row("durable store (store + sync)", durable.isam, kRecords, durable.sqliteWal, "WAL", durable.overwriteFloor,
        "isam/floor <= 1.3, SQL/isam >= 1 (WAL)");
    // An empty label continues the row above: the same library figure, set against another SQLite
    // mode and another floor.
    Row("", durable.isam, kRecords, durable.sqliteJournal, "journal", durable.appendFloor,
        "SQL/isam >= 4 (journal); floor here: append");
    Row("durable check written (3 changes)", several.isam, kRecords, several.sqliteWal, "WAL", several.floor,
        "isam/floor <= 1.5, SQL/isam >= 1 (WAL)");
    Row("9,999 stores in one message", batch.isam, kRecords, sqlite.batchStores, "WAL", batch.bufferedWrite,
        "isam/floor <= 3 (stdio write + sync)");
    Row("", batch.isam, kRecords, sqlite.batchStores, "WAL", batch.pwrites, "floor here: one pwrite a record");
    Row("random keyed read", isam.reads, 100000, sqlite.reads, "WAL", 0, "SQL/isam >= 10");
    // The count is 100, so this row gives the time of a whole walk over 9,999 records, not of one
    // record.
    Row("full walk in key-2 order (a walk)", isam.walks, 100, sqlite.walks, "WAL", 0, "SQL/isam >= 10");
    Row("modify (read + modify)", isam.modifies, 10000, sqlite.modifies, "WAL", 0, "");
    Row("open + first read + close", isam.opens, 1000, sqlite.opens, "WAL", floor.sequentialRead,
        "isam/floor <= 3 (one read of the file)");
    Row("", isam.opens, 1000, sqlite.opens, "WAL", floor.slotRead, "floor here: stdio, slot by slot");
    std::printf(
        "\nTotals in seconds: durable stores %.3f, one-message stores %.3f, reads %.3f, walks %.3f, "
        "modifies %.3f, opens %.3f\n",
        durable.isam, batch.isam, isam.reads, isam.walks, isam.modifies, isam.opens);
    // Applies to the folder made by mkdtemp; one named on the command line is kept with its files.
    if (remove) std::filesystem::remove_all(folder);
    return 0;
}
