#include "platform/reactive/detail/runtime_core.hpp"


#include <algorithm>
#include <exception>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/error_boundary.hpp"
#include "platform/log/log.hpp"

namespace platform::reactive::detail {
namespace {

// A render that keeps writing what it reads would loop for ever; past this many rounds in
// one pass the rest waits for the next pass.
constexpr int kMaxRoundsPerPass = 100;

Element outermost_fallback(const BoundaryError& error) {
  return div({cls("runtime-error"), role("alert")}, text(error.message()));
}

}  // namespace

RuntimeCore* current_runtime() noexcept {
  Scope* s = current_scope();
  return s != nullptr ? &s->rt : nullptr;
}

void EffectBase::notify() {
  due_ = true;
  rt_->schedule();
}

void EffectBase::run() {
  due_ = false;
  begin_run();
  ScopeGuard scope(owner_);
  ObserverGuard observe(this);
  try {
    if (fn) fn();
  } catch (const std::exception& e) {
    platform::log::target("platform::reactive")->error("effect failed: {}", e.what());
  } catch (...) {
    platform::log::target("platform::reactive")->error("effect failed");
  }
}

RuntimeCore::RuntimeCore(Renderer& renderer) : renderer_(renderer) {}

RuntimeCore::~RuntimeCore() { unmount(); }

void RuntimeCore::unmount() {
  emit_ = false;
  std::unique_ptr<VNode> root = std::move(root_);
  root.reset();
  nodes_.clear();
  pending_root_.reset();
  placed_ = false;
}

void RuntimeCore::mount(Element root) {
  unmount();
  pending_root_ = error_boundary(std::move(root), outermost_fallback);
  schedule();
}

void RuntimeCore::page_ready() {
  if (ready_ && placed_) {
    // The page was loaded anew: it holds none of our nodes and none of the head.
    if (root_) forget(*root_);
    placed_ = false;
  }
  visible_ = true;
  last_head_.reset();
  head_dirty_ = true;
  ready_ = true;
  // A new page has none of the document element's attributes (the theme) either.
  try {
    for (const auto& [name, value] : root_attributes_) renderer_.set_root_attribute(name, value);
  } catch (const std::exception& e) {
    platform::log::target("platform::reactive")->error("the renderer failed: {}", e.what());
  }
  schedule();
}

void RuntimeCore::schedule() {
  if (!ready_ || pass_posted_ || in_pass_) return;
  pass_posted_ = true;
  async::post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->run_pass();
  });
}

void RuntimeCore::mark_dirty(Scope& scope) {
  if (scope.dirty) return;
  scope.dirty = true;
  dirty_.push_back(scope.id);
  schedule();
}

void RuntimeCore::mark_refresh(std::weak_ptr<Refreshable> item) {
  refresh_.push_back(std::move(item));
  schedule();
}

void RuntimeCore::add_effect(std::weak_ptr<EffectBase> effect) {
  effects_.push_back(std::move(effect));
}

std::uint64_t RuntimeCore::register_scope(Scope& scope) {
  const auto id = next_scope_id_++;
  scopes_.emplace(id, &scope);
  return id;
}

void RuntimeCore::unregister_scope(Scope& scope) { scopes_.erase(scope.id); }

std::uint64_t RuntimeCore::add_link_handler(std::function<void(const std::string&)> handler) {
  const auto token = next_link_token_++;
  link_handlers_.emplace_back(token, std::move(handler));
  return token;
}

void RuntimeCore::remove_link_handler(std::uint64_t token) {
  std::erase_if(link_handlers_, [&](const auto& h) { return h.first == token; });
}

void RuntimeCore::follow_link(const std::string& target) {
  if (target.empty() || link_handlers_.empty()) return;
  auto handler = link_handlers_.back().second;
  try {
    handler(target);
  } catch (const std::exception& e) {
    platform::log::target("platform::reactive")->error("link handler failed: {}", e.what());
  }
}

void RuntimeCore::set_location(std::string path) {
  if (path == location_) return;
  if (!location_.empty()) scroll_to_top_ = true;
  location_ = std::move(path);
}

