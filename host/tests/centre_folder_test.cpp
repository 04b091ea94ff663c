// The open and folder dialogs, the paths they admit, and the centre folder group that keeps a chosen folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <mutex>

#include "groups/centre_folder_group.hpp"
#include "groups/dialog_group.hpp"
#include "groups/fs_group.hpp"
#include "test_support.hpp"

using namespace kesto;
using test_support::call;
using test_support::invocation;

namespace fs = std::filesystem;

// Admitting a folder admits only regular paths one level below it. The "." segment in one case is
// accepted, but any ".." segment is refused even when it leads back into the folder. Relative
// paths are refused, and so is the folder itself.
TEST(AdmittedPaths, AFolderAdmitsOnlyTheFilesDirectlyInsideIt) {
  groups::AdmittedPaths admitted;
  admitted.admit_folder("/share/centre/");
  admitted.admit("/tmp/one.kestopack");
  const std::pair<const char*, bool> cases[] = {
      {"/share/centre/results-a.kestopack", true},
      {"/share/./centre/b.kestomove", true},
      {"/tmp/one.kestopack", true},
      {"/share/centre", false},  // the folder itself is no file to write
      {"/share/centre/inner/x.kestopack", false},
      {"/share/centre/../centre/x.kestopack", false},
      {"/share/other/../centre/x.kestopack", false},
      {"/share/centre/..", false},
      {"share/centre/x.kestopack", false},
      {"/tmp/two.kestopack", false},
  };
  // Streaming `path` into the expectation names the failing case in the test output.
  for (const auto& [path, expected] : cases) EXPECT_EQ(admitted.contains(path), expected) << path;
  // The folder was admitted with a trailing slash, yet it is found without one. Its parent is not
  // admitted by it.
  EXPECT_TRUE(admitted.contains_folder("/share/centre"));
  EXPECT_FALSE(admitted.contains_folder("/share"));
}

namespace {

// An open dialog that answers what the test put in `answers`, one answer per dialog, and records its options.
struct ScriptedOpenDialog {
  // Guards `asked` and the read of `answers` inside the callback returned by `dialog()`.
  std::mutex mutex;
  // Scripted answers in call order: the nth dialog gets the nth entry. An empty entry stands for a
  // cancelled dialog.
  std::vector<std::vector<std::string>> answers;
  std::vector<shell::OpenDialogOptions> asked;

  // The callback captures `this`, so the script must outlive the router. The fixture declares
  // `dialog_` before `router_`, which makes `router_` the one destroyed first.
  shell::OpenDialog dialog() {
    return [this](const shell::OpenDialogOptions& options, const shell::OpenPathsAnswer& answer) {
      std::vector<std::string> paths;
      {
        std::lock_guard lock(mutex);
        asked.push_back(options);
        // After the push, `asked.size() - 1` is this dialog's index, so the third dialog reads
        // `answers[2]`. `at` throws if more dialogs run than were scripted.
        paths = answers.at(asked.size() - 1);
      }
      // The answer is delivered after the lock is released, so nothing the answer triggers runs
      // while the mutex is held.
      answer(std::move(paths));
    };
  }
};

// The dialog command takes its settings nested under an "options" key.
Json open_options(Json options) { return {{"options", std::move(options)}}; }

class CentreFolderTest : public ::testing::Test {
 protected:
  // Both folders must exist before `start()`: the share folder is what the scripted dialog will
  // return.
  void SetUp() override {
    fs::create_directories(data_);
    fs::create_directories(share_);
    start();
  }
  // A new run of the host: the same data folder, nothing admitted yet.
  void start() {
    // A fresh admitted set per run, so nothing admitted in one run survives into the next except
    // what the centre folder group restores itself.
    admitted_ = std::make_shared<groups::AdmittedPaths>();
    router_ = std::make_unique<shell::CommandRouter>(test_support::app_context().capability, nullptr);
    // Every save dialog here is cancelled at once; only the open dialog is scripted.
    router_->add_group(std::make_unique<groups::DialogGroup>(
        admitted_, [](const shell::SaveDialogOptions&, const shell::SavePathAnswer& answer) { answer(std::nullopt); },
        dialog_.dialog()));
    router_->add_group(std::make_unique<groups::FsGroup>(admitted_));
    // All three groups share one admitted set, so a folder admitted by the dialog group becomes
    // writable through the fs group and settable through the centre group.
    router_->add_group(std::make_unique<groups::CentreFolderGroup>(admitted_, [this] { return data_; }));
    router_->setup_groups(test_support::app_context());
  }
  // Scripts the next open dialog to return `folder`, then opens a directory dialog, which is the
  // only way in these tests a folder gets admitted.
  shell::Reply choose_folder(const fs::path& folder) {
    dialog_.answers.push_back({folder.string()});
    return call(*router_, invocation("plugin:dialog|open", open_options({{"directory", true}})));
  }
  shell::Reply centre(const char* command, Json args = Json::object()) {
    return call(*router_, invocation(std::string("plugin:centre|") + command, std::move(args)));
  }
  // The written content is the one byte 'x'; the target path travels in the "path" header, not the
  // body.
  shell::Reply write_file(const fs::path& path) {
    shell::Invocation request;
    request.command = "plugin:fs|write_file";
    request.body = {'x'};
    request.headers["path"] = path.string();
    return call(*router_, std::move(request));
  }

