// The updater's transfers through the fetch helper: its line format, how the program reads a helper that
// misbehaves or dies (helpers played by small scripts: real processes), and the copy the program carries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "groups/updater/fetch_helper_file.hpp"
#include "groups/updater/fetch_lines.hpp"
#include "groups/updater/https_get.hpp"
#include "shell/line_process.hpp"
#include "test_support.hpp"

using namespace kesto;
using groups::updater::HttpsFailure;
using Kind = HttpsFailure::Kind;
namespace fetch_lines = groups::updater::fetch_lines;

namespace {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// A stand-in helper: a shell script that prints `lines` and then runs `then`.
std::filesystem::path script_helper(const std::filesystem::path& folder, const std::vector<std::string>& lines,
                                    const std::string& then = "exit 0") {
  auto path = folder / "helper.sh";
  std::ofstream out(path);
  out << "#!/bin/sh\n";
  for (const auto& line : lines) out << "printf '%s\\n' '" << line << "'\n";
  out << then << "\n";
  out.close();
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

}  // namespace

TEST(FetchLines, EveryLineReadsBackAsWritten) {
  std::string all_bytes;
  for (int i = 0; i < 256; ++i) all_bytes += static_cast<char>(i);
  for (const std::string& piece : {std::string("a"), std::string("ab"), std::string("abc"), all_bytes}) {
    const auto parsed = fetch_lines::parse(fetch_lines::data(bytes_of(piece)));
    EXPECT_EQ(std::get<fetch_lines::Data>(parsed).bytes, bytes_of(piece)) << piece.size();
  }
  EXPECT_EQ(std::get<fetch_lines::Started>(fetch_lines::parse(fetch_lines::started(123))).content_length, 123u);
  EXPECT_FALSE(std::get<fetch_lines::Started>(fetch_lines::parse(fetch_lines::started(std::nullopt))).content_length);
  EXPECT_EQ(std::get<fetch_lines::Done>(fetch_lines::parse(fetch_lines::done(204))).status, 204);
  for (const auto kind : {Kind::timed_out, Kind::unreachable, Kind::http_status, Kind::too_large,
                          Kind::larger_than_announced, Kind::cut_short, Kind::failed}) {
    const auto parsed = fetch_lines::parse(fetch_lines::failed(HttpsFailure(kind, "two\nlines here", 503)));
    const auto& failure = std::get<HttpsFailure>(parsed);
    EXPECT_EQ(failure.kind, kind);
    EXPECT_EQ(failure.status, 503);
    EXPECT_STREQ(failure.what(), "two lines here");
  }
}

TEST(FetchLines, RefusesWhatTheHelperNeverWrites) {
  for (const char* line : {"", "started", "started 12x", "started -1", "data abc", "data ab!=", "done", "done two",
                           "failed", "failed nonsense 0 x", "failed cut_short x detail", "progress 5", "DONE 200"})
    EXPECT_THROW(fetch_lines::parse(line), std::invalid_argument) << '"' << line << '"';
}

TEST(FetchThroughHelper, ChecksWhatTheHelperSendsAndHowItEnds) {
  const std::string abcd = fetch_lines::data(bytes_of("abcd"));
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string then;
    std::uint64_t max_bytes;
    std::optional<Kind> fails;  // unset: the body "abcdabcd" arrives
    std::string reason;         // the failure's text, or the start of it
  };
  const Case cases[] = {
      {"a whole transfer", {"started 8", abcd, abcd, "done 200"}, "exit 0", 100, std::nullopt, ""},
      {"a transfer of unknown size", {"started -", abcd, abcd, "done 200"}, "exit 0", 100, std::nullopt, ""},
      {"dies mid-transfer",
       {"started 8", abcd},
       "kill -9 $$",
       100,
       Kind::failed,
       "the update helper stopped before the transfer finished (killed by signal 9)"},
      {"ends without its last line",
       {"started 8", abcd, abcd},
       "exit 0",
       100,
       Kind::failed,
       "the update helper stopped before the transfer finished (without its last line)"},
      {"exits with an error",
       {},
       "exit 3",
       100,
       Kind::failed,
       "the update helper stopped before the transfer finished (exit status 3)"},
      {"more than announced",
       {"started 6", abcd, abcd, "done 200"},
       "exit 0",
       100,
       Kind::larger_than_announced,
       "more than the announced 6 bytes"},
      {"less than announced",
       {"started 12", abcd, abcd, "done 200"},
       "exit 0",
       100,
       Kind::cut_short,
       "8 of 12 bytes received"},
      {"more than the limit", {"started -", abcd, abcd, "done 200"}, "exit 0", 6, Kind::too_large, "more than 6"},
      {"announces more than the limit", {"started 8"}, "sleep 30", 6, Kind::too_large, "announced 8"},
      {"data before the start",
       {abcd, "done 200"},
       "exit 0",
       100,
       Kind::failed,
       "the update helper sent data before the transfer started"},
      {"an unknown line",
       {"started 8", "hello"},
       "sleep 30",
       100,
       Kind::failed,
       "the update helper answered wrongly: "},
      {"a failure it reports", {"failed http_status 503 status 503"}, "exit 1", 100, Kind::http_status, "status 503"},
      {"a refused status in its last line", {"started -", "done 404"}, "exit 0", 100, Kind::http_status, "status 404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir;
    groups::updater::HttpsRequest request;
    request.url = "https://localhost/unused";
    request.max_bytes = c.max_bytes;
    std::vector<std::optional<std::uint64_t>> starts;
    std::vector<std::size_t> chunks;
    request.on_started = [&](std::optional<std::uint64_t> length) { starts.push_back(length); };
    request.on_chunk = [&](std::size_t length) { chunks.push_back(length); };
    const groups::updater::FetchHelper helper{script_helper(dir.path(), c.lines, c.then), &shell::start_line_process};
    const auto started_at = std::chrono::steady_clock::now();
    try {
      const auto response = groups::updater::https_get(request, helper);
      ASSERT_FALSE(c.fails) << "no failure";
      EXPECT_EQ(response.status, 200);
      EXPECT_EQ(std::string(response.body.begin(), response.body.end()), "abcdabcd");
      EXPECT_EQ(starts.size(), 1u);
      EXPECT_EQ(chunks, (std::vector<std::size_t>{4, 4}));
    } catch (const HttpsFailure& failure) {
      ASSERT_TRUE(c.fails) << failure.what();
      EXPECT_EQ(failure.kind, *c.fails);
      EXPECT_TRUE(std::string(failure.what()).starts_with(c.reason)) << failure.what();
    }
    // A helper that is given up on is ended, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started_at, std::chrono::seconds(20));
  }
}

TEST(FetchThroughHelper, RefusesAHelperItCannotStartOrThatIsNotNamedByAFullPath) {
  groups::updater::HttpsRequest request;
  request.url = "https://localhost/unused";
  request.max_bytes = 10;
  const struct {
    std::filesystem::path program;
    std::string reason;
  } cases[] = {
      {"/nonexistent/kesto-fetch-update", "could not start the update helper /nonexistent/kesto-fetch-update: "},
      {"kesto-fetch-update", "the update helper's path is not absolute: kesto-fetch-update"},
  };
  for (const auto& c : cases) {
    try {
      groups::updater::https_get(request, {c.program, &shell::start_line_process});
      ADD_FAILURE() << c.program << " was started";
    } catch (const HttpsFailure& failure) {
      EXPECT_TRUE(std::string(failure.what()).starts_with(c.reason)) << failure.what();
    }
  }
}

TEST(FetchHelperProgram, RefusesBadArgumentsWithoutATransfer) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{},
        {"--url", "https://localhost/x"},
        {"--url", "https://localhost/x", "--max-bytes", "ten"},
        {"--url", "https://localhost/x", "--max-bytes", "10", "--unknown", "1"}}) {
    std::vector<std::string> argv{KESTO_FETCH_HELPER};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto process = shell::start_line_process(argv);
    EXPECT_FALSE(process->next_line());
    EXPECT_EQ(process->wait(), "exit status 2");
  }
}

