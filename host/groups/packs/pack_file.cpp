/*
 * Builds pack files from the program's database. write_pack attaches the temporary file of a
 * ReplacingFile as `pack`. Inside one transaction it creates each carried table with main's column
 * names and declared types, copies the rows that the pack kind carries, and fills pack_info with
 * identity, row counts, digest and signature. It then detaches the file and commits it into place.
 * read_only_uri and schema_version are helpers that the checking and merging code also use.
 */
#include "groups/packs/pack_file.hpp"

#include "groups/packs/pack_digest.hpp"
#include "shell/invocation.hpp"
#include "shell/replacing_file.hpp"

namespace kesto::groups::packs {
namespace {

// Which rows of a table a pack carries, as the WHERE of a select from main (?1 is this seat's id).
std::string carried_rows(PackKind kind, std::string_view table) {
  // A centre pack carries every row, since "1" is always true.
  if (kind == PackKind::centre) return "1";
  // A seat's own attempts, and any it knows moved to another seat, so the move reaches the other PCs.
  const std::string sessions = "(SELECT id FROM main.exam_session WHERE seat_id = ?1 OR moved_at IS NOT NULL)";
  const std::string attempts =
      "(SELECT candidate_id, test_id, batch_id FROM main.exam_session WHERE id IN " + sessions + ")";
  if (table == "exam_session") return "id IN " + sessions;
  if (table == "exam_autosave" || table == "result" || table == "exam_pause") return "session_id IN " + sessions;
  if (table == "result_evaluation")
    return "result_id IN (SELECT id FROM main.result WHERE session_id IN " + sessions + ")";
  if (table == "practice_result") return "seat_id = ?1";
  if (table == "test_master") return "id IN (SELECT test_id FROM " + attempts + ")";
  if (table == "test_batch") return "id IN (SELECT batch_id FROM " + attempts + ")";
  if (table == "candidate")
    return "id IN (SELECT candidate_id FROM " + attempts +
           ") OR id IN (SELECT candidate_id FROM main.practice_result WHERE seat_id = ?1)";
  if (table == "candidate_exam")
    return "(candidate_id, test_id) IN (SELECT candidate_id, test_id FROM " + attempts + ")";
  // Any other table carries no rows, but it is still created empty in the pack.
  return "0";
}

// A results pack places results; it has no business carrying the candidates' passwords.
bool withheld(PackKind kind, std::string_view table, std::string_view column) {
  // The column stays in the pack's table but is filled with NULL.
  return kind == PackKind::results && table == "candidate" && column == "password_hash";
}

// INSERT OR REPLACE means writing a key a second time overwrites its value.
void put_info(Database& db, std::string_view key, const Value& value) {
  db.prepare("INSERT OR REPLACE INTO pack.pack_info (key, value) VALUES (?1, ?2)")
      .bind(1, std::string(key))
      .bind(2, value)
      .step();
}

}  // namespace

std::string read_only_uri(const std::filesystem::path& file) {
  std::string uri = "file:";
  // Each byte outside the kept set is percent-encoded, so "?" and "#" cannot end the path. For
  // example, "/a b" becomes "file:/a%20b?mode=ro&immutable=1".
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
      uri += static_cast<char>(c);
    else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      uri += '%';
      // c is an unsigned char, so c >> 4 and c & 0x0f both stay within 0..15.
      uri += kDigits[c >> 4];
      uri += kDigits[c & 0x0f];
    }
  }
  return uri + "?mode=ro&immutable=1";
}

std::int64_t schema_version(Database& db, std::string_view schema) {
  return db.scalar_int("PRAGMA " + std::string(schema) + ".user_version");
}

