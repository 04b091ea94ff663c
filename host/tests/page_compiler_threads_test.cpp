#include <gtest/gtest.h>

#include "shell/gtk/page_compiler_threads.hpp"

using kesto::shell::page_compiler_thread_variables;
using Variables = std::vector<std::pair<std::string, std::string>>;

TEST(PageCompilerThreads, OneThreadUnlessTheEnvironmentAlreadyChoseACount) {
  const Variables one{{"JSC_minNumberOfWorklistThreads", "1"}, {"JSC_maxNumberOfWorklistThreads", "1"}};
  struct Case {
    const char* fewest;  // JSC_minNumberOfWorklistThreads
    const char* most;    // JSC_maxNumberOfWorklistThreads
    Variables set;
  };
  for (const Case& c : {
           Case{nullptr, nullptr, one},                // as shipped
           Case{"2", nullptr, {}},                     // setting only the most could fall below the user's fewest
           Case{nullptr, "4", {}},                     // setting only the fewest could rise above the user's most
           Case{"3", "3", {}}, Case{"", nullptr, {}},  // set, even if empty: the engine reads it, not us
       }) {
    SCOPED_TRACE(std::string(c.fewest ? c.fewest : "unset") + " / " + (c.most ? c.most : "unset"));
    EXPECT_EQ(page_compiler_thread_variables(c.fewest, c.most), c.set);
  }
}