TEST(FetchHelperFile, PlacesTheCarriedHelperWhenMissingOrDifferent) {
  const std::string built = read_file(KESTO_FETCH_HELPER);
  ASSERT_GT(built.size(), 1000u);
  test_support::TempDir dir;
  const auto path = dir.path() / "kesto-fetch-update";
  const auto inode = [&] {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
  };
  struct Case {
    const char* name;
    std::optional<std::string> before;  // unset: no file there
    bool executable;
    bool replaced;
  };
  const Case cases[] = {
      {"missing", std::nullopt, false, true},
      {"another program", std::string("#!/bin/sh\necho pretending\n"), true, true},
      {"the carried helper cut short", built.substr(0, built.size() / 2), true, true},
      {"the carried helper, not executable", built, false, true},
      {"the carried helper", built, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    if (c.before) std::ofstream(path, std::ios::binary) << *c.before;
    if (c.executable) std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    const auto before = c.before ? inode() : 0;
    EXPECT_EQ(groups::updater::ready_fetch_helper(dir.path()), path);
    EXPECT_EQ(read_file(path), built);
    EXPECT_EQ(c.replaced, inode() != before);
    struct stat info {};
    ::stat(path.c_str(), &info);
    if (c.replaced) EXPECT_EQ(info.st_mode & 0777, 0755u);
  }
  // Nothing beside it is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(FetchHelperFile, SaysWhyWhenTheHelperCannotBePlaced) {
  test_support::TempDir dir;
  const auto not_a_folder = dir.path() / "a-file";
  std::ofstream(not_a_folder) << "x";
  try {
    groups::updater::ready_fetch_helper(not_a_folder);
    ADD_FAILURE() << "placed";
  } catch (const std::runtime_error& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("the update helper could not be placed beside the program: "))
        << error.what();
  }
}
