/*
 * Serves the test's JSON-line requests against a live window. on_readable gathers bytes from the
 * inherited descriptor, splits them at newlines and passes each complete line to handle_line.
 * handle_line dispatches on "op" and answers through reply with one JSON line carrying the
 * request's id. Evals that arrive before the first finished page load are queued and run by
 * on_load_changed. Signal handlers record page messages and dark-preference notifications for
 * later requests. The constructor connects every source to this object, and the destructor
 * disconnects them and closes the descriptor.
 */
#include "tests/e2e/hook/test_hook.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <malloc.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/reactive/runtime.hpp"
#include "platform/shell/window.hpp"

namespace e2e {

using nlohmann::json;

namespace {
// A function-local static, shared by every TestHook in the process and empty until
// set_navigate_handler runs.
std::function<void(const std::string&)>& navigate_handler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}
}  // namespace

void set_navigate_handler(std::function<void(const std::string& path)> handler) {
  navigate_handler() = std::move(handler);
}

std::optional<int> hook_fd_from_environment() {
  const char* text = std::getenv(kHookFdVariable);
  // An unset or empty variable means no hook.
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  // Text after the digits rejects the value, e.g. "5x", as do negatives and values above 1024; "5"
  // gives 5.
  if (*end != '\0' || fd < 0 || fd > 1024) return std::nullopt;
  return static_cast<int>(fd);
}

namespace {

// GTK marks the mnemonic key with an underscore, so "_Edit" compares as "Edit"; every underscore
// is dropped, and a null label gives "".
std::string without_mnemonic(const char* label) {
  std::string text;
  for (const char* c = label; c != nullptr && *c != '\0'; ++c) {
    if (*c != '_') text.push_back(*c);
  }
  return text;
}

// The menu item reached by following `labels` from the menu bar inside `widget`.
GtkWidget* find_menu_item(GtkWidget* widget, const std::vector<std::string>& labels, std::size_t depth = 0) {
  // Running out of labels or reaching a null widget ends this branch without a match.
  if (depth == labels.size() || widget == nullptr) return nullptr;
  if (GTK_IS_MENU_ITEM(widget)) {
    // A menu item with a different label cuts off its whole subtree; a match descends into its
    // submenu with the next label, e.g. ["Edit", "Copy"] finds Edit in the bar, then Copy in
    // Edit's menu.
    if (without_mnemonic(gtk_menu_item_get_label(GTK_MENU_ITEM(widget))) != labels[depth]) return nullptr;
    if (depth + 1 == labels.size()) return widget;
    return find_menu_item(gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget)), labels, depth + 1);
  }
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  // Other containers are searched at the same depth; the first match in child order stops the
  // loop. Only the list is freed, not the widgets in it.
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* it = children; it != nullptr && found == nullptr; it = it->next) {
    found = find_menu_item(static_cast<GtkWidget*>(it->data), labels, depth);
  }
  g_list_free(children);
  return found;
}

// Every widget below `widget`, outside the menu bar, depth first.
void each_widget(GtkWidget* widget, const std::function<void(GtkWidget*)>& visit) {
  // Menu shells are skipped together with everything inside them, so widgets in menus are not
  // visited.
  if (widget == nullptr || GTK_IS_MENU_SHELL(widget)) return;
  visit(widget);
  if (!GTK_IS_CONTAINER(widget)) return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* it = children; it != nullptr; it = it->next) each_widget(static_cast<GtkWidget*>(it->data), visit);
  g_list_free(children);
}

}  // namespace

TestHook::TestHook(platform::shell::Window& window, int fd, platform::reactive::Runtime* runtime)
    : window_(window), fd_(fd), runtime_(runtime) {
  // Hang-up and error are watched too, so on_readable also runs when the test closes its end.
  source_ = g_unix_fd_add(fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), &TestHook::on_readable, this);
  // Load events release the queued evals.
  g_signal_connect(window_.web_view(), "load-changed", G_CALLBACK(&TestHook::on_load_changed), this);
  // Beside the window's own handler: every page message, whatever the host does with it.
  g_signal_connect(webkit_web_view_get_user_content_manager(window_.web_view()), "script-message-received::quilora",
                   G_CALLBACK(&TestHook::on_page_message), this);
  // Each notify of the preference bumps dark_preference_sets_, which "chrome" reports as changes.
  g_signal_connect(gtk_settings_get_default(),
                   "notify::gtk-application-prefer-dark-theme", G_CALLBACK(&TestHook::on_dark_preference_set), this);
}

TestHook::~TestHook() {
  // source_ is zero once on_readable has removed the source itself, so it is not removed a second
  // time.
  if (source_ != 0) g_source_remove(source_);
  if (window_.web_view() != nullptr) {
    // Disconnecting by data removes every handler this object connected on each of the three
    // instances.
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(window_.web_view()), this);
    g_signal_handlers_disconnect_by_data(window_.web_view(), this);
  }
  g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
  close(fd_);
}