WrittenPack write_pack(Database& db, const Seat& seat, PackKind kind, const std::filesystem::path& target) {
  shell::ReplacingFile file(target, 0644);
  WrittenPack written{.kind = kind, .rows = {}};
  // The temporary path is bound as a parameter, not written into the SQL text.
  db.prepare("ATTACH ?1 AS pack").bind(1, file.temporary_path().string()).step();
  try {
    // The temporary file is thrown away on failure, so it needs no journal; it is synced once, whole.
    db.exec("PRAGMA pack.journal_mode = OFF");
    db.exec("PRAGMA pack.synchronous = OFF");
    {
      // One read of the program's database, so the pack is a consistent picture of it.
      Transaction transaction(db, "BEGIN");
      db.exec("CREATE TABLE pack.pack_info (key TEXT PRIMARY KEY, value)");
      for (const PackTable& table : pack_tables(kind)) {
        // Only column names and declared types are copied. Keys and constraints of main's tables
        // are not recreated in the pack.
        Statement columns = db.prepare("SELECT name, type FROM pragma_table_info(?1, 'main') ORDER BY cid");
        columns.bind(1, std::string(table.name));
        std::string definitions;
        std::string names;
        std::string values;
        while (columns.step()) {
          const std::string name = columns.text_at(0).value_or("");
          const std::string type = columns.text_at(1).value_or("");
          definitions += (definitions.empty() ? "" : ", ") + sql_name(name) + " " + type;
          names += (names.empty() ? "" : ", ") + sql_name(name);
          // values mirrors names position by position, except that a withheld column selects NULL.
          values += (values.empty() ? "" : ", ") + (withheld(kind, table.name, name) ? "NULL" : sql_name(name));
        }
        const std::string name(table.name);
        std::string create = "CREATE TABLE pack." + name;
        create.append(" (").append(definitions).append(")");
        db.exec(create);
        std::string insert = "INSERT INTO pack." + name;
        insert.append(" (").append(names).append(") SELECT ").append(values);
        insert.append(" FROM main.").append(name).append(" WHERE ").append(carried_rows(kind, name));
        Statement copy = db.prepare(insert);
        // Only the seat-specific filters use ?1. A centre pack's "1" has no parameter, so binding
        // is skipped.
        if (copy.parameters() > 0) copy.bind(1, seat.info.seat_id);
        copy.step();
        // changes() reports the rows the INSERT just copied. For example, 40 carried results give
        // rows["result"] = 40.
        written.rows[name] = db.changes();
      }
      Json counts = Json::object();
      for (const auto& [table, count] : written.rows) counts[table] = count;
      put_info(db, "format", std::string(kPackFormat));
      put_info(db, "kind", std::string(kind_name(kind)));
      put_info(db, "schema_version", schema_version(db));
      put_info(db, "created_at", now_text());
      put_info(db, "seat_id", seat.info.seat_id);
      put_info(db, "seat_name", seat.info.seat_name);
      put_info(db, "public_key", seat.info.public_key);
      put_info(db, "row_counts", counts.dump());
      // The digest is taken after every other info entry is written, so it covers them all. The
      // hash and signature entries added after it are the two that pack_digest excludes.
      const Bytes digest = pack_digest(db, "pack", kind);
      put_info(db, "content_sha256", to_hex(digest));
      put_info(db, "signature", to_hex(seat.key.sign(signed_message(digest))));
      transaction.commit();
    }
    // Runs after the block has closed the transaction, because SQLite refuses to detach a database
    // while a transaction is open.
    db.exec("DETACH pack");
  } catch (...) {
    // By this point the Transaction's destructor has already rolled back. A failed DETACH is
    // ignored so the original exception propagates.
    sqlite3_exec(db.handle(), "DETACH pack", nullptr, nullptr, nullptr);
    throw;
  }
  try {
    // The file is committed only after the detach, once SQLite has finished with it.
    file.commit();
  } catch (const std::system_error& failure) {
    throw shell::CommandError(std::string("Could not write the pack: ") + failure.what());
  }
  return written;
}

Json written_pack_json(const WrittenPack& pack) {
  Json rows = Json::object();
  for (const auto& [table, count] : pack.rows) rows[table] = count;
  Json json = Json::object();
  json["kind"] = std::string(kind_name(pack.kind));
  json["rows"] = rows;
  // When the pack has no result table, "results" is 0.
  json["results"] = pack.rows.contains("result") ? pack.rows.at("result") : 0;
  return json;
}

}  // namespace kesto::groups::packs