  // `dir_` is declared first so the initialisers of `data_` and `share_` can use its path.
  test_support::TempDir dir_;
  fs::path data_ = dir_.path() / "data";
  fs::path share_ = dir_.path() / "share";
  ScriptedOpenDialog dialog_;
  std::shared_ptr<groups::AdmittedPaths> admitted_;
  std::unique_ptr<shell::CommandRouter> router_;
};

}  // namespace

TEST_F(CentreFolderTest, OpenDialogAnswersOnePathSeveralOrNothingAndAdmitsThem) {
  // Three answers for three dialogs: two paths, one path, then a cancel.
  dialog_.answers = {{"/m/a.kestopack", "/m/b.kestopack"}, {"/m/c.kestopack"}, {}};
  const auto several =
      call(*router_, invocation("plugin:dialog|open",
                                open_options({{"multiple", true},
                                              {"title", "Import results packs"},
                                              {"filters", {{{"name", "Pack"}, {"extensions", {"kestopack"}}}}}})));
  // With "multiple" set the reply is an array of paths.
  EXPECT_EQ(several.value, Json({"/m/a.kestopack", "/m/b.kestopack"}));
  const auto one = call(*router_, invocation("plugin:dialog|open", open_options(Json::object())));
  // Without "multiple" a single path comes back as a plain string, not a one-element array.
  EXPECT_EQ(one.value, "/m/c.kestopack");
  const auto cancelled = call(*router_, invocation("plugin:dialog|open", open_options({{"multiple", true}})));
  EXPECT_TRUE(cancelled.ok);
  // A cancel is a successful reply with a null value, not an error.
  EXPECT_TRUE(cancelled.value.is_null());

  // The JSON options reach the dialog parsed: the filter's extension lists become the flat
  // `extensions` vector.
  EXPECT_TRUE(dialog_.asked[0].multiple);
  EXPECT_EQ(dialog_.asked[0].title, "Import results packs");
  EXPECT_EQ(dialog_.asked[0].extensions, std::vector<std::string>{"kestopack"});
  // Every path the dialog returned is admitted, and a path it never returned is not.
  for (const char* chosen : {"/m/a.kestopack", "/m/b.kestopack", "/m/c.kestopack"})
    EXPECT_TRUE(admitted_->contains(chosen)) << chosen;
  EXPECT_FALSE(admitted_->contains("/m/d.kestopack"));
}

