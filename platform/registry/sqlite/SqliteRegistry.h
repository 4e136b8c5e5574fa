#pragma once

#include "platform/registry/Registry.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace pel::platform {

// The registry kept in an SQLite database, "<platform root>/registry.db".
// Every call resolves the platform root anew and uses a connection cached for
// that database file (a new one when the root moved, the file was replaced or
// the process forked). The database runs in WAL mode with a busy timeout;
// every change is one immediate transaction, so several processes and several
// objects can write at once and nothing is lost. The object is thread-safe.
class SqliteRegistry final : public Registry {
public:
    // `databaseFile` empty: follow the platform root.
    explicit SqliteRegistry(std::filesystem::path databaseFile = {});
    ~SqliteRegistry() override;
    SqliteRegistry(const SqliteRegistry&) = delete;
    SqliteRegistry& operator=(const SqliteRegistry&) = delete;

    RegResult openKey(std::uint32_t root, std::string_view path) override;
    RegResult createKey(std::uint32_t root, std::string_view path, bool* created = nullptr) override;
    RegResult deleteKey(std::uint32_t root, std::string_view path) override;
    RegResult deleteTree(std::uint32_t root, std::string_view path) override;
    RegResult queryValue(std::uint32_t root, std::string_view path, std::string_view name, RegValue& value) override;
    RegResult setValue(std::uint32_t root, std::string_view path, std::string_view name,
                       const RegValue& value) override;
    RegResult deleteValue(std::uint32_t root, std::string_view path, std::string_view name) override;
    RegResult subkeys(std::uint32_t root, std::string_view path, std::vector<std::string>& names) override;
    RegResult values(std::uint32_t root, std::string_view path, std::vector<RegNamedValue>& values) override;
    RegResult transact(const std::function<RegResult()>& body) override;

    struct Connection;

private:
    RegResult run(bool write, const std::function<RegResult(Connection&)>& body);
    Connection* connection();

    std::filesystem::path fixedFile_;
    std::recursive_mutex mutex_;
    std::map<std::string, std::unique_ptr<Connection>> connections_;
    Connection* current_ = nullptr; // the connection of the open transaction
    int depth_ = 0;
};

} // namespace pel::platform