void RuntimeCore::set_root_attribute(const std::string& name,
                                     const std::optional<std::string>& value) {
  if (value) root_attributes_.insert_or_assign(name, *value);
  else root_attributes_.erase(name);
  try {
    renderer_.set_root_attribute(name, value);
  } catch (const std::exception& e) {
    platform::log::target("platform::reactive")->error("the renderer failed: {}", e.what());
  }
}

void RuntimeCore::run_pass() {
  pass_posted_ = false;
  if (!ready_) return;
  ++passes_;
  in_pass_ = true;
  emit_ = true;
  batch_.clear();
  try {
    if (root_ && !placed_) place_content();
    for (int round = 0;; ++round) {
      if (round == kMaxRoundsPerPass) {
        platform::log::target("platform::reactive")->error("render pass stopped after {} rounds: a render keeps writing what it reads",
                      kMaxRoundsPerPass);
        break;
      }
      auto refresh = std::exchange(refresh_, {});
      for (auto& weak : refresh) {
        if (auto item = weak.lock()) item->refresh();
      }
      if (pending_root_) {
        root_ = create(std::move(*pending_root_), nullptr, nullptr);
        pending_root_.reset();
        insert_top(kRootNode, *root_, std::nullopt);
        placed_ = true;
      }
      render_dirty_scopes();
      if (dirty_.empty() && refresh_.empty()) break;
    }
  } catch (const std::exception& e) {
    platform::log::target("platform::reactive")->error("render pass failed: {}", e.what());
  }
  in_pass_ = false;
  check_live_props();
  if (root_) apply_suspense();
  if (scroll_to_top_) {
    emit(op::ScrollToTop{});
    scroll_to_top_ = false;
  }
  emit_ = false;
  // The renderer's failures must not unwind into the event loop.
  try {
    if (!batch_.empty()) {
      MutationBatch batch = std::exchange(batch_, {});
      renderer_.apply(batch);
      recycle_batch(std::move(batch));
    }
    send_head();
  } catch (const std::exception& e) {
    platform::log::target("platform::reactive")->error("the renderer failed: {}", e.what());
  }
  if (first_shown_) run_effects();
  // Work queued while the pass ran (a write in an effect, a round limit) gets its own pass.
  if (!dirty_.empty() || !refresh_.empty()) schedule();
}

// A small batch's buffer serves the next pass. A large one (a whole page) is freed as soon as
// the renderer is done with it, and a small buffer is taken in its place: the allocator then
// sorts out the many small blocks the batch and its rendering just freed while they are still
// in the cache, rather than at the first large request of a later pass, when they no longer are.
void RuntimeCore::recycle_batch(MutationBatch&& batch) {
  if (!batch_.empty()) return;  // the renderer caused mutations of its own: keep them
  if (batch.capacity() <= kKeptBatchCapacity) {
    batch.clear();
    batch_ = std::move(batch);
    return;
  }
  batch = MutationBatch();
  batch_.reserve(kKeptBatchCapacity);
}

void RuntimeCore::render_dirty_scopes() {
  while (!dirty_.empty()) {
    auto ids = std::exchange(dirty_, {});
    std::vector<Scope*> scopes;
    scopes.reserve(ids.size());
    for (auto id : ids) {
      auto it = scopes_.find(id);
      if (it != scopes_.end()) scopes.push_back(it->second);
    }
    std::sort(scopes.begin(), scopes.end(),
              [](const Scope* a, const Scope* b) { return a->depth < b->depth; });
    // A scope may go while its parent renders: look each one up again.
    std::vector<std::uint64_t> order;
    order.reserve(scopes.size());
    for (auto* s : scopes) order.push_back(s->id);
    for (auto id : order) {
      auto it = scopes_.find(id);
      if (it == scopes_.end() || !it->second->dirty) continue;
      Scope& s = *it->second;
      DomPos pos;
      if (emit_) {
        pos.parent = dom_parent(*s.host);
        pos.after = s.host;
      }
      render_scope_update(s, pos);
    }
  }
}

