/*
 * Brings a chosen pack file into a private copy and vets it before any merge. PackCopy copies the
 * source into a randomly named file in the work folder. It refuses anything that is not a regular
 * file or that exceeds kMaxPackBytes, and on destruction it deletes the copy and SQLite's side
 * files. check_pack then opens that copy read-only and runs its checks in a fixed order, stopping
 * at the first failure with a CommandError meant for a person. It consults the program's database
 * only for the own-seat test and the key test.
 */
#include "groups/packs/pack_check.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <random>

#include "groups/packs/pack_digest.hpp"
#include "groups/packs/pack_file.hpp"
#include "groups/packs/seat_key.hpp"
#include "shell/file_descriptor.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups::packs {
namespace {

using shell::CommandError;

// Sizes are divided by powers of two. For example, 300 × 2^20 bytes prints "300 MB", and 3 × 2^30
// bytes prints "3.0 GB".
std::string size_text(std::uintmax_t bytes) {
  std::array<char, 32> text{};
  if (bytes >= 1024ull * 1024 * 1024)
    std::snprintf(text.data(), text.size(), "%.1f GB", static_cast<double>(bytes) / (1 << 30));
  else
    std::snprintf(text.data(), text.size(), "%.0f MB", static_cast<double>(bytes) / (1 << 20));
  return text.data();
}

std::string random_name() {
  std::random_device device;
  std::array<std::uint8_t, 12> bytes{};
  // Only the low 8 bits of each random_device result are kept, which gives one random byte per
  // entry.
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
  return to_hex(bytes) + ".kestopack";
}

// Gives nullopt both when the key is absent and when its value is NULL.
std::optional<std::string> info(Database& pack, std::string_view key) {
  Statement statement = pack.prepare("SELECT value FROM pack_info WHERE key = ?1");
  statement.bind(1, std::string(key));
  if (!statement.step()) return std::nullopt;
  return statement.text_at(0);
}

// SQLite answers a file that is no database, or is cut short, only when it is first read.
void check_whole(Database& pack) {
  std::string verdict;
  try {
    verdict = pack.scalar_text("PRAGMA quick_check").value_or("");
  } catch (const CommandError& failure) {
    const std::string text = failure.what();
    // The message is matched on the text "not a database" to tell a foreign file from a damaged
    // pack. Every other failure is reported as damage.
    if (text.find("not a database") != std::string::npos)
      throw CommandError("This file is not a pack: it is not a SQLite database.");
    throw CommandError("This pack is damaged (cut short or corrupted).");
  }
  if (verdict != "ok") throw CommandError("This pack is damaged (cut short or corrupted).");
}

}  // namespace

PackCopy::PackCopy(const std::filesystem::path& source, const std::filesystem::path& work_folder) {
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the regular-file test below then
  // refuses.
  const shell::FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (in.get() < 0) throw CommandError("Could not read " + source.string() + ": " + std::strerror(errno));
  struct stat status {};
  // fstat examines the descriptor that was just opened, so the file that passed the checks is the
  // one that gets read.
  if (::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode))
    throw CommandError("This is not a file that can be a pack.");
  // The size is checked here so that an oversized file is refused before any byte is copied.
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxPackBytes)
    throw CommandError("This file is too large to be a pack (" +
                       size_text(static_cast<std::uintmax_t>(status.st_size)) + ").");
  std::error_code error;
  // Errors are ignored here, because a missing folder shows up as the open failure just below.
  std::filesystem::create_directories(work_folder, error);
  path_ = work_folder / random_name();
  // O_EXCL and O_NOFOLLOW ensure the copy is always a new file, never an existing file or a link.
  // Mode 0600 keeps it readable by the owner only.
  const shell::FileDescriptor out(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (out.get() < 0) {
    path_.clear();
    throw CommandError("Could not copy the pack into the data folder: " + std::string(std::strerror(errno)));
  }
  std::array<char, 1 << 16> buffer{};
  std::uintmax_t total = 0;
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    // A read interrupted by a signal is retried rather than treated as an error.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw CommandError("Could not read " + source.string() + ": " + std::strerror(errno));
    if (n == 0) break;
    total += static_cast<std::uintmax_t>(n);
    // The file may grow while it is read.
    if (total > kMaxPackBytes) throw CommandError("This file is too large to be a pack (" + size_text(total) + ").");
    // write() may accept fewer bytes than asked. The loop resumes from `done` until all n bytes
    // are out.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0)
        throw CommandError("Could not copy the pack into the data folder: " + std::string(std::strerror(errno)));
      done += w;
    }
  }
}

PackCopy::~PackCopy() {
  // A moved-from PackCopy has an empty path, so it removes nothing.
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  // Also removes the journal, WAL and shared-memory files that SQLite may create beside the copy.
  // Missing files are ignored.
  for (const char* suffix : {"-journal", "-wal", "-shm"})
    std::filesystem::remove(std::filesystem::path(path_.string() + suffix), ignored);
}

std::string not_signed_text(const std::string& seat) {
  return "This pack claims to come from " + seat + " but is not signed by it.";
}

