#pragma once
// Test-only remote control of a window, linked into the test hosts and never into the product.
// Requests arrive as JSON lines on a socket inherited from the test (descriptor number in
// QUILORA_E2E_HOOK_FD); each gets one JSON line back: {"id", "ok", "value" | "error"}.
//
//   {"op": "eval", "body": JS}      runs JS as an async function body in the page; value = its result
//   {"op": "title"}                 the GTK window's title
//   {"op": "messages"}              every message the pages have posted so far, oldest first
//   {"op": "snapshot", "path": P}   writes a PNG of the whole window (menu bar included)
//   {"op": "menu", "path": [L...]}  activates the menu item reached by these labels ("Edit", "Copy")
//   {"op": "close"}                 closes the window as the user would
//   {"op": "chrome"}                {"dark": the GTK dark-variant preference, "changes": how often it
//                                   was set since the hook came up (each makes GTK reload its theme)}
//   {"op": "navigate", "path": P}   moves the window to the in-window path P, as a link to P
//                                   would (hosts that register a navigator; see below)
//   {"op": "link", "target": T}     applies the link rule to T as a click on such a link does
//                                   (hosts that give the hook their runtime)
//   {"op": "shown"}                 {"page": whether the webview is on screen, "texts": the texts
//                                   of the labels on screen outside the menu bar}
//   {"op": "button", "label": L}    presses the button labelled L, which must be on screen and
//                                   enabled
//   {"op": "spoil_loads", "script": JS}  runs JS at the start of every later page load, before
//                                   the page's own script (a fault that comes back with each load)
//   {"op": "spoil_loads", "style": CSS}  applies CSS to the page now and at every later load, as
//                                   a user style sheet (over the page's own rules)
//   {"op": "mend_loads"}            no longer runs those scripts nor applies those styles
//   {"op": "off_screen", "value": B}  takes the window off the screen (unmaps it, which gives the
//                                   page no frames, as minimising does) or puts it back
//   {"op": "heap"}                  bytes of the C heap in use (malloc's arenas and mapped blocks);
//                                   its free part is handed back to the system first
//
// Scripts wait until the page has finished loading. When the test's end of the socket closes, the
// window is closed, so a host never outlives its test. The host reads
// QUILORA_E2E_OFF_SCREEN_SETTLE_MS, when set, as the window's off_screen_page_settles (for tests
// that cannot wait 30 s each time).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glib.h>

namespace platform::shell {
class Window;
}
namespace platform::reactive {
class Runtime;
}

namespace e2e {

inline constexpr const char* kHookFdVariable = "QUILORA_E2E_HOOK_FD";
inline constexpr const char* kOffScreenSettleVariable = "QUILORA_E2E_OFF_SCREEN_SETTLE_MS";

std::optional<int> hook_fd_from_environment();

// What "navigate" calls, set by a host whose router hands out its navigator; called on the UI
// thread. Without one, "navigate" answers an error.
void set_navigate_handler(std::function<void(const std::string& path)> handler);

class TestHook {
 public:
  TestHook(platform::shell::Window& window, int fd, platform::reactive::Runtime* runtime = nullptr);
  ~TestHook();
  TestHook(const TestHook&) = delete;
  TestHook& operator=(const TestHook&) = delete;

 private:
  static gboolean on_readable(gint fd, GIOCondition condition, gpointer self);
  static void on_load_changed(void* view, int event, gpointer self);
  static void on_page_message(void* content, void* result, gpointer self);
  static void on_dark_preference_set(void* settings, void* spec, gpointer self);
  void handle_line(const std::string& line);
  void reply(long long id, bool ok, const std::string& value_json, const std::string& error);
  void run_eval(long long id, std::string body);

  platform::shell::Window& window_;
  int fd_;
  platform::reactive::Runtime* runtime_;
  guint source_ = 0;
  bool loaded_ = false;
  int dark_preference_sets_ = 0;
  std::string buffer_;
  std::vector<std::pair<long long, std::string>> pending_evals_;
  std::vector<std::string> messages_;
};

}  // namespace e2e