void TestHook::on_page_message(void*, void* result, gpointer data) {
  JSCValue* value = webkit_javascript_result_get_js_value(static_cast<WebKitJavascriptResult*>(result));
  // Only string messages are kept, stored as posted; "messages" parses them as JSON when asked.
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  static_cast<TestHook*>(data)->messages_.emplace_back(text != nullptr ? text : "");
  g_free(text);
}

void TestHook::on_dark_preference_set(void*, void*, gpointer data) { ++static_cast<TestHook*>(data)->dark_preference_sets_; }

void TestHook::on_load_changed(void*, int event, gpointer data) {
  auto* self = static_cast<TestHook*>(data);
  // Only the first finished load releases the queue; loaded_ then stays true and later evals run
  // at once.
  if (event != WEBKIT_LOAD_FINISHED || self->loaded_) return;
  self->loaded_ = true;
  // Moving the queue out leaves pending_evals_ empty; queued evals run in the order they arrived.
  auto pending = std::move(self->pending_evals_);
  for (auto& [id, body] : pending) self->run_eval(id, std::move(body));
}

gboolean TestHook::on_readable(gint fd, GIOCondition condition, gpointer data) {
  auto* self = static_cast<TestHook*>(data);
  char chunk[65536];
  // Without G_IO_IN, i.e. hang-up or error only, n is 0 and is handled as end of input.
  const ssize_t n = (condition & G_IO_IN) ? read(fd, chunk, sizeof chunk) : 0;
  // Interrupted or not-yet-ready reads keep the source for the next wake-up.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return G_SOURCE_CONTINUE;
  if (n <= 0) {
    // The test is gone: end the host with it.
    self->source_ = 0;
    self->window_.close();
    return G_SOURCE_REMOVE;
  }
  self->buffer_.append(chunk, static_cast<std::size_t>(n));
  // A chunk may hold several requests or part of one: every complete line is handled and the rest
  // waits in buffer_, e.g. "a\nb" handles "a" and keeps "b".
  for (std::size_t end; (end = self->buffer_.find('\n')) != std::string::npos;) {
    std::string line = self->buffer_.substr(0, end);
    self->buffer_.erase(0, end + 1);
    self->handle_line(line);
  }
  return G_SOURCE_CONTINUE;
}

