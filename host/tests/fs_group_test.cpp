#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "groups/fs_group.hpp"
#include "test_support.hpp"

using namespace kesto;
using test_support::call;

namespace {

class FsGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { router_.add_group(std::make_unique<groups::FsGroup>(admitted_)); }
  shell::Reply write(const std::string& path, std::vector<std::uint8_t> bytes, bool encode = true) {
    shell::Invocation request;
    request.command = "plugin:fs|write_file";
    request.body = std::move(bytes);
    request.headers["path"] = encode ? percent_encode(path) : path;
    return call(router_, std::move(request));
  }
  static std::string percent_encode(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
        out += static_cast<char>(c);
      } else {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%%%02X", c);
        out += buffer;
      }
    }
    return out;
  }
  std::vector<std::string> files_in_dir() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  test_support::TempDir dir_;
  std::shared_ptr<groups::AdmittedPaths> admitted_ = std::make_shared<groups::AdmittedPaths>();
  shell::CommandRouter router_{test_support::app_context().capability, nullptr};
};

}  // namespace

TEST_F(FsGroupTest, RefusesPathsTheDialogDidNotReturn) {
  const auto target = (dir_.path() / "out.pdf").string();
  const auto reply = write(target, {1, 2, 3});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.value, "forbidden path: " + target);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FsGroupTest, WritesAdmittedPathsAndReplacesLongerFilesWhole) {
  const auto target = (dir_.path() / "रिपोर्ट final.xlsx").string();
  std::ofstream(target) << std::string(1000, 'x');
  admitted_->admit(target);
  ASSERT_TRUE(write(target, {'a', 'b', 'c'}).ok);
  EXPECT_EQ(read(target), "abc");
}

TEST_F(FsGroupTest, LargeBodiesPassIntact) {
  const auto target = (dir_.path() / "big.bin").string();
  admitted_->admit(target);
  std::vector<std::uint8_t> bytes(std::size_t{50} * 1024 * 1024);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
  ASSERT_TRUE(write(target, bytes).ok);
  EXPECT_EQ(std::filesystem::file_size(target), bytes.size());
  const std::string back = read(target);
  EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
}

TEST_F(FsGroupTest, MalformedOrMissingPathHeaderIsRefused) {
  EXPECT_FALSE(write("%zz", {1}, false).ok);
  shell::Invocation no_header;
  no_header.command = "plugin:fs|write_file";
  EXPECT_FALSE(call(router_, no_header).ok);
}

TEST_F(FsGroupTest, AFailedWriteLeavesTheOldFileWhole) {
  const auto target = dir_.path() / "report.pdf";
  std::ofstream(target) << "the old report";
  admitted_->admit(target.string());
  // A child whose files may not grow beyond 4 KiB: the write fails part-way, as on a full disk.
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    groups::FsGroup group(admitted_);
    shell::Invocation request;
    request.command = "plugin:fs|write_file";
    request.headers["path"] = target.string();
    request.body.assign(std::size_t{64} * 1024, 'n');
    try {
      group.find("write_file")->run(request);
    } catch (const shell::CommandError& error) {
      const std::string expected = "failed to write file at path: " + target.string() + " with error: File too large";
      _exit(error.what() == expected ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(read(target), "the old report");
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"report.pdf"});
}

TEST_F(FsGroupTest, ALinkPutAtThePathAfterTheDialogIsReplacedNotFollowed) {
  const auto target = dir_.path() / "answer-sheet.pdf";
  const auto victim = dir_.path() / "victim.txt";
  std::ofstream(victim) << "not yours";
  admitted_->admit(target.string());
  std::filesystem::create_symlink(victim, target);
  ASSERT_TRUE(write(target.string(), {'p', 'd', 'f'}).ok);
  EXPECT_EQ(read(victim), "not yours");
  EXPECT_FALSE(std::filesystem::is_symlink(target));
  EXPECT_EQ(read(target), "pdf");
}

TEST_F(FsGroupTest, KeepsPermissionsAndRefusesWhatCouldNotBeWritten) {
  const auto kept = dir_.path() / "kept.xlsx";
  std::ofstream(kept) << "old";
  std::filesystem::permissions(kept, std::filesystem::perms(0640));
  admitted_->admit(kept.string());
  ASSERT_TRUE(write(kept.string(), {'n', 'e', 'w'}).ok);
  EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0640));

  const auto fresh = dir_.path() / "fresh.xlsx";
  admitted_->admit(fresh.string());
  const mode_t mask = umask(022);
  umask(mask);
  ASSERT_TRUE(write(fresh.string(), {'x'}).ok);
  EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms(0666 & ~mask));

  const auto folder = dir_.path() / "folder.pdf";
  std::filesystem::create_directory(folder);
  admitted_->admit(folder.string());
  EXPECT_EQ(write(folder.string(), {'x'}).value,
            "failed to open file at path: " + folder.string() + " with error: Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}
