#include "platform/shell/window.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "platform/shell/asset_folder.hpp"
#include "platform/shell/asset_server.hpp"
#include "platform/shell/menu_bar.hpp"
#include "platform/shell/page_reloads.hpp"
#include "platform/shell/page_template.hpp"
#include "platform/log/log.hpp"

namespace platform::shell {

struct WindowState {
  GtkWidget* window = nullptr;  // null once destroyed
  WebKitWebView* view = nullptr;
  GtkStack* pages = nullptr;  // the webview, or the word that the page could not be shown
  GtkWidget* try_again = nullptr;
  GCancellable* cancellable = nullptr;
  std::filesystem::path asset_folder;
  bool page_requested = false;
  PageReloads reloads;
  std::chrono::milliseconds off_screen_page_settles{};
  std::uint64_t ready_page = 0;  // the page that last said "ready"
  bool ready_long_enough = false;  // it has stayed up off_screen_page_settles since
  guint settle_timer = 0;
  std::function<void(std::string_view)> on_message;
  std::function<std::string()> page_content;
  std::function<void()> on_page_lost;
  std::function<void()> on_closed;
};

namespace {

template <class T>
struct GObjectUnref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& server = *static_cast<const AssetServer*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  AssetResponse answer = server.serve(path != nullptr ? path : "");

  GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);
  GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  // Scripts only see a content type that is in the HTTP headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", answer.content_type.c_str());
  soup_message_headers_replace(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void delete_server(gpointer data) {
  std::unique_ptr<AssetServer>(static_cast<AssetServer*>(data));
}

void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* state = static_cast<WindowState*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value) || !state->on_message) return;
  gchar* text = jsc_value_to_string(value);
  const std::string message(text != nullptr ? text : "");
  g_free(text);
  state->on_message(message);
}

// The page is loaded once; any later navigation (a reload, a link the page let through, a new
// window) would throw away the program's view of the DOM, so it is refused.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto* state = static_cast<WindowState*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !state->page_requested) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitURIRequest* request =
        webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(navigation));
    if (std::string_view(webkit_uri_request_get_uri(request)) == kPageUri) {
      state->page_requested = true;
      webkit_policy_decision_use(decision);
      return TRUE;
    }
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// Navigation entries of the page's context menu would reload or leave the page.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  static constexpr WebKitContextMenuAction kDropped[] = {
      WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
      WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
      WEBKIT_CONTEXT_MENU_ACTION_STOP,
      WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
      WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
      WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
      WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
      WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
      WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK,
      WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW,
      WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW,
      WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW,
      WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
      WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK,
  };
  GList* items = webkit_context_menu_get_items(menu);
  for (GList* it = items; it != nullptr;) {
    GList* next = it->next;
    auto* item = static_cast<WebKitContextMenuItem*>(it->data);
    const WebKitContextMenuAction action = webkit_context_menu_item_get_stock_action(item);
    for (WebKitContextMenuAction dropped : kDropped) {
      if (action == dropped) {
        webkit_context_menu_remove(menu, item);
        break;
      }
    }
    it = next;
  }
  return FALSE;
}

constexpr const char* kPageChild = "page";
constexpr const char* kStoppedChild = "stopped";

// A new page in the webview, carrying the whole content (on_page_lost is told first).
void request_page(WindowState& state) {
  state.page_requested = false;
  if (state.on_page_lost) state.on_page_lost();
  webkit_web_view_load_uri(state.view, std::string(kPageUri).c_str());
}

// What the window does about a failure of its page (its web process stopped, or a call did not
// apply): a late report about a page already replaced changes nothing; a page that keeps failing
// before it shows its content gives way to a word saying so, rather than a window that looks alive
// and answers nothing.
void act_on(WindowState& state, PageReloads::Decision decision, std::string_view why) {
  if (state.view == nullptr) return;
  switch (decision) {
    case PageReloads::Decision::Stale:
      return;
    case PageReloads::Decision::GiveUp:
      platform::log::target("platform::shell")->error("{}; not loading the page any more", why);
      gtk_stack_set_visible_child_name(state.pages, kStoppedChild);
      gtk_widget_grab_focus(state.try_again);
      return;
    case PageReloads::Decision::RequestAgain:
      platform::log::target("platform::shell")->warn("{} before the page asked for reached it; asking for it again", why);
      break;
    case PageReloads::Decision::LoadAgain:
      platform::log::target("platform::shell")->warn("{}; loading the page again", why);
      break;
  }
  request_page(state);
}

void on_try_again(GtkButton*, gpointer data) {
  auto* state = static_cast<WindowState*>(data);
  if (state->view == nullptr || !state->reloads.given_up()) return;
  platform::log::target("platform::shell")->info("trying the page again, as asked");
  state->reloads.try_again();
  gtk_stack_set_visible_child_name(state->pages, kPageChild);
  request_page(*state);
  gtk_widget_grab_focus(GTK_WIDGET(state->view));
}

