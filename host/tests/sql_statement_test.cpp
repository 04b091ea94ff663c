#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "groups/sql/statement.hpp"
#include "test_support.hpp"

using namespace kesto;

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

Connection open(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  return {raw, &sqlite3_close_v2};
}

}  // namespace

// The pool's connections each keep a copy of the schema; one that has not run anything since another connection
// changed the tables must still answer with the tables as they are now.
TEST(SqlStatement, ASelectSeesColumnsAnotherConnectionAddedSinceItLastRead) {
  test_support::TempDir folder;
  const auto file = folder.path() / "typingtest.db";
  Connection migrating = open(file);
  Connection reading = open(file);
  groups::sql::run_execute(migrating.get(), "CREATE TABLE exam_session (id INTEGER PRIMARY KEY)", Json::array());
  groups::sql::run_execute(migrating.get(), "INSERT INTO exam_session (id) VALUES (1)", Json::array());
  EXPECT_EQ(groups::sql::run_select(reading.get(), "SELECT * FROM exam_session", Json::array()),
            Json::parse(R"([{"id":1}])"));

  groups::sql::run_execute(migrating.get(), "ALTER TABLE exam_session ADD COLUMN global_id TEXT DEFAULT 'g1'",
                           Json::array());
  groups::sql::run_execute(migrating.get(), "INSERT INTO exam_session (id) VALUES (2)", Json::array());

  EXPECT_EQ(groups::sql::run_select(reading.get(), "SELECT * FROM exam_session ORDER BY id", Json::array()),
            Json::parse(R"([{"id":1,"global_id":"g1"},{"id":2,"global_id":"g1"}])"));
  EXPECT_EQ(groups::sql::run_select(reading.get(), "SELECT * FROM exam_session WHERE id > 5", Json::array()),
            Json::array());
}
