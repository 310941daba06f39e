/*
 * Turns user-style actions and checks into JavaScript run in the driven window through
 * WindowProcess. Selectors and texts are quoted with js_string before they are spliced into
 * scripts. The check methods become wait_until expressions that the page polls, while the text
 * readers use a single eval. Every call goes through window(), so drive() or the window
 * constructor must come first.
 */
#include "tests/e2e/bench/page_driver.hpp"

#include <stdexcept>

namespace e2e {

namespace {

// js_string quotes the selector, so a selector with quotes, such as a[href="/login"], is passed
// intact.
std::string query(const std::string& selector) { return "document.querySelector(" + js_string(selector) + ")"; }

// Two matches with texts "A" and "B" give "A|B". No match gives "".
std::string joined_texts(const std::string& selector) {
  return "Array.from(document.querySelectorAll(" + js_string(selector) +
         ")).map(e => e.textContent).join('|')";
}

}  // namespace

WindowProcess& PageDriver::window() {
  // Using the driver before it is pointed at a window is a programming error, hence logic_error.
  if (page_window_ == nullptr) throw std::logic_error("PageDriver: no window to drive");
  return *page_window_;
}

bool PageDriver::shows(const std::string& selector, std::chrono::milliseconds timeout) {
  return window().wait_until(query(selector) + " !== null", timeout);
}

bool PageDriver::gone(const std::string& selector) { return window().wait_until(query(selector) + " === null"); }

bool PageDriver::reads(const std::string& selector, const std::string& text) {
  // A missing element turns into {}, whose textContent is undefined, so the wait keeps polling
  // instead of throwing.
  return window().wait_until("(" + query(selector) + " || {}).textContent === " + js_string(text));
}

bool PageDriver::counts(const std::string& selector, int n) {
  return window().wait_until("document.querySelectorAll(" + js_string(selector) + ").length === " +
                             std::to_string(n));
}

bool PageDriver::texts_become(const std::string& selector, const std::string& joined) {
  return window().wait_until(joined_texts(selector) + " === " + js_string(joined));
}

std::string PageDriver::text(const std::string& selector) {
  // A missing element makes `.textContent` throw in the page, so this reports an error rather than
  // an empty text.
  return window().eval("return " + query(selector) + ".textContent;").get<std::string>();
}

std::string PageDriver::texts(const std::string& selector) {
  return window().eval("return " + joined_texts(selector) + ";").get<std::string>();
}

std::string PageDriver::value(const std::string& selector) {
  return window().eval("return " + query(selector) + ".value;").get<std::string>();
}

void PageDriver::click(const std::string& selector) {
  // The window's output is attached so the program's own log explains the failure.
  if (!shows(selector)) throw std::runtime_error("nothing to click at " + selector + "\n" + window().output());
  window().eval(query(selector) + ".click(); return null;");
}

void PageDriver::type(const std::string& selector, const std::string& text) {
  // The input event bubbles, so listeners on ancestors also see the change.
  window().eval("const el = " + query(selector) + "; el.value = " + js_string(text) +
                "; el.dispatchEvent(new Event('input', {bubbles: true})); return null;");
}

void PageDriver::choose(const std::string& selector, const std::string& option) {
  window().eval("const el = " + query(selector) + "; el.value = " + js_string(option) +
                "; el.dispatchEvent(new Event('change', {bubbles: true})); return null;");
}

void PageDriver::sign_in(const std::string& email, const std::string& password) {
  click("nav.navbar a[href=\"/login\"]");
  // Waits with shows' default timeout, so a form that never appears fails here rather than in
  // type.
  if (!shows("#login-email")) throw std::runtime_error("no sign-in form\n" + window().output());
  type("#login-email", email);
  type("#login-password", password);
  click("button[type=\"submit\"]");
}

void PageDriver::go(const std::string& path) { window().request({{"op", "navigate"}, {"path", path}}); }

}  // namespace e2e