// The page was loaded anew: every node is sent again.
void RuntimeCore::place_content() {
  materialize(*root_);
  insert_top(kRootNode, *root_, std::nullopt);
  placed_ = true;
}

// While anything is suspended the content stays in the page, hidden, so that what the page
// alone holds (typed text, focus, caret) survives; it shows again in the same batch that
// brings the last load's outcome.
void RuntimeCore::apply_suspense() {
  const bool suspended = suspended_scopes_ > 0;
  if (suspended && visible_) {
    batch_.insert(batch_.begin(), op::SetAttr{kRootNode, "hidden", ""});
    visible_ = false;
  } else if (!suspended && !visible_) {
    emit(op::RemoveAttr{kRootNode, "hidden"});
    visible_ = true;
  }
  if (visible_) first_shown_ = true;
}

void RuntimeCore::collect_head(const VNode& node, HeadState& out) const {
  if (node.kind == VNode::Kind::Component) {
    for (const auto& entry : node.scope->head) {
      if (entry.title) out.title = entry.title;
      else out.nodes.push_back(entry.node);
    }
    if (node.scope->output) collect_head(*node.scope->output, out);
    return;
  }
  for (const auto& child : node.children) collect_head(*child, out);
}

void RuntimeCore::send_head() {
  if (!head_dirty_ || !root_) return;
  head_dirty_ = false;
  HeadState head;
  collect_head(*root_, head);
  if (last_head_ && *last_head_ == head) return;
  if (!last_head_ && head == HeadState{}) {
    last_head_ = head;
    return;
  }
  last_head_ = head;
  renderer_.set_head(head);
}

void RuntimeCore::run_effects() {
  // Effects registered while these run wait for the next pass.
  std::vector<std::shared_ptr<EffectBase>> due;
  std::erase_if(effects_, [&](const std::weak_ptr<EffectBase>& weak) {
    auto effect = weak.lock();
    if (!effect) return true;
    if (effect->due()) due.push_back(std::move(effect));
    return false;
  });
  for (auto& effect : due) effect->run();
}

bool RuntimeCore::deliver_event(const PageEvent& page_event) {
  auto it = nodes_.find(page_event.target);
  if (it == nodes_.end()) return false;
  VNode& target = *it->second;
  if (target.kind == VNode::Kind::Element) {
    if (page_event.checked) target.page_checked = page_event.checked;
    else if (page_event.value) target.page_value = page_event.value;
    if (page_event.seq) target.page_seq = *page_event.seq;
    if (page_event.checked || page_event.value) {
      live_checks_.push_back(target.id);
      schedule();
    }
  }
  Event event(page_event.type, page_event.target, page_event.value, page_event.checked,
              page_event.key);
  // Handlers run between passes, so the tree stays put while the event bubbles.
  for (VNode* node = it->second; node != nullptr && !event.propagation_stopped();
       node = node->parent) {
    if (node->kind != VNode::Kind::Element) continue;
    for (const auto& [type, handler] : node->listeners) {
      if (type != event.type()) continue;
      ScopeGuard scope(node->owner);
      ObserverGuard untracked(nullptr);
      try {
        handler(event);
      } catch (const std::exception& e) {
        platform::log::target("platform::reactive")->error("event handler for '{}' failed: {}", type, e.what());
      } catch (...) {
        platform::log::target("platform::reactive")->error("event handler for '{}' failed", type);
      }
    }
  }
  if (event.type() != "click" || event.default_prevented()) return event.default_prevented();

  // The link rule's entry: the nearest anchor around the target.
  for (VNode* node = it->second; node != nullptr; node = node->parent) {
    if (node->kind != VNode::Kind::Element || node->tag != "a" || !node->ns.empty()) continue;
    auto href = std::find_if(node->attrs.begin(), node->attrs.end(),
                             [](const auto& a) { return a.first == "href"; });
    if (href == node->attrs.end() || href->second.empty()) break;
    follow_link(std::string(href->second));
    break;
  }
  return false;
}

}  // namespace platform::reactive::detail
