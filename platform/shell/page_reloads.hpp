#pragma once
// When the window loads its page again: after the web process stopped, or after a call failed in
// the page (either leaves the page out of step with the program). Each load of the page has a
// number, so a failure that is reported late, for a page that was already replaced, changes
// nothing; and a page that keeps failing is loaded again at most `limit` times in the window's
// life, so a fault that comes back with every load cannot keep the window reloading.

#include <cstdint>

namespace platform::shell {

class PageReloads {
 public:
  explicit PageReloads(int limit = 3) : limit_(limit) {}

  // The number of the page now loading or shown.
  std::uint64_t current() const noexcept { return page_; }

  enum class Decision {
    LoadAgain,  // the caller loads the page again, which is then the current one
    Stale,      // an earlier page, already replaced: nothing to do
    GiveUp,     // the current page, but no reload is left (said once; later failures are Stale)
  };

  // Page `page` failed.
  Decision failed(std::uint64_t page) noexcept {
    if (page != page_ || given_up_) return Decision::Stale;
    if (reloads_ >= limit_) {
      given_up_ = true;
      return Decision::GiveUp;
    }
    ++reloads_;
    ++page_;
    return Decision::LoadAgain;
  }

 private:
  int limit_;
  int reloads_ = 0;
  bool given_up_ = false;
  std::uint64_t page_ = 1;
};

}  // namespace platform::shell
