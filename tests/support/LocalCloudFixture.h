#pragma once
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/tasks/FrameLoop.h"

namespace Qor::Testing {

// The stored fields of the document at `path` in the database file, read with a connection of
// its own; none when there is no such document.
inline std::optional<Platform::Kits::Cloud::CloudFields> StoredDocument(
    const std::filesystem::path& file, const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the cloud database");
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT data FROM documents WHERE path = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    std::optional<Platform::Kits::Cloud::CloudFields> fields;
    if (sqlite3_step(statement) == SQLITE_ROW)
        fields = Platform::Kits::Cloud::FieldsFromJson(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return fields;
}

// A local cloud in a fresh temporary folder, with the frame loop whose dispatcher delivers its
// snapshots. The folder goes with the fixture.
class LocalCloudFixture {
public:
    LocalCloudFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qor-cloud-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        Reopen();
    }
    ~LocalCloudFixture() {
        cloud.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LocalCloudFixture(const LocalCloudFixture&) = delete;
    LocalCloudFixture& operator=(const LocalCloudFixture&) = delete;

    // Closes the database and opens it again, as a new launch would.
    void Reopen() {
        cloud.reset();
        cloud =
            std::make_shared<Platform::Kits::Cloud::LocalCloud>(DatabaseFile(), loop.Dispatcher());
    }

    std::filesystem::path DatabaseFile() const {
        return folder / std::string(Platform::Kits::Cloud::LocalCloud::DatabaseFileName);
    }

    // Signs in a new anonymous account and answers its id.
    std::string SignInAnonymously() {
        return cloud->Auth()->SignInAnonymouslyAsync().Result().UserId;
    }

    Platform::Tasks::FrameLoop loop;
    std::filesystem::path folder;
    std::shared_ptr<Platform::Kits::Cloud::LocalCloud> cloud;
};

}  // namespace Qor::Testing
