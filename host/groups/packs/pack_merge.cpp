/*
 * Merges a checked pack into the program's database inside one transaction, with the copy attached
 * read-only as `pack`. Merger walks pack_tables in order. For each table it updates matching rows,
 * matched by global_id, under a rule that depends on the pack kind and table, then inserts rows
 * not yet here. It then records a temp map from pack ids to local ids, which later tables use to
 * translate their references. For centre packs it next removes dropped set-up in reverse order,
 * and it finishes by recording the pack's seat. In all statements ?1 is the pack's seat and ?2 is
 * the merge time.
 */
#include "groups/packs/pack_merge.hpp"

#include <algorithm>
#include <set>

#include "groups/packs/pack_digest.hpp"
#include "groups/packs/pack_file.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::packs {
namespace {

constexpr std::string_view kCentreColumn = "centre_seat_id";

// These tables take newer revisions from a results pack. The other tables only gain new rows,
// apart from candidate_exam's status.
bool is_result_side(std::string_view table) {
  return table == "exam_session" || table == "exam_autosave" || table == "result" || table == "result_evaluation" ||
         table == "exam_pause" || table == "practice_result";
}

// What a deleted set-up row of the centre would take with it here: attempts made with it, or rows still naming it.
std::string protected_here(std::string_view table) {
  if (table == "candidate_exam")
    return "EXISTS (SELECT 1 FROM main.exam_session s WHERE s.candidate_id = t.candidate_id AND s.test_id = t.test_id)";
  if (table == "candidate")
    return "EXISTS (SELECT 1 FROM main.exam_session s WHERE s.candidate_id = t.id) OR "
           "EXISTS (SELECT 1 FROM main.practice_result r WHERE r.candidate_id = t.id) OR "
           "EXISTS (SELECT 1 FROM main.candidate_exam e WHERE e.candidate_id = t.id)";
  if (table == "test_batch")
    return "EXISTS (SELECT 1 FROM main.exam_session s WHERE s.batch_id = t.id) OR "
           "EXISTS (SELECT 1 FROM main.candidate c WHERE c.batch_id = t.id)";
  if (table == "test_master")
    return "EXISTS (SELECT 1 FROM main.exam_session s WHERE s.test_id = t.id) OR "
           "EXISTS (SELECT 1 FROM main.test_batch b WHERE b.test_id = t.id) OR "
           "EXISTS (SELECT 1 FROM main.candidate_exam e WHERE e.test_id = t.id)";
  return "0";
}

class Merger {
 public:
  Merger(Database& db, const CheckedPack& pack) : db_(db), pack_(pack), now_(now_text()) {}

  // Tables are merged parent first, so each reference can be translated through its parent's
  // finished map. Removal runs in reverse, so child rows go before the parents they name.
  MergeSummary run() {
    const auto tables = pack_tables(pack_.kind);
    for (const PackTable& table : tables) merge_table(table);
    if (pack_.kind == PackKind::centre)
      for (std::size_t i = tables.size(); i-- > 0;) remove_dropped(tables[i]);
    remember_seat();
    return summary_;
  }

 private:
  // The value a pack column takes in this database: references through the map of their parent table.
  std::string value_of(const PackTable& table, const std::string& column) const {
    // A reference whose parent has no map yet becomes NULL. A pack id absent from the map also
    // yields NULL from the subquery.
    for (const Reference& reference : table.references) {
      if (reference.column != column) continue;
      if (!mapped_.contains(std::string(reference.table))) return "NULL";
      return "(SELECT main_id FROM temp.pack_map_" + std::string(reference.table) + " WHERE pack_id = p." +
             sql_name(column) + ")";
    }
    // The passage is found by title and language, taking the lowest matching local id. It is NULL
    // when none matches.
    if (table.name == "practice_result" && column == "passage_id")
      return "(SELECT id FROM main.practice_master WHERE title = p.passage_title AND language = p.language "
             "ORDER BY id LIMIT 1)";
    // A result of an attempt that has moved to another seat here can never count.
    if (table.name == "result" && column == "superseded_on")
      return "CASE WHEN p.superseded_on IS NULL AND EXISTS (SELECT 1 FROM main.exam_session s WHERE s.id = " +
             value_of(table, "session_id") + " AND s.moved_at IS NOT NULL) THEN ?2 ELSE p.superseded_on END";
    // p is the alias of the pack's row.
    return "p." + sql_name(column);
  }

