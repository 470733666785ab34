/*
 * Stores boards in a SQLite file through a pool of connections, each used by one call at a time.
 * Reads lease a connection and step through a prepared statement. Changes go through
 * Connection::write, which queues them on a mutex shared by the whole store and wraps them in a
 * transaction, so checks and the changes that depend on them take effect together or not at all.
 * SQLite errors that are checked become StoreError.
 */
#include "sqlite_store.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace skidline::board {

namespace {

// Run each time a store is opened, hence IF NOT EXISTS. The code relies on two of the constraints:
// the primary key of entries is the conflict that add() turns into an update, and the unique
// writer lets boardOfWriter() read a single row.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS boards (
  board  TEXT PRIMARY KEY,
  writer TEXT NOT NULL UNIQUE
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS entries (
  board   TEXT NOT NULL,
  name    TEXT NOT NULL,
  score   INTEGER NOT NULL,
  seconds INTEGER NOT NULL,
  text    TEXT NOT NULL,
  date    INTEGER NOT NULL,
  PRIMARY KEY (board, name)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS entries_by_score ON entries (board, score, date, name);
CREATE INDEX IF NOT EXISTS entries_by_seconds ON entries (board, seconds, date, name);
CREATE INDEX IF NOT EXISTS entries_by_date ON entries (board, date, name);
)sql";

// The orders of entry.h; the ascending forms are the exact reverses.
const char* orderBy(Order order) {
    // Column names and directions cannot be bound as parameters, so callers paste this text into
    // their SQL. It is always one of these fixed strings.
    switch (order.key) {
        case SortKey::Score:
            return order.ascending ? "score ASC, date DESC, name ASC"
                                   : "score DESC, date ASC, name DESC";
        case SortKey::Seconds:
            return order.ascending ? "seconds ASC, date DESC, name ASC"
                                   : "seconds DESC, date ASC, name DESC";
        case SortKey::Date:
            return order.ascending ? "date ASC, name ASC" : "date DESC, name DESC";
    }
    // Reached only by a value outside the enum; the SQL built from it would then fail to prepare.
    return "";
}

}  // namespace

// Owns one database handle. Statements made from it borrow that handle, so they must be gone
// before the connection is.
class SqliteStore::Connection {
  public:
    explicit Connection(const std::filesystem::path& file) {
        // NOMUTEX turns off SQLite's own locking of the connection, so two threads must never use
        // one at the same time. Holding a Lease for the whole call ensures that.
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // A failed open may still hand back a handle, which holds the message and must be
            // closed here: the destructor does not run when the constructor throws.
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError(fmt::format("cannot open {}: {}", file.string(), message));
        }
        sqlite3_busy_timeout(db_, 5000);
        run("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // For fixed SQL without parameters or results; it may hold several statements, as kSchema
    // does. The message is copied before SQLite's buffer is freed.
    void run(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError(fmt::format("board file: {}", message));
        }
    }

