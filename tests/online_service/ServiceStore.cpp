/*
 * Keeps the test service's state in one SQLite connection and hands rows back as plain structs.
 * Open must succeed first; it creates the tables and then runs Reset, so a database file from an
 * earlier run also starts empty apart from the default roster. Queries and updates build a
 * short-lived Stmt on the shared db_, bind values by position and step it; reads convert the
 * current row before the Stmt goes away. User and upload ids follow the highest one stored, so
 * clearing the tables restarts their numbering. SetRoster stores through SetFile, which makes the
 * roster two ordinary rows for GetFile.
 */
#include "ServiceStore.h"

#include <sqlite3.h>

#include <cstdio>

namespace onlinesvc {

namespace {

// One prepared statement, finalized when it goes out of scope.
class Stmt {
public:
    // When preparing fails, stmt_ stays null: Bind then does nothing and Step returns false, so a
    // lookup ends as if no row matched. SQLite keeps its own copy of the SQL, which lets callers
    // pass the c_str() of a temporary.
    Stmt(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "online service: cannot prepare %s: %s\n", sql, sqlite3_errmsg(db));
            stmt_ = nullptr;
        }
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // Parameters count from 1, while the columns in Int and Text count from 0. Returning the
    // object lets a caller chain binds and finish with Step.
    Stmt& Bind(int i, int64_t v)
    {
        if (stmt_) {
            sqlite3_bind_int64(stmt_, i, v);
        }
        return *this;
    }
    Stmt& Bind(int i, const std::string& s)
    {
        if (stmt_) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the string need not outlive
            // this call.
            sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    Stmt& BindBlob(int i, const std::string& s)
    {
        if (stmt_) {
            sqlite3_bind_blob(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    // True only while a row is ready. An INSERT, UPDATE or REPLACE finishes without a row and
    // gives false even on success, so the writing methods ignore the result.
    bool Step() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string Text(int col)
    {
        // The pointer is fetched before the length, the order SQLite documents. Reading as a blob
        // with an explicit length keeps zero bytes in binary data; NULL and a zero-length blob
        // both give a null pointer and become an empty string.
        const void* p = sqlite3_column_blob(stmt_, col);
        const int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The indexes follow the order of kUserColumns; a column added or moved there must be changed here
// too.
User ReadUser(Stmt& s)
{
    User u;
    u.id = s.Int(0);
    u.name = s.Text(1);
    u.password = s.Text(2);
    u.country = s.Text(3);
    u.token = s.Int(4);
    u.loggedIn = s.Int(5) != 0;
    u.logins = s.Int(6);
    u.keepAlives = s.Int(7);
    return u;
}

constexpr const char* kUserColumns = "id, name, password, country, token, logged_in, logins, keepalives";

// Tied by position to kUploadColumns, 0 to 14. Before StoreUploadData has run, the blob columns
// and problem are NULL and read as empty strings, with declaredLength at the table's default of
// -1.
Upload ReadUpload(Stmt& s)
{
    Upload u;
    u.vid = s.Int(0);
    u.user = s.Text(1);
    u.account = s.Text(2);
    u.password = s.Text(3);
    u.title = s.Text(4);
    u.description = s.Text(5);
    u.p = static_cast<int>(s.Int(6));
    u.pt = static_cast<int>(s.Int(7));
    u.v = s.Text(8);
    u.received = s.Int(9) != 0;
    u.declaredLength = s.Int(10);
    u.packed = s.Text(11);
    u.data = s.Text(12);
    u.inner = s.Text(13);
    u.problem = s.Text(14);
    return u;
}

constexpr const char* kUploadColumns =
    "vid, user, account, password, title, description, p, pt, v, received, declared, packed, data, inner, problem";

}  // namespace

ServiceStore::~ServiceStore()
{
    // Closing a null handle does nothing, so a store that was never opened can be destroyed. Each
    // Stmt is local to a method, so none is left unfinalized to make SQLite refuse the close.
    sqlite3_close(db_);
}

bool ServiceStore::Exec(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "online service: %s\n", err ? err : "sqlite error");
        // SQLite allocates the message, so it has to be released with sqlite3_free.
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool ServiceStore::Open(const std::string& path, std::string& why)
{
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        why = "cannot open the database " + path;
        return false;
    }
    // A test fixture's data need not survive a power cut: no waiting for the disk.
    const bool ok = Exec(
        "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;"
        "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, name TEXT UNIQUE, password TEXT, country TEXT,"
        " token INTEGER DEFAULT 0, logged_in INTEGER DEFAULT 0, logins INTEGER DEFAULT 0, keepalives INTEGER DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS scores (seq INTEGER PRIMARY KEY, user_id INTEGER, team INTEGER, team_name TEXT,"
        " score INTEGER);"
        "CREATE TABLE IF NOT EXISTS uploads (vid INTEGER PRIMARY KEY, user TEXT, account TEXT, password TEXT,"
        " title TEXT, description TEXT, p INTEGER, pt INTEGER, v TEXT, received INTEGER DEFAULT 0,"
        " declared INTEGER DEFAULT -1, packed BLOB, data BLOB, inner BLOB, problem TEXT);"
        "CREATE TABLE IF NOT EXISTS files (name TEXT PRIMARY KEY, data BLOB);"
        "CREATE TABLE IF NOT EXISTS roster_versions (seq INTEGER PRIMARY KEY, version INTEGER, unlock INTEGER,"
        " size INTEGER);");
    if (!ok) {
        why = "cannot create the tables";
        return false;
    }
    // Tables that already existed keep their rows through CREATE TABLE IF NOT EXISTS; this clears
    // them.
    Reset();
    return true;
}

void ServiceStore::Reset()
{
    Exec("DELETE FROM users; DELETE FROM scores; DELETE FROM uploads; DELETE FROM files; DELETE FROM roster_versions;");
    // Version 100, unlock 0 and an empty archive give the version answer "0000100".
    SetRoster(100, 0, std::string());
}

std::optional<User> ServiceStore::FindUserByName(const std::string& name)
{
    Stmt s(db_, (std::string("SELECT ") + kUserColumns + " FROM users WHERE name = ?").c_str());
    s.Bind(1, name);
    if (s.Step()) {
        return ReadUser(s);
    }
    return std::nullopt;
}

std::optional<User> ServiceStore::FindUserById(int64_t id)
{
    Stmt s(db_, (std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?").c_str());
    s.Bind(1, id);
    if (s.Step()) {
        return ReadUser(s);
    }
    return std::nullopt;
}

int64_t ServiceStore::CreateUser(const std::string& name, const std::string& password, const std::string& country)
{
    // User ids start at a number of their own (1001), so that a test never
    // mistakes one for a count.
    Stmt s(db_, "INSERT INTO users (id, name, password, country)"
                " VALUES ((SELECT IFNULL(MAX(id), 1000) + 1 FROM users), ?, ?, ?)");
    s.Bind(1, name).Bind(2, password).Bind(3, country).Step();
    // id is the INTEGER PRIMARY KEY and thus the rowid, so this is the id just given: 1001 in an
    // empty table, 1005 when the highest is 1004. The name must be new, since the column is
    // UNIQUE.
    return sqlite3_last_insert_rowid(db_);
}

// Counts a login on each call, whatever loggedIn says, and overwrites the country even with an
// empty one. An unknown id matches no row and changes nothing.
void ServiceStore::SetLogin(int64_t id, int64_t token, bool loggedIn, const std::string& country)
{
    Stmt s(db_, "UPDATE users SET token = ?, logged_in = ?, logins = logins + 1, country = ? WHERE id = ?");
    s.Bind(1, token).Bind(2, loggedIn ? 1 : 0).Bind(3, country).Bind(4, id).Step();
}

void ServiceStore::SetLoggedIn(int64_t id, bool loggedIn)
{
    Stmt s(db_, "UPDATE users SET logged_in = ? WHERE id = ?");
    s.Bind(1, loggedIn ? 1 : 0).Bind(2, id).Step();
}

void ServiceStore::CountKeepAlive(int64_t id)
{
    Stmt s(db_, "UPDATE users SET keepalives = keepalives + 1 WHERE id = ?");
    s.Bind(1, id).Step();
}

std::vector<User> ServiceStore::Users()
{
    std::vector<User> out;
    Stmt s(db_, (std::string("SELECT ") + kUserColumns + " FROM users ORDER BY id").c_str());
    while (s.Step()) {
        out.push_back(ReadUser(s));
    }
    return out;
}

void ServiceStore::AddScore(int64_t userId, int team, const std::string& teamName, int64_t score)
{
    // seq is left out, so SQLite assigns one above the highest; Ranking relies on that order to
    // find the last submission.
    Stmt s(db_, "INSERT INTO scores (user_id, team, team_name, score) VALUES (?, ?, ?, ?)");
    s.Bind(1, userId).Bind(2, team).Bind(3, teamName).Bind(4, score).Step();
}

std::vector<RankEntry> ServiceStore::Ranking(int team, const std::string& country)
{
    // A user's league score is the sum of the results submitted; the team is
    // that of the last submission.
    Stmt s(db_,
           "SELECT u.id, u.name, SUM(s.score),"
           " (SELECT team FROM scores WHERE user_id = u.id ORDER BY seq DESC LIMIT 1),"
           " (SELECT team_name FROM scores WHERE user_id = u.id ORDER BY seq DESC LIMIT 1), u.country"
           " FROM users u JOIN scores s ON s.user_id = u.id GROUP BY u.id ORDER BY SUM(s.score) DESC, u.id");
    std::vector<RankEntry> out;
    while (s.Step()) {
        RankEntry e;
        e.userId = s.Int(0);
        e.name = s.Text(1);
        e.score = s.Int(2);
        e.team = static_cast<int>(s.Int(3));
        e.teamName = s.Text(4);
        e.country = s.Text(5);
        // Filtering happens after the sums, so a team filter keeps users whose last submission was
        // for that team, with their points for other teams included.
        if ((team >= 0 && e.team != team) || (!country.empty() && e.country != country)) {
            continue;
        }
        // Ranks count only the entries kept. With Bob on 50 for team 7 and Ann on 30 for team 12,
        // Ann is 2 in the full list but 1 when filtered to team 12. Equal scores still get
        // different ranks, the lower id first.
        e.rank = static_cast<int>(out.size()) + 1;
        out.push_back(e);
    }
    return out;
}

// Stores only the information sent ahead of the video, under a vid that starts at 41; u.vid is
// ignored.
int64_t ServiceStore::AddUpload(const Upload& u)
{
    Stmt s(db_,
           "INSERT INTO uploads (vid, user, account, password, title, description, p, pt, v)"
           " VALUES ((SELECT IFNULL(MAX(vid), 40) + 1 FROM uploads), ?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, u.user).Bind(2, u.account).Bind(3, u.password).Bind(4, u.title).Bind(5, u.description);
    s.Bind(6, u.p).Bind(7, u.pt).Bind(8, u.v).Step();
    return sqlite3_last_insert_rowid(db_);
}

// Takes just the data fields of d; the row is chosen by vid, not d.vid. received becomes 1 even
// when problem says the data could not be read.
void ServiceStore::StoreUploadData(int64_t vid, const Upload& d)
{
    Stmt s(db_,
           "UPDATE uploads SET received = 1, declared = ?, packed = ?, data = ?, inner = ?, problem = ? WHERE vid = ?");
    s.Bind(1, d.declaredLength).BindBlob(2, d.packed).BindBlob(3, d.data).BindBlob(4, d.inner).Bind(5, d.problem);
    s.Bind(6, vid).Step();
}

std::optional<Upload> ServiceStore::FindUpload(int64_t vid)
{
    Stmt s(db_, (std::string("SELECT ") + kUploadColumns + " FROM uploads WHERE vid = ?").c_str());
    s.Bind(1, vid);
    if (s.Step()) {
        return ReadUpload(s);
    }
    return std::nullopt;
}

std::vector<Upload> ServiceStore::Uploads()
{
    std::vector<Upload> out;
    Stmt s(db_, (std::string("SELECT ") + kUploadColumns + " FROM uploads ORDER BY vid").c_str());
    while (s.Step()) {
        out.push_back(ReadUpload(s));
    }
    return out;
}

void ServiceStore::SetFile(const std::string& name, const std::string& bytes)
{
    Stmt s(db_, "INSERT OR REPLACE INTO files (name, data) VALUES (?, ?)");
    s.Bind(1, name).BindBlob(2, bytes).Step();
}

// An unknown name gives nullopt, whereas a stored empty file gives an empty string.
std::optional<std::string> ServiceStore::GetFile(const std::string& name)
{
    Stmt s(db_, "SELECT data FROM files WHERE name = ?");
    s.Bind(1, name);
    if (s.Step()) {
        return s.Text(0);
    }
    return std::nullopt;
}

void ServiceStore::SetRoster(int version, int unlock, const std::string& archive)
{
    // Rounds up, so one byte already counts as a thousand: 0 gives 0, 1 gives 1, 250000 gives 250
    // and 250001 gives 251.
    const size_t thousands = (archive.size() + 999) / 1000;
    char answer[32];
    // The remainder and the cap at 999 hold the first two parts to one and three digits for
    // non-negative input, so the version begins at the fifth character. Unlock 1, 250000 bytes and
    // version 101 give "1250101".
    std::snprintf(answer, sizeof answer, "%d%03d%d", unlock % 10, static_cast<int>(thousands > 999 ? 999 : thousands),
                  version);
    SetFile(kRosterVersionFile, answer);
    SetFile(kRosterArchiveFile, archive);
    // The history keeps the exact size and the unlock value as passed, and gains a row on each
    // call, the one from Reset included.
    Stmt s(db_, "INSERT INTO roster_versions (version, unlock, size) VALUES (?, ?, ?)");
    s.Bind(1, version).Bind(2, unlock).Bind(3, static_cast<int64_t>(archive.size())).Step();
}

}  // namespace onlinesvc
