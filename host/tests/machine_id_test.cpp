#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>

#include "identity/base32.hpp"
#include "identity/machine_id.hpp"
#include "shell/invocation.hpp"
#include "test_support.hpp"

using namespace kesto;
using identity::hash_machine_id;
using identity::MachineIdSources;
using identity::read_machine_id;

namespace {

constexpr const char* kGuid = "3d1219c7c4c5404aaa1f6d2a48adfda4";

// Source files in a temporary folder; a value of nothing leaves its file out.
class SourceFiles {
 public:
  MachineIdSources sources(const std::optional<std::string>& guid,
                           const std::optional<std::string>& last_config = std::nullopt,
                           const std::optional<std::string>& fallback_guid = std::nullopt) const {
    write("machine-id", guid);
    write("dbus-machine-id", fallback_guid);
    write("product_uuid", last_config);
    return {{dir_.path() / "machine-id", dir_.path() / "dbus-machine-id"}, dir_.path() / "product_uuid"};
  }

 private:
  void write(const char* name, const std::optional<std::string>& content) const {
    std::filesystem::remove(dir_.path() / name);
    if (content) std::ofstream(dir_.path() / name, std::ios::binary) << *content;
  }
  test_support::TempDir dir_;
};

struct NormalisationCase {
  const char* name;
  std::string guid;
  std::optional<std::string> last_config;
  std::string joined;  // the text the identity must be hashed from
};

void PrintTo(const NormalisationCase& c, std::ostream* out) { *out << c.name; }

class MachineIdNormalisation : public ::testing::TestWithParam<NormalisationCase> {};

TEST_P(MachineIdNormalisation, HashesTheNormalisedValues) {
  const auto& c = GetParam();
  SourceFiles files;
  EXPECT_EQ(read_machine_id(files.sources(c.guid, c.last_config)), hash_machine_id(c.joined));
}

const std::string kGuidText = kGuid;
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineIdNormalisation,
    ::testing::Values(
        NormalisationCase{"Bare", kGuidText, std::nullopt, kGuidText},
        NormalisationCase{"LineBreakAndUpperCase", "  3D1219C7C4C5404AAA1F6D2A48ADFDA4\n", std::nullopt, kGuidText},
        NormalisationCase{"UnicodeWhiteSpace", "\u00a0\u3000" + kGuidText + "\u2028\t", std::nullopt, kGuidText},
        NormalisationCase{"TrailingNuls", kGuidText + std::string("\0\0", 2), std::nullopt, kGuidText},
        NormalisationCase{"ZerosOnly", kGuidText, "00000000-0000-0000-0000-000000000000\n", kGuidText},
        NormalisationCase{"ZerosInBraces", kGuidText, " {{00000000-0000}}} ", kGuidText},
        NormalisationCase{"FsAndZeros", kGuidText, "FFFFFFFF-0000-ffff", kGuidText},
        NormalisationCase{"OnlyHyphens", kGuidText, "----", kGuidText},
        NormalisationCase{"EmptySecondValue", kGuidText, "", kGuidText},
        NormalisationCase{"NotUtf8SecondValue", kGuidText, "4c4c\xff", kGuidText},
        NormalisationCase{"SecondValueKept", kGuidText, "4C4C4544-0042-3510-8052-B4C04F4E4D32\n",
                          kGuidText + "|4c4c4544-0042-3510-8052-b4c04f4e4d32"},
        NormalisationCase{"BracesAtEitherEnd", kGuidText, "{{{4C4C4544-0042}}", kGuidText + "|4c4c4544-0042"},
        NormalisationCase{"InnerBracesStay", kGuidText, " }{AB{1}C} ", kGuidText + "|ab{1}c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MachineId, HashBindsTheDomainTextAndTheSeparatorByte) {
  // Fixed values: a change to the domain text, the 0x00 byte or the digest cut changes every identity.
  EXPECT_EQ(identity::format_machine_id(hash_machine_id(kGuid)), "4O7L-D4XM-SKNJ-CI5A");
  EXPECT_EQ(identity::format_machine_id(
                hash_machine_id(identity::join_id_parts({kGuid, "4c4c4544-0042-3510-8052-b4c04f4e4d32"}))),
            "A6GS-F42H-MZZC-6ON5");
}

TEST(MachineId, DisplayFormIsFourGroupsOfFourBase32Characters) {
  const std::regex display("[A-Z2-7]{4}-[A-Z2-7]{4}-[A-Z2-7]{4}-[A-Z2-7]{4}");
  EXPECT_EQ(identity::format_machine_id({}), "AAAA-AAAA-AAAA-AAAA");
  identity::MachineId all_ones;
  all_ones.fill(0xFF);
  EXPECT_EQ(identity::format_machine_id(all_ones), "7777-7777-7777-7777");
  for (const char* joined : {"", "a", kGuid, "x|y"}) {
    const std::string text = identity::format_machine_id(hash_machine_id(joined));
    EXPECT_EQ(text.size(), 19u);
    EXPECT_TRUE(std::regex_match(text, display)) << text;
  }
}

TEST(MachineId, FallsBackToTheSecondSourceOnlyWhenTheFirstCannotBeRead) {
  SourceFiles files;
  EXPECT_EQ(read_machine_id(files.sources(std::nullopt, std::nullopt, kGuidText + "\n")), hash_machine_id(kGuid));
  EXPECT_EQ(read_machine_id(files.sources(kGuidText, std::nullopt, "0123")), hash_machine_id(kGuid));
}

struct FailureCase {
  const char* name;
  std::optional<std::string> guid;
  std::string text;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class MachineIdFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MachineIdFailure, GivesThePageItsText) {
  SourceFiles files;
  try {
    read_machine_id(files.sources(GetParam().guid, "4c4c4544"));
    FAIL() << "no error";
  } catch (const shell::CommandError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MachineIdFailure,
    ::testing::Values(
        FailureCase{"Missing", std::nullopt, "Could not read this computer's ID: No such file or directory"},
        FailureCase{"NotUtf8", std::string("3d12\xc3\x28"),
                    "Could not read this computer's ID: Invalid or incomplete multibyte or wide character"},
        FailureCase{"Empty", "", "This computer has no machine ID"},
        FailureCase{"WhiteSpaceOnly", " \r\n\u00a0", "This computer has no machine ID"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MachineId, TwoReadsOfThisComputerAgree) {
  const auto& system = identity::system_machine_id_sources();
  if (!std::filesystem::exists(system.machine_guid_files.front()) &&
      !std::filesystem::exists(system.machine_guid_files.back()))
    GTEST_SKIP() << "this machine has no machine-id";
  EXPECT_EQ(read_machine_id(), read_machine_id());
}

TEST(CodeGroups, ChunksOfFourJoinedByHyphens) {
  using identity::chunk_code;
  EXPECT_EQ(chunk_code("ABCDEFGHIJ", 4), (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
  EXPECT_TRUE(chunk_code("", 4).empty());
  EXPECT_EQ(identity::join_code_groups(chunk_code("ABCDEFGH", 4)), "ABCD-EFGH");
  EXPECT_EQ(identity::join_code_groups({"A"}), "A");
  EXPECT_EQ(identity::join_code_groups({}), "");
}

}  // namespace