GtkWidget* build_stopped_notice(WindowState& state) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
  GtkWidget* text = gtk_label_new("The page stopped and could not be shown again.");
  gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
  GtkWidget* button = state.try_again = gtk_button_new_with_label("Try again");
  gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
  g_signal_connect(button, "clicked", G_CALLBACK(on_try_again), &state);
  gtk_box_pack_start(GTK_BOX(box), text, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  return box;
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* state = static_cast<WindowState*>(data);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  act_on(*state, state->reloads.process_stopped(),
         reason == WEBKIT_WEB_PROCESS_CRASHED ? "the page stopped (crashed)" : "the page stopped (out of memory)");
}

// From its commit on, the document asked for is the web process's: a stop now is its own failure.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<WindowState*>(data)->reloads.committed();
}

// Whether the page gets frames: WebKit stops them while the view is unmapped or its window is
// minimised (the desktop also reports a window on another workspace as minimised).
bool on_screen(const WindowState& state) {
  if (state.view == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(state.view))) return false;
  GdkWindow* surface = state.window != nullptr ? gtk_widget_get_window(state.window) : nullptr;
  return surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_ICONIFIED) == 0;
}

// A page off the screen that has stayed up long enough without failing counts as shown: checked
// when its time is up and again when the window is minimised later. Not when the view is unmapped:
// the program does that only as the window closes or gives way to the word.
void settle_if_off_screen(WindowState& state) {
  const std::uint64_t page = state.ready_page;
  if (state.view == nullptr || !state.ready_long_enough || page != state.reloads.current() || state.reloads.given_up() ||
      on_screen(state)) {
    return;
  }
  state.ready_long_enough = false;
  platform::log::target("platform::shell")->info("the page has stayed up off the screen; counting it as shown");
  state.reloads.shown(page);
}

gboolean on_settle_due(gpointer data) {
  if (auto state = static_cast<std::weak_ptr<WindowState>*>(data)->lock()) {
    state->settle_timer = 0;
    state->ready_long_enough = true;
    settle_if_off_screen(*state);
  }
  return G_SOURCE_REMOVE;
}

void delete_weak_state(gpointer data) { delete static_cast<std::weak_ptr<WindowState>*>(data); }

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  if ((event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0) settle_if_off_screen(*static_cast<WindowState*>(data));
  return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* state = static_cast<WindowState*>(data);
  state->window = nullptr;
  state->view = nullptr;
  g_cancellable_cancel(state->cancellable);
  if (auto closed = std::move(state->on_closed)) closed();
}

struct ScriptCall {
  std::weak_ptr<WindowState> state;
  std::function<void(ScriptResult)> done;
};

std::string take_error(GError* error) {
  std::string text = error != nullptr && error->message != nullptr ? error->message : "script failed";
  if (error != nullptr) g_error_free(error);
  return text;
}

void on_script_finished(GObject* object, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(object), result, &error);
  if (call->state.expired()) {
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) g_error_free(error);
    return;
  }
  if (value == nullptr) {
    call->done(platform::unexpected(take_error(error)));
    return;
  }
  std::string json = "null";
  if (!jsc_value_is_undefined(value)) {
    gchar* text = jsc_value_to_json(value, 0);
    if (text != nullptr) json = text;
    g_free(text);
  }
  g_object_unref(value);
  call->done(json);
}

void on_evaluated(GObject* object, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
  if (value != nullptr) g_object_unref(value);
  if (error != nullptr) {
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      platform::log::target("platform::shell")->debug("script in page failed: {}", error->message);
    }
    g_error_free(error);
  }
}

void evaluate_in(const WindowState& state, const std::string& script) {
  if (state.view == nullptr) return;
  webkit_web_view_evaluate_javascript(state.view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, state.cancellable, on_evaluated, nullptr);
}

struct HandOver {
  std::weak_ptr<WindowState> state;
  std::uint64_t page;
};

struct FailedCall {
  std::weak_ptr<WindowState> state;
  std::uint64_t page;
  std::string why;
};

