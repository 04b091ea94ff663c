#include <gtest/gtest.h>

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
    shell::Invocation call_;
    call_.command = "plugin:fs|write_file";
    call_.body = std::move(bytes);
    call_.headers["path"] = encode ? percent_encode(path) : path;
    return call(router_, std::move(call_));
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
  std::vector<std::uint8_t> bytes(50 * 1024 * 1024);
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