void TestHook::reply(long long id, bool ok, const std::string& value_json, const std::string& error) {
  json answer{{"id", id}, {"ok", ok}};
  if (ok) {
    // Parsing is done without exceptions, so invalid value text does not throw here.
    answer["value"] = json::parse(value_json, nullptr, false);
  } else {
    answer["error"] = error;
  }
  // error_handler_t::replace substitutes invalid UTF-8 in strings instead of throwing, so an
  // answer still goes out.
  std::string line = answer.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  // write may take only part of the line; the loop sends the rest, retries on EINTR and stops
  // silently on any other error or a zero write.
  for (std::size_t sent = 0; sent < line.size();) {
    const ssize_t n = write(fd_, line.data() + sent, line.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

void TestHook::run_eval(long long id, std::string body) {
  // The reply is sent from the callback, so eval answers may leave in a different order from their
  // requests; the id lets the test match them.
  window_.call_function(std::move(body), [this, id](platform::shell::ScriptResult result) {
    if (result) {
      reply(id, true, *result, "");
    } else {
      reply(id, false, "", result.error());
    }
  });
}

void TestHook::handle_line(const std::string& line) {
  // A line that is not a JSON object gets id 0 and an empty op, so it ends in the unknown-request
  // answer; value() is only called on objects.
  const json request = json::parse(line, nullptr, false);
  const long long id = request.is_object() ? request.value("id", 0LL) : 0LL;
  const std::string op = request.is_object() ? request.value("op", "") : "";
  if (op == "eval") {
    std::string body = request.value("body", "");
    // Before the first finished load the body is queued with its id.
    if (loaded_) {
      run_eval(id, std::move(body));
    } else {
      pending_evals_.emplace_back(id, std::move(body));
    }
  } else if (op == "title") {
    reply(id, true, json(window_.title()).dump(), "");
  } else if (op == "messages") {
    json all = json::array();
    for (const auto& text : messages_) all.push_back(json::parse(text, nullptr, false));
    reply(id, true, all.dump(), "");
  } else if (op == "snapshot") {
    GtkWindow* window = window_.gtk_window();
    GdkWindow* surface = window != nullptr ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    if (surface == nullptr) {
      reply(id, false, "", "no window");
      return;
    }
    // The whole GDK window is captured from its origin, menu bar included, not only the web view.
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(surface, 0, 0, gdk_window_get_width(surface),
                                                   gdk_window_get_height(surface));
    GError* error = nullptr;
    const std::string path = request.value("path", "");
    const bool saved = pixels != nullptr && gdk_pixbuf_save(pixels, path.c_str(), "png", &error, nullptr);
    if (pixels != nullptr) g_object_unref(pixels);
    // The text matters only when saved is false; a missing pixbuf with no GError gives "cannot
    // read the window".
    std::string text = error != nullptr ? error->message : "cannot read the window";
    if (error != nullptr) g_error_free(error);
    reply(id, saved, "null", text);
  } else if (op == "menu") {
    const auto labels = request.value("path", std::vector<std::string>{});
    // The search starts at the top-level window, so find_menu_item first has to reach the menu bar
    // through the window's containers.
    GtkWidget* item = find_menu_item(GTK_WIDGET(window_.gtk_window()), labels);
    if (item == nullptr) {
      reply(id, false, "", "no such menu item");
      return;
    }
    gtk_menu_item_activate(GTK_MENU_ITEM(item));
    reply(id, true, "null", "");
  } else if (op == "navigate") {
    // An empty std::function means no host registered a navigator.
    if (!navigate_handler()) {
      reply(id, false, "", "this host cannot navigate");
      return;
    }
    navigate_handler()(request.value("path", "/"));
    reply(id, true, "null", "");
  } else if (op == "link") {
    if (runtime_ == nullptr) {
      reply(id, false, "", "this host does not follow links");
      return;
    }
    runtime_->follow_link(request.value("target", ""));
    reply(id, true, "null", "");
  } else if (op == "chrome") {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    // The preference is read at request time; changes counts the notifications since construction.
    reply(id, true, json{{"dark", dark != FALSE}, {"changes", dark_preference_sets_}}.dump(), "");
  } else if (op == "shown") {
    json texts = json::array();
    each_widget(GTK_WIDGET(window_.gtk_window()), [&texts](GtkWidget* widget) {
      // Only mapped labels are reported.
      if (GTK_IS_LABEL(widget) && gtk_widget_get_mapped(widget)) texts.push_back(gtk_label_get_text(GTK_LABEL(widget)));
    });
    const bool page = window_.web_view() != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window_.web_view()));
    reply(id, true, json{{"page", page}, {"texts", texts}}.dump(), "");
  } else if (op == "button") {
    const std::string label = request.value("label", "");
    GtkWidget* found = nullptr;
    // The first button in depth-first order whose label matches is picked even if hidden; it must
    // then be mapped and sensitive, or the request fails.
    each_widget(GTK_WIDGET(window_.gtk_window()), [&](GtkWidget* widget) {
      const char* text = GTK_IS_BUTTON(widget) ? gtk_button_get_label(GTK_BUTTON(widget)) : nullptr;
      if (found == nullptr && text != nullptr && label == text) found = widget;
    });
    if (found == nullptr || !gtk_widget_get_mapped(found) || !gtk_widget_is_sensitive(found)) {
      reply(id, false, "", "no button to press: " + label);
      return;
    }
    gtk_button_clicked(GTK_BUTTON(found));
    reply(id, true, "null", "");
  } else if (op == "spoil_loads") {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(window_.web_view());
    // A "style" key selects a style sheet; otherwise "script" is used, and an empty script is
    // added when neither key is present.
    if (request.contains("style")) {
      const std::string source = request.value("style", "");
      WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
          source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
      webkit_user_content_manager_add_style_sheet(content, sheet);
      webkit_user_style_sheet_unref(sheet);
    } else {
      const std::string source = request.value("script", "");
      WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(content, script);
      webkit_user_script_unref(script);
    }
    reply(id, true, "null", "");
  } else if (op == "mend_loads") {
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(window_.web_view());
    // Removes every user script and style sheet this content manager holds, whoever added them.
    webkit_user_content_manager_remove_all_scripts(content);
    webkit_user_content_manager_remove_all_style_sheets(content);
    reply(id, true, "null", "");
  } else if (op == "off_screen") {
    GtkWidget* window = GTK_WIDGET(window_.gtk_window());
    // A missing "value" counts as true, which hides the window.
    if (request.value("value", true)) {
      gtk_widget_hide(window);
    } else {
      gtk_widget_show(window);
    }
    reply(id, true, "null", "");
  } else if (op == "close") {
    // The answer is written before the window is closed.
    reply(id, true, "null", "");
    window_.close();
  } else if (op == "heap") {
    // Free heap goes back to the system too, so a resident size read next holds none of it.
    malloc_trim(0);
    // uordblks is bytes in use in malloc's arenas and hblkhd bytes in mmapped blocks; the sum goes
    // out as a plain JSON number.
    const struct mallinfo2 heap = mallinfo2();
    reply(id, true, std::to_string(heap.uordblks + heap.hblkhd), "");
  } else {
    reply(id, false, "", "unknown request: " + line);
  }
}

}  // namespace e2e
