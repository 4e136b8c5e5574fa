#include "platform/registry/sqlite/SqliteRegistry.h"

#include "platform/core/AsciiText.h"
#include "platform/core/PlatformRoot.h"
#include "platform/core/PrivateFolder.h"
#include "platform/core/Utf8.h"

#include <QString>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace pel::platform {

namespace {

constexpr std::size_t kMaxKeyLevel = 255;
// A path deeper than this is refused, so that one call cannot build an
// unbounded chain of keys.
constexpr std::size_t kMaxKeyDepth = 512;

struct Hive {
    std::uint32_t handle;
    const char* name;
};

constexpr Hive kHives[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
};

const char* hiveName(std::uint32_t root)
{
    for (const auto& h : kHives)
        if (h.handle == root)
            return h.name;
    return nullptr;
}

void appendFolded(std::string& out, std::string_view utf8)
{
    const QByteArray folded =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toCaseFolded().toUtf8();
    out.append(folded.constData(), static_cast<std::size_t>(folded.size()));
}

// The form of a name that comparisons use: letters folded without regard to case.
// Only valid UTF-8 is folded; any other byte stays as it is, so names that differ
// in such bytes stay apart.
std::string fold(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            out += asciiLowerChar(static_cast<char>(c));
            ++i;
            continue;
        }
        std::size_t run = i; // a run of valid multi-byte characters, folded at once
        while (run < name.size() && static_cast<unsigned char>(name[run]) >= 0x80) {
            const std::size_t length = utf8SequenceLength(name.substr(run));
            if (length == 0)
                break;
            run += length;
        }
        if (run == i) {
            out += name[i++]; // not UTF-8: compared exactly
            continue;
        }
        appendFolded(out, name.substr(i, run - i));
        i = run;
    }
    return out;
}

struct Level {
    std::string name;
    std::string folded;
};

RegResult splitPath(std::string_view path, std::vector<Level>& levels)
{
    levels.clear();
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = path.find('\\', pos);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(pos, end - pos);
        if (!part.empty()) {
            if (part.size() > kMaxKeyLevel || levels.size() == kMaxKeyDepth)
                return RegResult::InvalidParameter;
            levels.push_back({std::string(part), fold(part)});
        }
        pos = end + 1;
    }
    return RegResult::Ok;
}

