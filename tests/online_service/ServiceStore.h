// What the test service keeps, in SQLite: users and their sessions (login
// token, logged-in state, keep-alives), league scores, replay uploads, and
// the roster files the download function hands out with their versions.
// Not thread-safe: the service calls it under its own lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace onlinesvc {

struct User {
    int64_t id = 0;
    std::string name;
    std::string password;
    std::string country;
    int64_t token = 0;  // the last t given in a login answer
    bool loggedIn = false;
    int64_t logins = 0;
    int64_t keepAlives = 0;
};

struct RankEntry {
    int rank = 0;
    int64_t userId = 0;
    std::string name;
    int64_t score = 0;
    int team = 0;
    std::string teamName;
    std::string country;
};

struct Upload {
    int64_t vid = 0;
    std::string user;         // the request's u
    std::string account;      // gu
    std::string password;     // gp, unscrambled when pt was set
    std::string title;        // l
    std::string description;  // vc
    int p = 0;
    int pt = 0;
    std::string v;
    bool received = false;      // the video data arrived
    int64_t declaredLength = -1;
    std::string packed;  // the multipart file as received
    std::string data;    // its zlib stream inflated
    std::string inner;   // `data` inflated once more, when it is a zlib stream itself
    std::string problem; // why the packed data could not be read, or empty
};

class ServiceStore {
public:
    ServiceStore() = default;
    ~ServiceStore();
    ServiceStore(const ServiceStore&) = delete;
    ServiceStore& operator=(const ServiceStore&) = delete;

    // Opens (or creates) the database at `path` (":memory:" for none on disk).
    bool Open(const std::string& path, std::string& why);
    // Empties every table and puts the default roster files back.
    void Reset();

    std::optional<User> FindUserByName(const std::string& name);
    std::optional<User> FindUserById(int64_t id);
    int64_t CreateUser(const std::string& name, const std::string& password, const std::string& country);
    void SetLogin(int64_t id, int64_t token, bool loggedIn, const std::string& country);
    void SetLoggedIn(int64_t id, bool loggedIn);
    void CountKeepAlive(int64_t id);
    std::vector<User> Users();

    void AddScore(int64_t userId, int team, const std::string& teamName, int64_t score);
    // Every user with scores, by total score (highest first), ranks from 1;
    // `team` >= 0 and a non-empty `country` filter the list.
    std::vector<RankEntry> Ranking(int team = -1, const std::string& country = std::string());

    int64_t AddUpload(const Upload& info);
    void StoreUploadData(int64_t vid, const Upload& data);
    std::optional<Upload> FindUpload(int64_t vid);
    std::vector<Upload> Uploads();

    void SetFile(const std::string& name, const std::string& bytes);
    std::optional<std::string> GetFile(const std::string& name);
    // Stores a roster archive and the version answer that announces it:
    // the unlock digit, the size in thousands of bytes (3 digits), the version.
    void SetRoster(int version, int unlock, const std::string& archive);

private:
    bool Exec(const char* sql);

    sqlite3* db_ = nullptr;
};

// The names of the two roster files.
inline constexpr const char* kRosterVersionFile = "zi2011_zuruvo_vi_dad";
inline constexpr const char* kRosterArchiveFile = "kx2011_update_res_db";

}  // namespace onlinesvc
