/*
 * Keeps renderer calls until the page is ready and then forwards them to the live renderer. It
 * also writes calls as JSON text for the page. Replay and AppendText are the two visitors over
 * PageCall: one makes the call on a renderer, and the other appends its JSON text.
 */
#include "platform/shell/page_feed.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform::shell {

namespace rx = platform::reactive;
using nlohmann::json;

namespace {

struct Replay {
  rx::Renderer& renderer;
  void operator()(const rx::MutationBatch& batch) const { renderer.apply(batch); }
  void operator()(const rx::HeadState& head) const { renderer.set_head(head); }
  void operator()(const RootAttributeCall& call) const { renderer.set_root_attribute(call.name, call.value); }
};

// Bad UTF-8 from anywhere becomes U+FFFD rather than an exception.
std::string dumped(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

struct AppendText {
  std::string& out;
  void operator()(const rx::MutationBatch& batch) const {
    out += R"(["apply",[)";
    bool first = true;
    for (const rx::Mutation& mutation : batch) {
      if (!first) out += ',';
      first = false;
      out += dumped(rx::to_json(mutation));
    }
    out += "]]";
  }
  void operator()(const rx::HeadState& head) const { out += dumped(json::array({"setHead", rx::to_json(head)})); }
  void operator()(const RootAttributeCall& call) const {
    // A missing value becomes JSON null, which keeps it distinct from an empty string.
    out += dumped(json::array({"setRootAttribute", call.name, call.value ? json(*call.value) : json(nullptr)}));
  }
};

template <class Call>
std::string text_of(const Call& call) {
  std::string out;
  AppendText{out}(call);
  return out;
}

}  // namespace

std::string page_call_text(const rx::MutationBatch& batch) { return text_of(batch); }
std::string page_call_text(const rx::HeadState& head) { return text_of(head); }
std::string page_call_text(const RootAttributeCall& call) { return text_of(call); }

void replay(const std::vector<PageCall>& calls, rx::Renderer& renderer) {
  for (const PageCall& call : calls) std::visit(Replay{renderer}, call);
}

std::string inline_page_content(const std::vector<PageCall>& calls) {
  std::string text = "[";
  for (const PageCall& call : calls) {
    // A size above 1 means an item already follows the "[", so a comma separates the next one.
    if (text.size() > 1) text += ',';
    std::visit(AppendText{text}, call);
  }
  text += ']';
  std::string out;
  // Leaves room for escapes, since each "<" grows from one byte to six.
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

void PageFeed::apply(const rx::MutationBatch& batch) {
  // Empty batches are dropped, so they take no place in kept_ and are not counted in holds.
  if (batch.empty()) return;
  pass(batch);
}

void PageFeed::set_head(const rx::HeadState& head) { pass(head); }

void PageFeed::set_root_attribute(const std::string& name, const std::optional<std::string>& value) {
  pass(RootAttributeCall{name, value});
}

void PageFeed::pass(PageCall call) {
  // Once live, calls bypass kept_ entirely.
  if (live_now_) {
    std::visit(Replay{live_}, call);
  } else {
    kept_.push_back(std::move(call));
  }
}

void PageFeed::start_page() {
  kept_.clear();
  live_now_ = false;
}

void PageFeed::page_ready(std::size_t holds) {
  // Guards a repeated "ready" after the feed went live.
  if (live_now_) return;
  live_now_ = true;
  std::vector<PageCall> rest = std::move(kept_);
  kept_.clear();
  // Skips the calls the page already applied inline. holds is clamped to the list's size, so 5
  // held of 3 kept leaves none to replay.
  rest.erase(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(holds, rest.size())));
  replay(rest, live_);
}

}  // namespace platform::shell
