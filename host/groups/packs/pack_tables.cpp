/*
 * Holds the fixed table lists for the two pack kinds, each table paired with the columns that
 * point at rows of other carried tables. Callers get a kind's list from pack_tables and ask
 * is_reference_table which results-pack tables are set-up carried only so results can be placed.
 */
#include "groups/packs/pack_tables.hpp"

#include <algorithm>
#include <array>

namespace kesto::groups::packs {
namespace {

constexpr std::array<Reference, 1> kTestRef{{{"test_id", "test_master"}}};
constexpr std::array<Reference, 1> kPaperRef{{{"question_paper_id", "question_paper"}}};
constexpr std::array<Reference, 1> kBatchRef{{{"batch_id", "test_batch"}}};
constexpr std::array<Reference, 3> kAttemptRefs{
    {{"candidate_id", "candidate"}, {"test_id", "test_master"}, {"batch_id", "test_batch"}}};
constexpr std::array<Reference, 1> kSessionRef{{{"session_id", "exam_session"}}};
constexpr std::array<Reference, 1> kResultRef{{{"result_id", "result"}}};
constexpr std::array<Reference, 1> kCandidateRef{{{"candidate_id", "candidate"}}};

// Parents before children: question_paper precedes test_master, which points at it, and
// candidate_exam comes last because it points at candidate, test_master and test_batch.
constexpr std::array<PackTable, 6> kCentreTables{{
    {"question_paper", {}},
    {"test_master", kPaperRef},
    {"test_batch", kTestRef},
    {"test_invigilator", kTestRef},
    {"candidate", kBatchRef},
    {"candidate_exam", kAttemptRefs},
}};

// question_paper is not among these tables, so test_master lists no reference here. exam_session
// and result follow the set-up rows they point at.
constexpr std::array<PackTable, 10> kResultsTables{{
    {"test_master", {}},
    {"test_batch", kTestRef},
    {"candidate", kBatchRef},
    {"candidate_exam", kAttemptRefs},
    {"exam_session", kAttemptRefs},
    {"exam_autosave", kSessionRef},
    {"result", kSessionRef},
    {"result_evaluation", kResultRef},
    {"exam_pause", kSessionRef},
    {"practice_result", kCandidateRef},
}};

}  // namespace

std::string_view kind_name(PackKind kind) { return kind == PackKind::centre ? "centre" : "results"; }

std::span<const PackTable> pack_tables(PackKind kind) {
  if (kind == PackKind::centre) return kCentreTables;
  return kResultsTables;
}

// Centre packs have none, as each table they carry is set-up merged in full. For results packs the
// four listed are exactly those before exam_session in kResultsTables.
bool is_reference_table(PackKind kind, std::string_view table) {
  if (kind == PackKind::centre) return false;
  constexpr std::array<std::string_view, 4> kReferenceTables{"test_master", "test_batch", "candidate",
                                                             "candidate_exam"};
  return std::ranges::find(kReferenceTables, table) != kReferenceTables.end();
}

}  // namespace kesto::groups::packs