  void merge_table(const PackTable& table) {
    const std::string name(table.name);
    const std::vector<std::string> pack_columns = table_columns(db_, "pack", name);
    const std::vector<std::string> main_columns = table_columns(db_, "main", name);
    const auto in = [](const std::vector<std::string>& list, std::string_view column) {
      return std::ranges::find(list, column) != list.end();
    };
    std::vector<std::string> columns;
    for (const std::string& column : main_columns) {
      // id is skipped because local ids are assigned here and the maps translate between the two.
      // The centre column is set by this merge itself.
      if (column == kIdColumn || column == kCentreColumn) continue;
      // Only columns present on both sides are copied. A local column the pack lacks takes its
      // default on insert.
      if (in(pack_columns, column)) columns.push_back(column);
    }
    const bool centre = pack_.kind == PackKind::centre;
    // Stamping marks set-up rows as belonging to this centre, which is how a later centre pack
    // finds rows it has dropped.
    const bool stamps_centre = centre && in(main_columns, kCentreColumn);
    std::string names;
    std::string values;
    for (const std::string& column : columns) {
      names += (names.empty() ? "" : ", ") + sql_name(column);
      values += (values.empty() ? "" : ", ") + value_of(table, column) + " AS " + sql_name(column);
    }
    if (stamps_centre) {
      names += ", " + std::string(kCentreColumn);
      values += ", ?1 AS " + std::string(kCentreColumn);
    }
    TableMerge& merged = summary_.tables[name];
    // incoming holds the pack's rows with references already translated, keyed by pack_global_id
    // for the UPDATE ... FROM joins.
    const std::string incoming = "(SELECT p.global_id AS pack_global_id, " + values + " FROM pack." + name + " p)";
    // Counted before any update or insert, so this is the number of pack rows that already existed
    // here.
    const std::int64_t matched =
        run("SELECT COUNT(*) FROM pack." + name + " p JOIN main." + name + " m ON m.global_id = p.global_id");

    // Rows here that the pack has too: set-up follows the centre when it differs; results take a newer copy.
    if (centre) {
      std::string set;
      std::string differs;
      for (const std::string& column : columns) {
        if (column == kGlobalIdColumn) continue;
        set += (set.empty() ? "" : ", ") + sql_name(column) + " = x." + sql_name(column);
        // IS NOT treats NULL as a value: NULL against NULL counts as equal, and NULL against 'x'
        // counts as different. So only rows that really differ are updated, and updated counts
        // real changes.
        differs += (differs.empty() ? "" : " OR ") + ("m." + sql_name(column) + " IS NOT x." + sql_name(column));
      }
      if (stamps_centre) {
        set += ", " + std::string(kCentreColumn) + " = ?1";
        differs += " OR m." + std::string(kCentreColumn) + " IS NOT ?1";
      }
      if (!set.empty())
        merged.updated = run_change("UPDATE main." + name + " AS m SET " + set + " FROM " + incoming +
                                    " AS x WHERE m.global_id = x.pack_global_id AND (" + differs + ")");
    } else if (is_result_side(name) && in(columns, "revision")) {
      const bool session = name == "exam_session";
      std::string set;
      for (const std::string& column : columns) {
        if (column == kGlobalIdColumn) continue;
        // A move is never undone by an older copy of the same seat; the seat that took the attempt over is unmoved.
        const std::string value =
            column == "moved_at"
                ? (session
                       ? "CASE WHEN x.seat_id IS m.seat_id THEN coalesce(m.moved_at, x.moved_at) ELSE x.moved_at END"
                       : "coalesce(m.moved_at, x.moved_at)")
                : "x." + sql_name(column);
        set += (set.empty() ? "" : ", ") + sql_name(column) + " = " + value;
      }
      // Revisions count on each seat apart: the failed seat's moved copy (its revision raised by the mark) never
      // replaces the copy of the seat that took the attempt over, and that copy always replaces the moved one.
      const std::string newer =
          session ? "((x.revision > m.revision AND NOT (x.moved_at IS NOT NULL AND x.seat_id IS NOT m.seat_id)) OR "
                    "(m.moved_at IS NOT NULL AND x.moved_at IS NULL AND x.seat_id IS NOT m.seat_id))"
                  : "x.revision > m.revision";
      merged.updated = run_change("UPDATE main." + name + " AS m SET " + set + " FROM " + incoming +
                                  " AS x WHERE m.global_id = x.pack_global_id AND " + newer);
      // The mark of a move reaches the same seat's copy even from a copy older in every other respect.
      if (session)
        merged.updated += run_change("UPDATE main.exam_session AS m SET moved_at = x.moved_at FROM " + incoming +
                                     " AS x WHERE m.global_id = x.pack_global_id AND m.moved_at IS NULL AND "
                                     "x.moved_at IS NOT NULL AND x.seat_id IS m.seat_id");
    } else if (name == "candidate_exam") {
      // An assignment only moves on: not started, in progress, completed.
      const auto rank = [](const std::string& status) {
        // Example: a local 'In Progress' (rank 1) is raised by a pack's 'Completed' (rank 2), but
        // a pack's 'Not Started' (rank 0) leaves it alone.
        return "CASE " + status + " WHEN 'Completed' THEN 2 WHEN 'In Progress' THEN 1 ELSE 0 END";
      };
      merged.updated =
          run_change("UPDATE main.candidate_exam AS m SET status = x.status FROM " + incoming +
                     " AS x WHERE m.global_id = x.pack_global_id AND " + rank("x.status") + " > " + rank("m.status"));
    }
    // This stays an estimate: the extra move-mark update on exam_session adds to updated without
    // changing matched.
    merged.unchanged = matched - merged.updated;

    // Inserts only rows whose global_id is not yet here, and each new row gets a fresh local id.
    merged.inserted =
        run_change("INSERT INTO main." + name + " (" + names + ") SELECT " + values + " FROM pack." + name +
                   " p WHERE NOT EXISTS (SELECT 1 FROM main." + name + " m WHERE m.global_id = p.global_id)");

    // The temp tables live as long as the connection, so each is emptied before it is refilled for
    // this pack.
    db_.exec("CREATE TEMP TABLE IF NOT EXISTS pack_map_" + name + " (pack_id INTEGER PRIMARY KEY, main_id INTEGER)");
    db_.exec("DELETE FROM temp.pack_map_" + name);
    // The map is built after the insert, so it covers both rows that already existed and rows just
    // added.
    db_.exec("INSERT INTO temp.pack_map_" + name + " SELECT p.id, m.id FROM pack." + name + " p JOIN main." + name +
             " m ON m.global_id = p.global_id");
    mapped_.insert(name);

    // For results, doubled counts results that were already here and left unchanged.
    if (name == "result") {
      summary_.results = merged.inserted;
      summary_.replaced = merged.updated;
      summary_.doubled = merged.unchanged;
    }
  }

