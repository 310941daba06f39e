#pragma once
// When the window loads its page again: after the web process stopped, or after a call failed in
// the page (either leaves the page out of step with the program). Each load of the page has a
// number, so a failure that is reported late, for a page that was already replaced, changes
// nothing. The budget is for failures in a row: a page that fails again before it has shown its
// content is loaded again at most `limit` times, so a fault that comes back with every load cannot
// keep the window reloading; once a page has shown its content, the next failure starts a new
// count, so faults hours apart are always recovered from. A page in a window off the screen gets
// no frames and cannot show anything, nor die laying out content that is not drawn: the window
// counts it as shown once it has stayed up 30 seconds without failing (off_screen_page_settles),
// so there too faults 30 seconds or more apart are recovered from, while one that comes back
// with every load, within seconds, still ends the reloads. The visible page is held to "shown".
//
// A stopped web process is one failure of the page it held, whichever word of it comes first: a
// page that failed a call and was asked for again may still be in the process that then stops,
// and that stop is the same fault. Until the page asked for has reached the process (`committed`),
// the process holds the page before it.

#include <cstdint>

namespace platform::shell {

class PageReloads {
 public:
  explicit PageReloads(int limit = 3) : limit_(limit) {}

  // The number of the page now loading or shown.
  std::uint64_t current() const noexcept { return page_; }
  bool given_up() const noexcept { return given_up_; }

  enum class Decision {
    LoadAgain,     // the caller loads the page again, which is then the current one
    Stale,         // an earlier page, already replaced, or given up already: nothing to do
    GiveUp,        // the current page, and it has failed `limit` times in a row: stop reloading
    RequestAgain,  // the stopped process took the current page's request with it: ask for it once
                   // more, uncounted (the failure was counted for the page before)
  };

  // Page `page` failed in a web process that lives on (a call did not apply).
  Decision failed(std::uint64_t page) noexcept {
    if (page != page_ || given_up_) return Decision::Stale;
    return count_failure();
  }

  // The web process stopped. What was asked of it since it last took a page goes with it, so the
  // page loaded next goes to a new process, which holds nothing else.
  Decision process_stopped() noexcept {
    if (given_up_) return Decision::Stale;
    if (held_ != page_) {
      held_ = page_;
      return Decision::RequestAgain;
    }
    const Decision decision = count_failure();
    held_ = page_;
    return decision;
  }

  // The current page's document has reached the web process: a stop from now on is its own.
  void committed() noexcept { held_ = page_; }

  // Page `page` has shown its content: the failures so far are behind it.
  void shown(std::uint64_t page) noexcept {
    if (page == page_ && !given_up_) in_a_row_ = 0;
  }

  // The user asks for the page after the window gave up: a new page with a fresh budget. The
  // failures before are behind it, so the next stop is its own, whether or not it reached the
  // process.
  void try_again() noexcept {
    given_up_ = false;
    in_a_row_ = 0;
    held_ = ++page_;
  }

 private:
  Decision count_failure() noexcept {
    if (in_a_row_ >= limit_) {
      given_up_ = true;
      return Decision::GiveUp;
    }
    ++in_a_row_;
    ++page_;
    return Decision::LoadAgain;
  }

  int limit_;
  int in_a_row_ = 0;
  bool given_up_ = false;
  std::uint64_t page_ = 1;
  std::uint64_t held_ = 1;  // the page the web process holds
};

}  // namespace platform::shell
