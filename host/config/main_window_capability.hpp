#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::config {

enum class ContentKind { local, remote };

struct Grant {
  ContentKind content = ContentKind::local;
  std::vector<std::string> windows;  // label patterns; exact match
};

// The command grants of the one window, built once and read from any thread without locking.
class MainWindowCapability {
 public:
  static MainWindowCapability build();

  bool allows(std::string_view wire_name, std::string_view window_label, ContentKind content) const;
  // The opener may hand only these URLs to the system.
  bool opener_allows_url(std::string_view url) const;

  std::size_t command_count() const { return allowed_.size(); }
  std::size_t grant_count() const;
  const std::vector<std::string>& opener_url_patterns() const { return opener_urls_; }

 private:
  std::map<std::string, std::vector<Grant>, std::less<>> allowed_;  // wire name -> grants (local content)
  std::vector<std::string> opener_urls_;
};

}  // namespace kesto::config
