#pragma once
// One GTK window holding the webview that shows the page. Everything here runs on the UI thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::shell {

// The scheme and address the page is served from.
inline constexpr std::string_view kPageScheme = "quilora";
inline constexpr std::string_view kPageUri = "quilora://app/";

struct WindowConfig {
  std::string title = "Quilora";
  int width = 1280;
  int height = 800;
  // Empty: the folder rule applied to the running executable's folder.
  std::filesystem::path asset_folder;
  // A page in a window off the screen (minimised, hidden, on another workspace) gets no frames, so
  // it cannot say "shown"; nor can it die laying out content that is not drawn. Once it has stayed
  // up this long since it said "ready", without failing, it counts as shown.
  std::chrono::milliseconds off_screen_page_settles = std::chrono::seconds(30);
};

// A script's value as JSON text ("null" for undefined), or the error the page reported.
using ScriptResult = platform::Expected<std::string, std::string>;

struct WindowState;

// A copyable reference to a window that may have closed: its calls then do nothing.
class WindowHandle {
 public:
  WindowHandle() = default;

  // Runs a script in the page; its result and any failure are dropped.
  void run_script(std::string script) const;
  // Hands one call (page_call_text() as text) to the page's interpreter; see Window::send_to_page.
  void send_to_page(std::string call) const;
  // Asks GTK for the dark variant of the window's own chrome (title bar, menu bar) or the light one.
  void set_dark_chrome(bool dark) const;
  bool is_open() const;

  friend bool operator==(const WindowHandle& a, const WindowHandle& b) {
    return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
  }

 private:
  friend class Window;
  explicit WindowHandle(std::weak_ptr<WindowState> state) : state_(std::move(state)) {}
  std::weak_ptr<WindowState> state_;
};

class Window {
 public:
  // GTK must be initialised. The window is created hidden; show() maps it and loads the page.
  explicit Window(WindowConfig config = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Each message the page posts, as the JSON text it sent.
  void on_message(std::function<void(std::string_view)> handler);
  // What the page carries inline when it is requested (inline_page_content() text; empty: none).
  void on_page_request(std::function<std::string()> content);
  // The web process stopped, a call failed in the page, or "Try again" was pressed; the page is
  // requested again right after this returns.
  void on_page_lost(std::function<void()> handler);
  // Called once when the window has been closed (by the user or by close()).
  void on_closed(std::function<void()> handler);

  void show();
  void close();
  bool is_open() const;

  void run_script(std::string script);
  // Hands one call (page_call_text() as text) to the page's interpreter, as a string argument
  // rather than script source: no size of call can make the script too big to run. A call that
  // fails in the page (reported by the page, see page_failed) or that cannot run there loads the
  // page again, as after a crash.
  void send_to_page(std::string call);
  // The page said "ready" and has been sent the calls it lacked: it is asked to say "shown", with
  // the number of this load, once all of them applied and its content is on the screen. While
  // the window is off the screen the page cannot; it counts as shown once it has stayed up
  // off_screen_page_settles.
  void page_ready();
  // Load `page` shows its content: a failure from now on starts a new count of reloads. A word
  // from a load already replaced changes nothing.
  void page_shown(std::uint64_t page);
  // The page reported that a call did not apply: it is loaded again with the whole content. After
  // three reloads in a row that each failed before showing their content (crashes included, each
  // stopped web process counted once), the window gives up and shows a word and "Try again" in
  // the webview's place.
  void page_failed(std::string_view why);
  // Runs `body` as the body of an async function (it may await and return a value).
  void call_function(std::string body, std::function<void(ScriptResult)> done);

  std::string title() const;
  const std::filesystem::path& asset_folder() const;
  WindowHandle handle() const { return WindowHandle(state_); }

  GtkWindow* gtk_window() const;
  WebKitWebView* web_view() const;

 private:
  std::shared_ptr<WindowState> state_;
};

// Hands an http, https or mailto address to the desktop's default handler (the browser, the mail
// program); any other scheme is refused without launching anything.
platform::Expected<void, std::string> open_in_browser(std::string_view uri);

}  // namespace platform::shell
