/*
 * Out-of-line parts of the hooks: spawning tasks under the running component's task group, a
 * document handle, link-handler registration and location publishing. The document handle and the
 * link registration reach the runtime through a weak pointer, so they do nothing once the runtime
 * is gone.
 */
#include "platform/reactive/hooks.hpp"

#include "platform/async/task_group.hpp"

namespace platform::reactive {

void SpawnFn::operator()(Task<void> task) const {
  if (detail::Scope* s = detail::current_scope()) {
    s->task_group().spawn(std::move(task));
  } else {
    platform::async::spawn(std::move(task));
  }
}

void Document::set_root_attribute(const std::string& name,
                                  const std::optional<std::string>& value) const {
  if (auto rt = rt_.lock()) rt->set_root_attribute(name, value);
}

Document use_document() {
  return use_hook<Document>([] {
    return Document(detail::require_scope("use_document").rt.weak_from_this());
  });
}

namespace {
struct LinkRegistration {
  LinkRegistration(detail::RuntimeCore& rt, std::shared_ptr<std::function<void(const std::string&)>> slot)
      : rt_(rt.weak_from_this()), slot_(std::move(slot)) {
    // The runtime holds a lambda over the shared slot rather than the handler itself, so
    // use_link_handler can swap the handler on each render without registering again; an empty
    // slot ignores clicks.
    token_ = rt.add_link_handler([s = slot_](const std::string& href) {
      if (*s) (*s)(href);
    });
  }
  // Unregisters when the hook is destroyed, but only if the runtime still exists.
  ~LinkRegistration() {
    if (auto rt = rt_.lock()) rt->remove_link_handler(token_);
  }
  LinkRegistration(const LinkRegistration&) = delete;
  LinkRegistration& operator=(const LinkRegistration&) = delete;

  std::weak_ptr<detail::RuntimeCore> rt_;
  std::shared_ptr<std::function<void(const std::string&)>> slot_;
  std::uint64_t token_ = 0;
};
}  // namespace

void use_link_handler(std::function<void(const std::string& href)> handler) {
  auto& reg = use_hook<std::unique_ptr<LinkRegistration>>([] {
    return std::make_unique<LinkRegistration>(
        detail::require_scope("use_link_handler").rt,
        std::make_shared<std::function<void(const std::string&)>>());
  });
  *reg->slot_ = std::move(handler);
}

void publish_location(std::string path) {
  detail::require_scope("publish_location").rt.set_location(std::move(path));
}

}  // namespace platform::reactive