    // One statement with its parameters bound in order.
    class Statement {
      public:
        Statement(sqlite3* db, const std::string& sql) : db_(db) {
            // Throwing here skips the destructor, but a failed prepare leaves statement_ null, so
            // there is nothing to finalize.
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) fail();
        }
        ~Statement() { sqlite3_finalize(statement_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& bind(const std::string& text) {
            // Parameters count from 1, hence the increment first. SQLITE_TRANSIENT makes SQLite
            // copy the bytes, so the caller's string need not outlive the call.
            check(sqlite3_bind_text(statement_, ++bound_, text.data(),
                                    static_cast<int>(text.size()), SQLITE_TRANSIENT));
            return *this;
        }
        Statement& bind(int64_t number) {
            check(sqlite3_bind_int64(statement_, ++bound_, number));
            return *this;
        }
        // True while there is a row to read.
        bool step() {
            int result = sqlite3_step(statement_);
            if (result == SQLITE_ROW) return true;
            if (result != SQLITE_DONE) fail();
            return false;
        }
        std::string text(int column) {
            // The text is asked for before its size, so the size is that of the converted text.
            // The pointer holds only until the next step, hence the copy; NULL reads as empty.
            auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            return bytes ? std::string(
                               bytes, static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                         : std::string();
        }
        int64_t number(int column) { return sqlite3_column_int64(statement_, column); }

      private:
        void check(int result) {
            if (result != SQLITE_OK) fail();
        }
        [[noreturn]] void fail() {
            throw StoreError(fmt::format("board file: {}", sqlite3_errmsg(db_)));
        }

        sqlite3* db_;
        sqlite3_stmt* statement_ = nullptr;
        int bound_ = 0;
    };

    // Works although Statement cannot be copied or moved, because the result is constructed
    // directly in the caller's variable.
    Statement statement(const std::string& sql) { return Statement(db_, sql); }

    // Runs `body` in a write transaction, taken at once so two writers never deadlock.
    template <typename Body>
    void write(std::mutex& writers, Body&& body) {
        // Taken before BEGIN, so the store's own writers wait here and not on SQLite's lock. The
        // body must not call write() again, as the mutex is not recursive.
        std::lock_guard turn(writers);
        run("BEGIN IMMEDIATE");
        try {
            body();
            run("COMMIT");
        } catch (...) {
            // Called directly and not through run(), so a failing rollback cannot replace the
            // error that is being passed on.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

  private:
    sqlite3* db_ = nullptr;
};

SqliteStore::SqliteStore(const std::filesystem::path& file, size_t maxEntries, size_t connections)
    : maxEntries_(maxEntries) {
    // The first connection creates the tables before the others open, so they find a finished
    // schema. The loop starts at 1 to count it; asking for 0 or 1 connections leaves just this
    // one.
    auto first = std::make_unique<Connection>(file);
    first->run(kSchema);
    pool_.add(std::move(first));
    for (size_t i = 1; i < std::max<size_t>(connections, 1); ++i)
        pool_.add(std::make_unique<Connection>(file));
}

SqliteStore::~SqliteStore() = default;

NewBoard SqliteStore::addBoard(const std::string& board, const std::string& writer) {
    Lease db(pool_);
    NewBoard outcome = NewBoard::Made;
    db->write(writeMutex_, [&] {
        auto same = db->statement(
            "SELECT board = ?1 AND writer = ?2 FROM boards WHERE board = ?1 OR writer = ?2");
        same.bind(board).bind(writer);
        // Looking at one row is enough. Board and writer are each unique, so if the exact pair is
        // stored, no other row can match; if two rows match, each is a conflict.
        if (same.step()) {
            outcome = same.number(0) ? NewBoard::AlreadyThere : NewBoard::Conflict;
            // Leaves only the lambda; write() still commits.
            return;
        }
        db->statement("INSERT INTO boards (board, writer) VALUES (?, ?)")
            .bind(board)
            .bind(writer)
            .step();
    });
    return outcome;
}

std::optional<std::string> SqliteStore::boardOfWriter(const std::string& writer) {
    Lease db(pool_);
    // Declared after the lease and so destroyed before it: the connection goes back to the pool
    // with no statement open.
    auto query = db->statement("SELECT board FROM boards WHERE writer = ?");
    query.bind(writer);
    if (!query.step()) return std::nullopt;
    return query.text(0);
}

bool SqliteStore::hasBoard(const std::string& board) {
    Lease db(pool_);
    auto query = db->statement("SELECT 1 FROM boards WHERE board = ?");
    query.bind(board);
    return query.step();
}

// Insert, comparison and trimming share one transaction, so no reader sees a board above its
// limit. An equal or lower score fails the WHERE and leaves the old row, with its date, as it was.
void SqliteStore::add(const std::string& board, const Entry& entry) {
    Lease db(pool_);
    db->write(writeMutex_, [&] {
        db->statement(
              "INSERT INTO entries (board, name, score, seconds, text, date) VALUES (?, ?, ?, ?, "
              "?, ?) "
              "ON CONFLICT (board, name) DO UPDATE SET score = excluded.score, "
              "seconds = excluded.seconds, text = excluded.text, date = excluded.date "
              "WHERE excluded.score > entries.score")
            .bind(board)
            .bind(entry.name)
            .bind(entry.score)
            .bind(entry.seconds)
            .bind(entry.text)
            .bind(entry.date)
            .step();
        auto count = db->statement("SELECT count(*) FROM entries WHERE board = ?");
        count.bind(board).step();
        // Signed, so a board below its limit gives a negative number instead of wrapping. With a
        // limit of 10000 and 10001 rows, `over` is 1.
        int64_t over = count.number(0) - static_cast<int64_t>(maxEntries_);
        if (over <= 0) return;
        // Ascending score order puts the lowest first, so LIMIT picks the entries to lose,
        // possibly the one just added. ?1 appears twice but is bound once, which makes `over` the
        // second bind.
        db->statement(
              fmt::format("DELETE FROM entries WHERE board = ?1 AND name IN (SELECT name FROM "
                          "entries WHERE board = ?1 ORDER BY {} LIMIT ?2)",
                          orderBy(Order{SortKey::Score, true})))
            .bind(board)
            .bind(over)
            .step();
    });
}

// A name that is not on the board deletes no rows and is not an error.
void SqliteStore::remove(const std::string& board, const std::string& name) {
    Lease db(pool_);
    db->write(writeMutex_, [&] {
        db->statement("DELETE FROM entries WHERE board = ? AND name = ?")
            .bind(board)
            .bind(name)
            .step();
    });
}

// The row in boards stays, so the emptied board still exists and its codes keep working.
void SqliteStore::clear(const std::string& board) {
    Lease db(pool_);
    db->write(writeMutex_,
              [&] { db->statement("DELETE FROM entries WHERE board = ?").bind(board).step(); });
}

std::vector<Entry> SqliteStore::list(const std::string& board, Order order, Page page) {
    Lease db(pool_);
    auto query =
        db->statement(fmt::format("SELECT name, score, seconds, text, date FROM entries WHERE "
                                  "board = ? ORDER BY {} LIMIT ? OFFSET ?",
                                  orderBy(order)));
    // In SQLite a negative LIMIT means no limit; one is needed because OFFSET cannot stand without
    // LIMIT. Start 20 and count 10 skip 20 rows and return the next 10.
    query.bind(board)
        .bind(page.count ? static_cast<int64_t>(*page.count) : int64_t{-1})
        .bind(static_cast<int64_t>(page.start));
    std::vector<Entry> entries;
    while (query.step())
        entries.push_back(
            Entry{query.text(0), query.number(1), query.number(2), query.text(3), query.number(4)});
    return entries;
}

std::optional<Entry> SqliteStore::find(const std::string& board, const std::string& name) {
    Lease db(pool_);
    auto query = db->statement(
        "SELECT name, score, seconds, text, date FROM entries WHERE board = ? AND name = ?");
    // Board and name form the primary key, so there is at most one row.
    query.bind(board).bind(name);
    if (!query.step()) return std::nullopt;
    return Entry{query.text(0), query.number(1), query.number(2), query.text(3), query.number(4)};
}

}  // namespace skidline::board