// A prepared statement that finalizes itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            stmt_ = nullptr;
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Stmt& bind(int i, std::int64_t v)
    {
        if (stmt_)
            sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Stmt& bind(int i, std::string_view text)
    {
        if (stmt_)
            sqlite3_bind_text(stmt_, i, text.data() ? text.data() : "", static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& bindBlob(int i, const std::string& bytes)
    {
        if (stmt_)
            sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    std::int64_t integer(int col) const { return sqlite3_column_int64(stmt_, col); }
    std::string bytes(int col) const
    {
        const void* p = sqlite3_column_blob(stmt_, col);
        int n = sqlite3_column_bytes(stmt_, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys(
    id     INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,          -- 0 for a root
    name   TEXT NOT NULL,             -- as first written
    fold   TEXT NOT NULL,             -- as compared
    UNIQUE(parent, fold));
CREATE TABLE IF NOT EXISTS reg_values(
    id   INTEGER PRIMARY KEY,
    key  INTEGER NOT NULL,
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE(key, fold));
PRAGMA user_version = 1;
)sql";

// Runs `undo` when the scope is left while it is armed: by an exception, since the
// normal path dismisses it.
class UndoOnUnwind {
public:
    explicit UndoOnUnwind(std::function<void()> undo)
        : undo_(std::move(undo))
    {
    }
    ~UndoOnUnwind()
    {
        if (undo_)
            undo_();
    }
    UndoOnUnwind(const UndoOnUnwind&) = delete;
    UndoOnUnwind& operator=(const UndoOnUnwind&) = delete;
    void dismiss() { undo_ = nullptr; }

private:
    std::function<void()> undo_;
};

} // namespace

struct SqliteRegistry::Connection {
    sqlite3* db = nullptr;
    dev_t dev = 0;
    ino_t ino = 0;
    pid_t pid = 0;

    ~Connection()
    {
        if (db)
            sqlite3_close_v2(db);
    }

    // The id of a root's own key.
    std::int64_t hiveId(std::uint32_t root)
    {
        Stmt s(db, "SELECT id FROM reg_keys WHERE parent = 0 AND fold = ?");
        s.bind(1, fold(hiveName(root)));
        return s.step() == SQLITE_ROW ? s.integer(0) : 0;
    }

    // Walks (and with `create`, makes) the levels of a path.
    RegResult resolve(std::uint32_t root, std::string_view path, bool create, std::int64_t& id, bool* created = nullptr)
    {
        if (created)
            *created = false;
        std::vector<Level> levels;
        if (RegResult r = levelsOf(root, path, levels); r != RegResult::Ok)
            return r;
        return walk(root, levels, create, id, created);
    }

    // Ok when the path names a key below a root (not the root itself).
    RegResult resolveBelowRoot(std::uint32_t root, std::string_view path, std::int64_t& id)
    {
        std::vector<Level> levels;
        if (RegResult r = levelsOf(root, path, levels); r != RegResult::Ok)
            return r;
        if (levels.empty())
            return RegResult::AccessDenied;
        return walk(root, levels, false, id, nullptr);
    }

private:
    static RegResult levelsOf(std::uint32_t root, std::string_view path, std::vector<Level>& levels)
    {
        if (!hiveName(root))
            return RegResult::InvalidHandle;
        return splitPath(path, levels);
    }

    RegResult walk(std::uint32_t root, const std::vector<Level>& levels, bool create, std::int64_t& id, bool* created)
    {
        id = hiveId(root);
        if (id == 0)
            return RegResult::StoreError;
        for (const auto& level : levels) {
            Stmt find(db, "SELECT id FROM reg_keys WHERE parent = ? AND fold = ?");
            find.bind(1, id).bind(2, level.folded);
            int rc = find.step();
            if (rc == SQLITE_ROW) {
                id = find.integer(0);
                continue;
            }
            if (rc != SQLITE_DONE)
                return RegResult::StoreError;
            if (!create)
                return RegResult::NotFound;
            Stmt add(db, "INSERT INTO reg_keys(parent, name, fold) VALUES(?, ?, ?)");
            add.bind(1, id).bind(2, level.name).bind(3, level.folded);
            if (add.step() != SQLITE_DONE)
                return RegResult::StoreError;
            id = sqlite3_last_insert_rowid(db);
            if (created)
                *created = true;
        }
        return RegResult::Ok;
    }
};

SqliteRegistry::SqliteRegistry(fs::path databaseFile)
    : fixedFile_(std::move(databaseFile))
{
}

SqliteRegistry::~SqliteRegistry()
{
    // Connections inherited from a parent process are not ours to close.
    for (auto& [_, c] : connections_)
        if (c->pid != getpid())
            c->db = nullptr;
}

SqliteRegistry::Connection* SqliteRegistry::connection()
{
    const fs::path file = fixedFile_.empty() ? platformRoot() / "registry.db" : fixedFile_;
    const std::string key = file.string();
    const pid_t pid = getpid();

    if (auto it = connections_.find(key); it != connections_.end()) {
        Connection& c = *it->second;
        struct stat st {};
        if (c.pid == pid && ::stat(key.c_str(), &st) == 0 && st.st_dev == c.dev && st.st_ino == c.ino)
            return &c;
        if (c.pid != pid)
            c.db = nullptr; // a parent's connection: leave it alone
        connections_.erase(it);
    }

    // Drop connections to databases that are gone (a test's root removed).
    for (auto it = connections_.begin(); it != connections_.end();) {
        struct stat st {};
        if (it->second->pid == pid && ::stat(it->first.c_str(), &st) != 0)
            it = connections_.erase(it);
        else
            ++it;
    }

    auto c = std::make_unique<Connection>();
    c->pid = pid;
    // The database decides which libraries are loaded: only one in a folder of
    // our own, and never through a link (which would also put its journal
    // beside wherever the link leads).
    if (!checkOwnFolder(file.parent_path().empty() ? fs::path(".") : file.parent_path(), false))
        return nullptr;
    if (sqlite3_open_v2(key.c_str(), &c->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr)
        != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(c->db, 15000);
    exec(c->db, "PRAGMA foreign_keys = OFF");

    // Another process may be setting the database up at the same moment.
    bool ready = false;
    for (int attempt = 0; attempt < 100 && !ready; ++attempt) {
        Stmt mode(c->db, "PRAGMA journal_mode = WAL");
        ready = mode.ok() && mode.step() == SQLITE_ROW;
        const int code = sqlite3_errcode(c->db) & 0xFF;
        if (!ready && code != SQLITE_BUSY && code != SQLITE_LOCKED)
            return nullptr; // not a database, no permission, ...
        if (!ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ready || !exec(c->db, "PRAGMA synchronous = NORMAL") || !exec(c->db, "BEGIN IMMEDIATE"))
        return nullptr;
    bool ok = exec(c->db, kSchema);
    for (const auto& h : kHives) {
        Stmt add(c->db, "INSERT OR IGNORE INTO reg_keys(parent, name, fold) VALUES(0, ?, ?)");
        add.bind(1, h.name).bind(2, fold(h.name));
        ok = ok && add.step() == SQLITE_DONE;
    }
    if (!ok || !exec(c->db, "COMMIT")) {
        exec(c->db, "ROLLBACK");
        return nullptr;
    }

    struct stat st {};
    if (::stat(key.c_str(), &st) != 0)
        return nullptr;
    c->dev = st.st_dev;
    c->ino = st.st_ino;
    Connection* raw = c.get();
    connections_[key] = std::move(c);
    return raw;
}

RegResult SqliteRegistry::run(bool write, const std::function<RegResult(Connection&)>& body)
{
    std::lock_guard lock(mutex_);
    Connection* c = depth_ > 0 ? current_ : connection();
    if (!c)
        return RegResult::StoreError;

    const bool outer = depth_ == 0;
    if (!exec(c->db, outer ? (write ? "BEGIN IMMEDIATE" : "BEGIN") : "SAVEPOINT inner"))
        return RegResult::StoreError;

    ++depth_;
    current_ = c;
    // A body that throws leaves the transaction undone; its exception goes on to the caller.
    UndoOnUnwind undo([&] {
        --depth_;
        exec(c->db, outer ? "ROLLBACK" : "ROLLBACK TO inner; RELEASE inner");
        if (outer)
            current_ = nullptr;
    });
    const RegResult r = body(*c);
    undo.dismiss();
    --depth_;

    if (outer) {
        current_ = nullptr;
        if (r == RegResult::Ok || !write) {
            if (!exec(c->db, "COMMIT")) {
                exec(c->db, "ROLLBACK");
                return RegResult::StoreError;
            }
        } else {
            exec(c->db, "ROLLBACK");
        }
    } else {
        if (r != RegResult::Ok && write)
            exec(c->db, "ROLLBACK TO inner");
        exec(c->db, "RELEASE inner");
    }
    return r;
}

RegResult SqliteRegistry::openKey(std::uint32_t root, std::string_view path)
{
    return run(false, [&](Connection& c) {
        std::int64_t id = 0;
        return c.resolve(root, path, false, id);
    });
}

RegResult SqliteRegistry::createKey(std::uint32_t root, std::string_view path, bool* created)
{
    return run(true, [&](Connection& c) {
        std::int64_t id = 0;
        return c.resolve(root, path, true, id, created);
    });
}

RegResult SqliteRegistry::deleteKey(std::uint32_t root, std::string_view path)
{
    return run(true, [&](Connection& c) {
        std::int64_t id = 0;
        if (RegResult r = c.resolveBelowRoot(root, path, id); r != RegResult::Ok)
            return r;
        Stmt child(c.db, "SELECT 1 FROM reg_keys WHERE parent = ? LIMIT 1");
        child.bind(1, id);
        int rc = child.step();
        if (rc == SQLITE_ROW)
            return RegResult::KeyHasSubkeys;
        if (rc != SQLITE_DONE)
            return RegResult::StoreError;
        Stmt vals(c.db, "DELETE FROM reg_values WHERE key = ?");
        Stmt self(c.db, "DELETE FROM reg_keys WHERE id = ?");
        vals.bind(1, id);
        self.bind(1, id);
        return vals.step() == SQLITE_DONE && self.step() == SQLITE_DONE ? RegResult::Ok : RegResult::StoreError;
    });
}

RegResult SqliteRegistry::deleteTree(std::uint32_t root, std::string_view path)
{
    return run(true, [&](Connection& c) {
        std::int64_t id = 0;
        if (RegResult r = c.resolveBelowRoot(root, path, id); r != RegResult::Ok)
            return r;
        constexpr const char* kTree =
            "WITH RECURSIVE t(id) AS (SELECT ? UNION ALL SELECT k.id FROM reg_keys k JOIN t ON k.parent = t.id) ";
        Stmt vals(c.db, (std::string(kTree) + "DELETE FROM reg_values WHERE key IN (SELECT id FROM t)").c_str());
        vals.bind(1, id);
        if (vals.step() != SQLITE_DONE)
            return RegResult::StoreError;
        Stmt keys(c.db, (std::string(kTree) + "DELETE FROM reg_keys WHERE id IN (SELECT id FROM t)").c_str());
        keys.bind(1, id);
        return keys.step() == SQLITE_DONE ? RegResult::Ok : RegResult::StoreError;
    });
}

RegResult SqliteRegistry::queryValue(std::uint32_t root, std::string_view path, std::string_view name, RegValue& value)
{
    return run(false, [&](Connection& c) {
        std::int64_t id = 0;
        if (RegResult r = c.resolve(root, path, false, id); r != RegResult::Ok)
            return r;
        Stmt s(c.db, "SELECT type, data FROM reg_values WHERE key = ? AND fold = ?");
        s.bind(1, id).bind(2, fold(name));
        int rc = s.step();
        if (rc == SQLITE_DONE)
            return RegResult::NotFound;
        if (rc != SQLITE_ROW)
            return RegResult::StoreError;
        value.type = static_cast<RegType>(static_cast<std::uint32_t>(s.integer(0)));
        value.data = s.bytes(1);
        return RegResult::Ok;
    });
}

RegResult SqliteRegistry::setValue(std::uint32_t root, std::string_view path, std::string_view name,
                                   const RegValue& value)
{
    if (value.type == RegType::DWord && value.data.size() != 4)
        return RegResult::InvalidParameter;
    return run(true, [&](Connection& c) {
        std::int64_t id = 0;
        if (RegResult r = c.resolve(root, path, false, id); r != RegResult::Ok)
            return r;
        Stmt s(c.db, "INSERT INTO reg_values(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?) "
                     "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        s.bind(1, id).bind(2, name).bind(3, fold(name)).bind(4, static_cast<std::int64_t>(value.type));
        s.bindBlob(5, value.data);
        return s.step() == SQLITE_DONE ? RegResult::Ok : RegResult::StoreError;
    });
}

RegResult SqliteRegistry::deleteValue(std::uint32_t root, std::string_view path, std::string_view name)
{
    return run(true, [&](Connection& c) {
        std::int64_t id = 0;
        if (RegResult r = c.resolve(root, path, false, id); r != RegResult::Ok)
            return r;
        Stmt s(c.db, "DELETE FROM reg_values WHERE key = ? AND fold = ?");
        s.bind(1, id).bind(2, fold(name));
        if (s.step() != SQLITE_DONE)
            return RegResult::StoreError;
        return sqlite3_changes(c.db) > 0 ? RegResult::Ok : RegResult::NotFound;
    });
}

RegResult SqliteRegistry::subkeys(std::uint32_t root, std::string_view path, std::vector<std::string>& names)
{
    names.clear();
    return run(false, [&](Connection& c) {
        std::int64_t id = 0;
        if (RegResult r = c.resolve(root, path, false, id); r != RegResult::Ok)
            return r;
        Stmt s(c.db, "SELECT name FROM reg_keys WHERE parent = ? ORDER BY fold");
        s.bind(1, id);
        int rc;
        while ((rc = s.step()) == SQLITE_ROW)
            names.push_back(s.bytes(0));
        return rc == SQLITE_DONE ? RegResult::Ok : RegResult::StoreError;
    });
}

RegResult SqliteRegistry::values(std::uint32_t root, std::string_view path, std::vector<RegNamedValue>& out)
{
    out.clear();
    return run(false, [&](Connection& c) {
        std::int64_t id = 0;
        if (RegResult r = c.resolve(root, path, false, id); r != RegResult::Ok)
            return r;
        Stmt s(c.db, "SELECT name, type, data FROM reg_values WHERE key = ? ORDER BY id");
        s.bind(1, id);
        int rc;
        while ((rc = s.step()) == SQLITE_ROW) {
            RegNamedValue v;
            v.name = s.bytes(0);
            v.value.type = static_cast<RegType>(static_cast<std::uint32_t>(s.integer(1)));
            v.value.data = s.bytes(2);
            out.push_back(std::move(v));
        }
        return rc == SQLITE_DONE ? RegResult::Ok : RegResult::StoreError;
    });
}

RegResult SqliteRegistry::transact(const std::function<RegResult()>& body)
{
    return run(true, [&](Connection&) { return body(); });
}

} // namespace pel::platform