  // Set-up the centre has dropped goes here too, unless attempts here were made with it.
  void remove_dropped(const PackTable& table) {
    const std::string name(table.name);
    // A dropped row is one stamped as this centre's whose global_id the pack no longer carries.
    const std::string dropped =
        "t.centre_seat_id = ?1 AND t.global_id NOT IN (SELECT global_id FROM pack." + name + ")";
    TableMerge& merged = summary_.tables[name];
    // The protected rows are counted before the delete, since the delete skips exactly those rows.
    merged.kept =
        run("SELECT COUNT(*) FROM main." + name + " AS t WHERE " + dropped + " AND (" + protected_here(name) + ")");
    merged.deleted =
        run_change("DELETE FROM main." + name + " AS t WHERE " + dropped + " AND NOT (" + protected_here(name) + ")");
    // One paper per language: the centre's paper takes the place of one made here.
    if (name == "question_paper")
      merged.deleted += run_change(
          "DELETE FROM main.question_paper AS t WHERE t.centre_seat_id IS NOT ?1 AND t.language IN "
          "(SELECT language FROM pack.question_paper) AND t.global_id NOT IN (SELECT global_id FROM "
          "pack.question_paper)");
  }

  void remember_seat() {
    // A pack made by this PC's own seat is never recorded as a known seat.
    if (run("SELECT COUNT(*) FROM main.seat_identity WHERE seat_id = ?1") > 0) return;
    Statement upsert = db_.prepare(
        "INSERT INTO main.known_seat (seat_id, seat_name, public_key, first_seen_at, last_pack_at, results_count) "
        "VALUES (?1, ?2, ?3, ?4, ?5, 0) ON CONFLICT (seat_id) DO UPDATE SET seat_name = excluded.seat_name, "
        "last_pack_at = max(coalesce(last_pack_at, ''), excluded.last_pack_at)");
    upsert.bind(1, pack_.seat_id)
        .bind(2, pack_.seat_name)
        .bind(3, pack_.public_key)
        .bind(4, now_)
        .bind(5, pack_.created_at);
    upsert.step();
    // The count is recomputed over all of the seat's results now here that are not superseded, not
    // just this pack's.
    Statement count = db_.prepare(
        "UPDATE main.known_seat SET results_count = (SELECT COUNT(*) FROM main.result WHERE seat_id = ?1 AND "
        "superseded_on IS NULL) WHERE seat_id = ?1");
    count.bind(1, pack_.seat_id);
    count.step();
  }

