#include "platform/reactive/detail/observer.hpp"

#include <algorithm>
#include <utility>

namespace platform::reactive::detail {
namespace {
thread_local Observer* t_current = nullptr;
}

Observer* current_observer() noexcept { return t_current; }

ObserverGuard::ObserverGuard(Observer* observer) noexcept : previous_(t_current) {
  t_current = observer;
}
ObserverGuard::~ObserverGuard() { t_current = previous_; }

void Source::track() {
  Observer* obs = t_current;
  if (obs == nullptr) return;
  const auto gen = obs->generation();
  // Repeated reads in one run are common (a list reading one signal per row).
  if (!subs_.empty() && subs_.back().raw == obs && subs_.back().generation == gen) return;
  if (subs_.size() >= compact_at_) compact();
  subs_.push_back({obs->weak_from_this(), obs, gen});
}

void Source::compact() {
  std::erase_if(subs_, [](const Subscription& s) {
    auto live = s.observer.lock();
    return !live || live->generation() != s.generation;
  });
  compact_at_ = std::max<std::size_t>(16, subs_.size() * 2);
}

void Source::notify() {
  std::vector<Subscription> subs = std::exchange(subs_, {});
  compact_at_ = 16;
  for (auto& s : subs) {
    auto live = s.observer.lock();
    if (!live || live->generation() != s.generation) continue;
    // A second subscription of the same run must not notify twice.
    live->begin_run();
    live->notify();
  }
}

}  // namespace platform::reactive::detail
