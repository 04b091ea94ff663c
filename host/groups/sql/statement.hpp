#pragma once
#include <sqlite3.h>

#include <string>

#include "config/json.hpp"

namespace kesto::groups::sql {

// Runs one statement with $N parameters bound by name to values[N-1].
// execute answers [rowsAffected, lastInsertId]; select answers the rows as column -> value objects.
Json run_execute(sqlite3* db, const std::string& query, const Json& values);
Json run_select(sqlite3* db, const std::string& query, const Json& values);

}  // namespace kesto::groups::sql
