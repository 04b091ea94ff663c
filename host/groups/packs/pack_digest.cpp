/*
 * Computes a SHA-256 over a pack's logical content using OpenSSL's EVP interface, feeding it
 * pack_info and then each carried table in pack_tables order. Hasher frames every piece with a tag
 * byte or an 8-byte length, so two different contents cannot feed the same byte stream. The same
 * function serves the writer, which signs the result, and the checker, which recomputes it.
 * table_columns supplies the column lists both sides use, and signed_message prefixes the digest
 * with a fixed label before signing.
 */
#include "groups/packs/pack_digest.hpp"

#include <openssl/evp.h>

#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "shell/invocation.hpp"

namespace kesto::groups::packs {
namespace {

class Hasher {
 public:
  // Fails if OpenSSL cannot allocate the context or initialise SHA-256. The unique_ptr frees the
  // context in every case.
  Hasher() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
      throw shell::CommandError("Could not compute a SHA-256 digest");
  }
  void bytes(const void* data, std::size_t size) { EVP_DigestUpdate(context_.get(), data, size); }
  void tag(std::uint8_t value) { bytes(&value, 1); }
  // Writes exactly 8 bytes, most significant first. For example, 258 becomes 00 00 00 00 00 00 01
  // 02.
  void number(std::uint64_t value) {
    std::array<std::uint8_t, 8> big_endian{};
    for (int i = 7; i >= 0; --i, value >>= 8) big_endian[static_cast<std::size_t>(i)] = value & 0xff;
    bytes(big_endian.data(), big_endian.size());
  }
  // The length prefix keeps boundaries apart, so "ab" followed by "c" hashes differently from "a"
  // followed by "bc".
  void text(std::string_view value) {
    number(value.size());
    bytes(value.data(), value.size());
  }
  // Each storage class gets its own tag, so integer 1, real 1.0 and text "1" hash differently.
  void value(const Value& value) {
    if (std::holds_alternative<std::nullptr_t>(value)) tag(0);
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      tag(1);
      // The cast keeps the two's-complement bits, so -1 is hashed as eight 0xff bytes.
      number(static_cast<std::uint64_t>(*i));
    }
    if (const auto* d = std::get_if<double>(&value)) {
      tag(2);
      // A double is hashed by its exact bit pattern, so 0.0 and -0.0 differ.
      number(std::bit_cast<std::uint64_t>(*d));
    }
    if (const auto* t = std::get_if<std::string>(&value)) {
      tag(3);
      text(*t);
    }
    if (const auto* b = std::get_if<std::vector<std::uint8_t>>(&value)) {
      tag(4);
      number(b->size());
      bytes(b->data(), b->size());
    }
  }
  Bytes finish() {
    // 32 bytes is the SHA-256 digest length.
    Bytes digest(32);
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
    return digest;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

constexpr std::string_view kDigestLabel = "kesto-pack-content/v1";
constexpr std::string_view kSignatureLabel = "kesto-pack-signature/v1";

}  // namespace

std::vector<std::string> table_columns(Database& db, std::string_view schema, std::string_view table) {
  Statement statement = db.prepare("SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid");
  statement.bind(1, std::string(table)).bind(2, std::string(schema));
  std::vector<std::string> columns;
  while (statement.step()) columns.push_back(statement.text_at(0).value_or(""));
  return columns;
}

Bytes pack_digest(Database& db, std::string_view schema, PackKind kind) {
  Hasher hash;
  hash.text(kDigestLabel);
  // The schema name is joined into the text because it names the attached database. The hash and
  // signature entries are left out because they are written only after this digest is taken.
  Statement info = db.prepare("SELECT key, value FROM " + std::string(schema) +
                              ".pack_info WHERE key NOT IN ('content_sha256', 'signature') ORDER BY key");
  while (info.step()) {
    // Tag 1 opens each entry and tag 0 closes the list, so info entries cannot run into table
    // data.
    hash.tag(1);
    hash.value(info.value(0));
    hash.value(info.value(1));
  }
  hash.tag(0);
  for (const PackTable& table : pack_tables(kind)) {
    hash.text(table.name);
    const std::vector<std::string> columns = table_columns(db, schema, table.name);
    // The column count is hashed even when it is 0, so an absent table still adds its name and a
    // zero.
    hash.number(columns.size());
    if (columns.empty()) continue;
    std::string list;
    for (const std::string& column : columns) {
      hash.text(column);
      list += (list.empty() ? "" : ", ") + sql_name(column);
    }
    // Rows are read in global_id order, so the physical order in which SQLite stores them does not
    // change the digest.
    Statement rows = db.prepare("SELECT " + list + " FROM " + std::string(schema) + "." + std::string(table.name) +
                                " ORDER BY global_id");
    while (rows.step()) {
      hash.tag(1);
      for (int i = 0; i < static_cast<int>(columns.size()); ++i) hash.value(rows.value(i));
    }
    hash.tag(0);
  }
  return hash.finish();
}

Bytes signed_message(const Bytes& digest) {
  // The message is the label bytes, then one 0 byte, then the 32-byte digest.
  Bytes message(kSignatureLabel.begin(), kSignatureLabel.end());
  message.push_back(0);
  message.insert(message.end(), digest.begin(), digest.end());
  return message;
}

}  // namespace kesto::groups::packs