TEST_F(CentreFolderTest, OnlyAFolderTheDialogReturnedBecomesTheCentreFolderAndItIsRememberedForLaterRuns) {
  // Before any dialog has returned it, setting the folder is refused with the "forbidden path"
  // text, and writing into it fails as well.
  EXPECT_EQ(centre("set_folder", {{"path", share_.string()}}).value, "forbidden path: " + share_.string());
  EXPECT_EQ(centre("list").value, "No centre folder is set.");
  EXPECT_FALSE(write_file(share_ / "x.kestopack").ok);

  // The directory dialog answers with the folder path itself and admits it as a folder.
  ASSERT_EQ(choose_folder(share_).value, share_.string());
  ASSERT_TRUE(centre("set_folder", {{"path", share_.string()}}).ok);
  EXPECT_EQ(centre("folder").value, Json({{"path", share_.string()}}));
  struct stat info {};
  // Setting the folder stores it in a file under the data folder. That file is readable and
  // writable by its owner only: mode bits 0600 once masked with 0777.
  ASSERT_EQ(::stat((data_ / groups::CentreFolderGroup::kRememberedName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A new run with an empty admitted set still knows the folder and may write directly inside it.
  // Setup therefore restores and admits the remembered folder, but not its subfolders.
  start();
  EXPECT_EQ(centre("folder").value, Json({{"path", share_.string()}}));
  EXPECT_TRUE(write_file(share_ / "results-seat.kestopack").ok) << "a file in the remembered folder may be written";
  EXPECT_FALSE(write_file(share_ / "inner" / "x.kestopack").ok);

  // A null path clears the folder, and the cleared state is what the next run reads back.
  ASSERT_TRUE(centre("set_folder", {{"path", nullptr}}).ok);
  EXPECT_TRUE(centre("folder").value["path"].is_null());
  start();
  EXPECT_TRUE(centre("folder").value["path"].is_null());
  EXPECT_FALSE(write_file(share_ / "results-seat.kestopack").ok);
}

TEST_F(CentreFolderTest, ListShowsOnlyTheFolderOwnPacksAndNoticesAndSaysWhenItCannotBeRead) {
  ASSERT_TRUE(choose_folder(share_).ok);
  ASSERT_TRUE(centre("set_folder", {{"path", share_.string()}}).ok);
  // Only regular files ending in ".kestopack" or ".kestomove" should be listed. This excludes a
  // ".tmp" suffix, other extensions, a directory named like a pack and a symbolic link to a file
  // outside.
  for (const char* name : {"centre.kestopack", "results-a.kestopack", "moved-s1-to-b.kestomove", "notes.txt",
                           "results-b.kestopack.tmp", "photo.jpg"})
    std::ofstream(share_ / name) << "1234";
  fs::create_directories(share_ / "inner.kestopack");
  fs::create_symlink("/etc/passwd", share_ / "link.kestopack");
  // Three hundred unrelated files sit around the three packs, and the listing must still return
  // exactly those three.
  for (int i = 0; i < 300; ++i) std::ofstream(share_ / ("unrelated-" + std::to_string(i) + ".dat")) << i;

  const auto listed = centre("list");
  ASSERT_TRUE(listed.ok) << listed.value;
  EXPECT_EQ(listed.value["reachable"], true);
  std::vector<std::string> names;
  for (const auto& file : listed.value["files"]) {
    names.push_back(file["name"]);
    // Each listed size is 4, the length of the "1234" written into every file.
    EXPECT_EQ(file["size"], 4);
    EXPECT_EQ(file["path"], (share_ / file["name"].get<std::string>()).string());
    // The modification time ends in "Z", a UTC timestamp.
    EXPECT_TRUE(file["modified_at"].get<std::string>().ends_with("Z"));
  }
  // Sorted first because the test does not fix the order in which the folder is listed.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"centre.kestopack", "moved-s1-to-b.kestomove", "results-a.kestopack"}));

  // A stick pulled out, a share gone: the folder is still the chosen one, but cannot be read now.
  fs::remove_all(share_);
  // A folder that cannot be read still gives a successful reply, with `reachable` false and a
  // non-empty error. The chosen folder stays set.
  const auto gone = centre("list");
  ASSERT_TRUE(gone.ok);
  EXPECT_EQ(gone.value["reachable"], false);
  EXPECT_FALSE(gone.value["error"].get<std::string>().empty());
  EXPECT_EQ(centre("folder").value, Json({{"path", share_.string()}}));
}

TEST_F(CentreFolderTest, NoticesAreEmptyFilesWithSafeNamesOnly) {
  ASSERT_TRUE(choose_folder(share_).ok);
  ASSERT_TRUE(centre("set_folder", {{"path", share_.string()}}).ok);
  // A notice with an allowed name is created as an empty file directly in the centre folder.
  ASSERT_TRUE(centre("write_notice", {{"name", "moved-abc_1-to-def.kestomove"}}).ok);
  EXPECT_EQ(fs::file_size(share_ / "moved-abc_1-to-def.kestomove"), 0u);
  // Refused names: a ".." step, a slash, a pack extension, an empty stem before ".kestomove" and a
  // space.
  for (const char* name : {"../x.kestomove", "a/b.kestomove", "x.kestopack", ".kestomove", "a b.kestomove"}) {
    const auto refused = centre("write_notice", {{"name", name}});
    EXPECT_FALSE(refused.ok) << name;
  }
  // None of the refused names left a file one level above the share folder.
  EXPECT_FALSE(fs::exists(dir_.path() / "x.kestomove"));
}