  // ?1 is the pack's seat, ?2 the time of this merge.
  Statement bound(const std::string& sql) {
    Statement statement = db_.prepare(sql);
    // parameters() returns the highest parameter index. So SQL that uses only ?2 also has ?1
    // bound, which is harmless.
    if (statement.parameters() >= 1) statement.bind(1, pack_.seat_id);
    if (statement.parameters() >= 2) statement.bind(2, now_);
    return statement;
  }
  std::int64_t run(const std::string& sql) {
    Statement statement = bound(sql);
    return statement.step() ? statement.int_at(0) : 0;
  }
  std::int64_t run_change(const std::string& sql) {
    Statement statement = bound(sql);
    statement.step();
    // changes() reports the rows changed by the most recent INSERT, UPDATE or DELETE, which is the
    // statement just stepped.
    return db_.changes();
  }

  Database& db_;
  // Only a reference is held, so the CheckedPack must outlive the Merger, as it does inside
  // merge_pack.
  const CheckedPack& pack_;
  std::string now_;
  MergeSummary summary_;
  // The tables whose pack_map_ temp table has been filled in this merge. value_of consults it.
  std::set<std::string> mapped_;
};

}  // namespace

MergeSummary merge_pack(Database& db, const std::filesystem::path& copy, const CheckedPack& pack) {
  // The pack is attached before the transaction begins, through a read-only immutable URI, so the
  // merge never writes to the copy.
  db.prepare("ATTACH ?1 AS pack").bind(1, read_only_uri(copy)).step();
  MergeSummary summary;
  try {
    // The default BEGIN IMMEDIATE takes the write lock at the start. Any exception undoes the
    // whole merge.
    Transaction transaction(db);
    summary = Merger(db, pack).run();
    transaction.commit();
  } catch (...) {
    // The Transaction has already rolled back by the time this runs. A failed DETACH is ignored so
    // the original error is rethrown.
    sqlite3_exec(db.handle(), "DETACH pack", nullptr, nullptr, nullptr);
    throw;
  }
  db.exec("DETACH pack");
  return summary;
}

Json merge_summary_json(const CheckedPack& pack, const MergeSummary& summary) {
  Json tables = Json::object();
  for (const auto& [name, merged] : summary.tables)
    tables[name] = {{"inserted", merged.inserted},
                    {"updated", merged.updated},
                    {"unchanged", merged.unchanged},
                    {"deleted", merged.deleted},
                    {"kept", merged.kept}};
  Json json = Json::object();
  json["kind"] = std::string(kind_name(pack.kind));
  json["seat_id"] = pack.seat_id;
  json["seat_name"] = pack.seat_name;
  json["created_at"] = pack.created_at;
  json["results"] = summary.results;
  json["doubled"] = summary.doubled;
  json["replaced"] = summary.replaced;
  // refused is always null in this summary.
  json["refused"] = nullptr;
  json["tables"] = tables;
  return json;
}

}  // namespace kesto::groups::packs