void on_probed(GObject* object, GAsyncResult* result, gpointer data) {
  std::unique_ptr<FailedCall> call(static_cast<FailedCall*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
  if (value != nullptr) g_object_unref(value);
  auto state = call->state.lock();
  if (error != nullptr) {
    // Gone with its web process, whose stop is reported by itself.
    if (state) platform::log::target("platform::shell")->debug("{}, and the page answers nothing", call->why);
    g_error_free(error);
    return;
  }
  if (state) act_on(*state, state->reloads.failed(call->page), call->why);
}

void on_handed_over(GObject* object, GAsyncResult* result, gpointer data) {
  std::unique_ptr<HandOver> call(static_cast<HandOver*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(object), result, &error);
  if (value != nullptr) g_object_unref(value);
  if (error == nullptr) return;
  const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  const std::string why = take_error(error);
  auto state = call->state.lock();
  if (cancelled || !state || state->view == nullptr || call->page != state->reloads.current()) return;
  // A call also fails when the web process has stopped, and that stop is counted by itself, for
  // the page the process held: counted here too, one crash would use up two reloads. Whether the
  // page still answers tells the two apart.
  auto failed = std::make_unique<FailedCall>(FailedCall{state, call->page, "a call could not run in the page (" + why + ")"});
  webkit_web_view_evaluate_javascript(state->view, "0", -1, nullptr, nullptr, state->cancellable, on_probed,
                                      failed.release());
}

// The call is the function's string argument: it is never script source, whose size is bounded
// (a script holding one array literal of many thousands of operations fails to run at all).
constexpr const char* kReceive = "__quilora.receive(call);";

void send_in(const std::shared_ptr<WindowState>& state, const std::string& call) {
  // A page given up on is dead or out of step; "Try again" brings a new one with everything.
  if (state->view == nullptr || state->reloads.given_up()) return;
  GVariantDict dict;
  g_variant_dict_init(&dict, nullptr);
  // Page calls are JSON text written with bad UTF-8 replaced, as a GVariant string must be.
  g_variant_dict_insert_value(&dict, "call", g_variant_new_string(call.c_str()));
  // WebKit only borrows the arguments and never sinks the floating reference: unless sunk and
  // dropped here, every call's whole text stayed in memory.
  GVariant* arguments = g_variant_ref_sink(g_variant_dict_end(&dict));
  auto hand_over = std::make_unique<HandOver>(HandOver{state, state->reloads.current()});
  webkit_web_view_call_async_javascript_function(state->view, kReceive, -1, arguments, nullptr, nullptr,
                                                 state->cancellable, on_handed_over, hand_over.release());
  g_variant_unref(arguments);
}

WebKitWebView* create_web_view(WindowState& state) {
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new_ephemeral());
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  // Not the document-viewer model: its empty memory cache drops the page template's stylesheet
  // preload before the stylesheet link asks for it, and the file is fetched twice.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  auto server = std::make_unique<AssetServer>(state.asset_folder, [state = &state] {
    return page_template(state->page_content ? state->page_content() : std::string());
  });
  webkit_web_context_register_uri_scheme(context.get(), std::string(kPageScheme).c_str(), serve_request,
                                         server.release(), delete_server);

  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  g_signal_connect(content.get(), "script-message-received::quilora", G_CALLBACK(on_script_message), &state);
  webkit_user_content_manager_register_script_message_handler(content.get(), "quilora");

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                            "user-content-manager", content.get(), nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // A page of text and cards gains nothing from GPU compositing. Software OpenGL (virtual
  // machines, remote desktops, machines without a GPU driver) is common on Linux desktops, and
  // there setting up GL and compiling its shaders was most of start-up; painting on the CPU also
  // keeps the web process about a fifth smaller.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &state);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), &state);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &state);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &state);
  return view;
}

}  // namespace

Window::Window(WindowConfig config) : state_(std::make_shared<WindowState>()) {
  WindowState& state = *state_;
  state.asset_folder =
      config.asset_folder.empty() ? find_asset_folder(executable_folder()) : std::move(config.asset_folder);
  state.cancellable = g_cancellable_new();
  state.off_screen_page_settles = config.off_screen_page_settles;

  state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(state.window), config.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(state.window), config.width, config.height);
  state.view = create_web_view(state);

  state.pages = GTK_STACK(gtk_stack_new());
  gtk_stack_add_named(state.pages, GTK_WIDGET(state.view), kPageChild);
  gtk_stack_add_named(state.pages, build_stopped_notice(state), kStoppedChild);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), build_menu_bar(GTK_WINDOW(state.window), state.view), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(state.pages), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(state.window), box);
  g_signal_connect(state.window, "destroy", G_CALLBACK(on_destroy), &state);
  g_signal_connect(state.window, "window-state-event", G_CALLBACK(on_window_state), &state);
}

Window::~Window() {
  state_->on_closed = nullptr;
  state_->on_message = nullptr;
  state_->page_content = nullptr;
  state_->on_page_lost = nullptr;
  if (state_->window != nullptr) gtk_widget_destroy(state_->window);
  if (state_->settle_timer != 0) g_source_remove(state_->settle_timer);
  g_cancellable_cancel(state_->cancellable);
  g_object_unref(state_->cancellable);
}

