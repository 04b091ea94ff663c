#include "shell/bridge_timing.hpp"

#include <atomic>

namespace kesto::shell {
namespace {

std::unique_ptr<BridgeTimingObserver>& owner() {
  static std::unique_ptr<BridgeTimingObserver> observer;
  return observer;
}

std::atomic<BridgeTimingObserver*> current{nullptr};

}  // namespace

void install_bridge_timing(std::unique_ptr<BridgeTimingObserver> observer) {
  // One per process: replacing it would pull it from under calls in flight.
  if (current.load() != nullptr || !observer) return;
  owner() = std::move(observer);
  current.store(owner().get(), std::memory_order_release);
}

BridgeTimingObserver* bridge_timing() { return current.load(std::memory_order_acquire); }

}  // namespace kesto::shell