CheckedPack check_pack(const std::filesystem::path& copy, PackKind kind, Database& db) {
  // Opened read-only, so no check can alter the copy.
  Database pack(copy, Database::Mode::read_only);
  check_whole(pack);
  std::optional<std::string> format;
  // A SQLite file without a pack_info table fails at prepare. That failure is treated as a missing
  // format entry.
  try {
    format = info(pack, "format");
  } catch (const CommandError&) {
    format.reset();
  }
  // A nullopt never equals kPackFormat, so a missing or NULL entry fails here as well.
  if (format != kPackFormat) throw CommandError("This file is a SQLite database but not a pack.");
  const std::string found_kind = info(pack, "kind").value_or("");
  // When the kind is wrong, the message names the kind found only if it is the other known kind.
  // For example, a caller expecting centre that finds "results" reads "This is a results pack, not
  // a centre pack."
  if (found_kind != kind_name(kind)) {
    const PackKind other = kind == PackKind::centre ? PackKind::results : PackKind::centre;
    if (found_kind == kind_name(other))
      throw CommandError("This is a " + found_kind + " pack, not a " + std::string(kind_name(kind)) + " pack.");
    throw CommandError("This file is a SQLite database but not a pack.");
  }
  CheckedPack checked{
      .kind = kind,
      .schema_version = 0,
      .seat_id = info(pack, "seat_id").value_or(""),
      .seat_name = info(pack, "seat_name").value_or(""),
      .public_key = info(pack, "public_key").value_or(""),
      .created_at = info(pack, "created_at").value_or(""),
  };
  // The name used in messages is the seat's name, or its id when the name is empty.
  const std::string claimed = checked.seat_name.empty() ? checked.seat_id : checked.seat_name;
  try {
    // std::stoll throws on an empty or non-numeric text and on values out of range. It accepts a
    // numeric prefix, so "12x" reads as 12.
    checked.schema_version = std::stoll(info(pack, "schema_version").value_or(""));
  } catch (const std::exception&) {
    throw CommandError("This pack does not say which version of the program made it.");
  }
  if (checked.seat_id.empty()) throw CommandError("This pack does not say which seat made it.");

  for (const PackTable& table : pack_tables(kind)) {
    // table_columns is empty for a table that does not exist, so a missing table fails the same
    // test as one without identity columns.
    const std::vector<std::string> columns = table_columns(pack, "main", table.name);
    const auto has = [&](std::string_view column) { return std::ranges::find(columns, column) != columns.end(); };
    if (!has(kIdColumn) || !has(kGlobalIdColumn))
      throw CommandError("This pack is incomplete: it has no " + std::string(table.name) +
                         " rows as the program writes them.");
  }

  // The digest is recomputed from the copy's own rows and compared with the hex text stored at
  // write time.
  const Bytes digest = pack_digest(pack, "main", kind);
  if (to_hex(digest) != info(pack, "content_sha256").value_or(""))
    throw CommandError("This pack's content does not match its hash: it was changed after it was made.");
  // The signature is verified with the public key the pack itself carries. The key checks below
  // are what tie that key to the claimed seat.
  const Bytes signature = from_hex(info(pack, "signature").value_or(""));
  if (!verify_seat_signature(from_hex(checked.public_key), signed_message(digest), signature))
    throw CommandError(not_signed_text(claimed));

  // A PC's own centre pack would claim its own set-up as the centre's.
  Statement own = db.prepare("SELECT COUNT(*) FROM main.seat_identity WHERE seat_id = ?1");
  own.bind(1, checked.seat_id);
  // The kind test comes first, so the count query is only stepped for centre packs. COUNT(*)
  // always yields one row.
  if (kind == PackKind::centre && own.step() && own.int_at(0) > 0)
    throw CommandError("This centre pack was made on this PC; import it on the seats.");

  // The first key seen for a seat stays its key; this seat's own key is the one in its record.
  Statement known = db.prepare(
      "SELECT public_key FROM main.known_seat WHERE seat_id = ?1 "
      "UNION ALL SELECT public_key FROM main.seat_identity WHERE seat_id = ?1");
  known.bind(1, checked.seat_id);
  // Every key on record for the seat, whether learned from packs or this PC's own, must equal the
  // pack's key. A NULL key falls back to the pack's key and so passes. A seat with no record
  // passes, which lets the first pack seen set the key.
  while (known.step())
    if (known.text_at(0).value_or(checked.public_key) != checked.public_key)
      throw CommandError(not_signed_text(claimed));

  // Identities the merge can rely on: every row has one, and no row is there twice.
  for (const PackTable& table : pack_tables(kind)) {
    const std::string name(table.name);
    // Adds three counts. The first is rows with a missing or non-text global_id or a NULL id. The
    // other two are surplus rows over distinct global_id and over distinct id. For example, 5 rows
    // sharing 4 global ids give 0 + 1 + 0 = 1.
    std::string count = "SELECT (SELECT COUNT(*) FROM " + name;
    count.append(" WHERE global_id IS NULL OR typeof(global_id) <> 'text' OR id IS NULL)");
    count.append(" + (SELECT COUNT(*) - COUNT(DISTINCT global_id) FROM ").append(name).append(")");
    count.append(" + (SELECT COUNT(*) - COUNT(DISTINCT id) FROM ").append(name).append(")");
    // Table names come from pack_tables and are joined into the text without quoting.
    const std::int64_t faulty = pack.scalar_int(count);
    if (faulty != 0) throw CommandError("This pack is damaged: a " + name + " row has no identity or is there twice.");
  }
  return checked;
}

}  // namespace kesto::groups::packs