void Window::on_message(std::function<void(std::string_view)> handler) { state_->on_message = std::move(handler); }

void Window::on_page_request(std::function<std::string()> content) { state_->page_content = std::move(content); }

void Window::on_page_lost(std::function<void()> handler) { state_->on_page_lost = std::move(handler); }

void Window::on_closed(std::function<void()> handler) { state_->on_closed = std::move(handler); }

void Window::show() {
  if (state_->window == nullptr) return;
  // The web process starts with the load: asked for first, it starts while the window maps.
  if (!state_->page_requested) webkit_web_view_load_uri(state_->view, std::string(kPageUri).c_str());
  gtk_widget_show_all(state_->window);
  gtk_widget_grab_focus(GTK_WIDGET(state_->view));
}

void Window::close() {
  if (state_->window != nullptr) gtk_window_close(GTK_WINDOW(state_->window));
}

bool Window::is_open() const { return state_->window != nullptr; }

void Window::run_script(std::string script) { evaluate_in(*state_, script); }

void Window::send_to_page(std::string call) { send_in(state_, call); }

// Sent after the calls a new page catches up on; the page answers "shown", with the number,
// once all of them applied and its content is on the screen. Off the screen it cannot, and the
// window counts the time it stays up instead (its own timer: a hidden page's may not run).
void Window::page_ready() {
  WindowState& state = *state_;
  if (state.view == nullptr || state.reloads.given_up()) return;
  send_in(state_, "[\"reportShown\"," + std::to_string(state.reloads.current()) + "]");
  state.ready_page = state.reloads.current();
  state.ready_long_enough = false;
  if (state.settle_timer != 0) g_source_remove(state.settle_timer);
  state.settle_timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(state.off_screen_page_settles.count()),
                                          on_settle_due, new std::weak_ptr<WindowState>(state_), delete_weak_state);
}

void Window::page_shown(std::uint64_t page) { state_->reloads.shown(page); }

void Window::page_failed(std::string_view why) {
  // The page's own words, kept short for the log.
  const std::string said(why.substr(0, 300));
  act_on(*state_, state_->reloads.failed(state_->reloads.current()), "a call failed in the page (" + said + ")");
}

void Window::call_function(std::string body, std::function<void(ScriptResult)> done) {
  if (state_->view == nullptr) {
    done(platform::unexpected(std::string("the window is closed")));
    return;
  }
  auto call = std::make_unique<ScriptCall>(ScriptCall{state_, std::move(done)});
  webkit_web_view_call_async_javascript_function(state_->view, body.data(), static_cast<gssize>(body.size()),
                                                 nullptr, nullptr, nullptr, state_->cancellable,
                                                 on_script_finished, call.release());
}

std::string Window::title() const {
  if (state_->window == nullptr) return {};
  const char* title = gtk_window_get_title(GTK_WINDOW(state_->window));
  return title != nullptr ? title : "";
}

const std::filesystem::path& Window::asset_folder() const { return state_->asset_folder; }

GtkWindow* Window::gtk_window() const { return state_->window != nullptr ? GTK_WINDOW(state_->window) : nullptr; }

WebKitWebView* Window::web_view() const { return state_->view; }

void WindowHandle::run_script(std::string script) const {
  if (auto state = state_.lock()) evaluate_in(*state, script);
}

void WindowHandle::send_to_page(std::string call) const {
  if (auto state = state_.lock()) send_in(state, call);
}

void WindowHandle::set_dark_chrome(bool dark) const {
  auto state = state_.lock();
  if (!state || state->window == nullptr) return;
  // The preference lives in the screen's settings: the program has this one window.
  GtkSettings* settings = gtk_widget_get_settings(state->window);
  if (settings == nullptr) return;
  // Setting it, even to the value it has, makes GTK parse its whole theme again (some 40 ms, at
  // start-up while the web process starts).
  gboolean current = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &current, nullptr);
  if ((current != FALSE) != dark) g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

bool WindowHandle::is_open() const {
  auto state = state_.lock();
  return state && state->window != nullptr;
}

platform::Expected<void, std::string> open_in_browser(std::string_view uri) {
  const std::string text(uri);
  gchar* scheme = g_uri_parse_scheme(text.c_str());
  bool allowed = false;
  for (const char* known : {"http", "https", "mailto"}) {
    allowed = allowed || (scheme != nullptr && g_ascii_strcasecmp(scheme, known) == 0);
  }
  g_free(scheme);
  // Never hand other schemes (file:, a desktop file, custom handlers) to the desktop from a link.
  if (!allowed) return platform::unexpected("not a web or mail address: " + text);
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error)) {
    return platform::unexpected(take_error(error));
  }
  return {};
}

}  // namespace platform::shell
