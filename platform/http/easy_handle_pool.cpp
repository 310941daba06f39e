#include "platform/http/easy_handle_pool.hpp"

#include <mutex>
#include <new>
#include <vector>

namespace platform::http {
namespace {

// About as many as the driver keeps connections for; more are cleaned up.
constexpr std::size_t kKeptHandles = 8;

struct Pool {
  std::mutex mutex;
  std::vector<CURL*> handles;
};

// Never destroyed: the HTTP driver thread may release a handle while main's statics go.
Pool& pool() {
  alignas(Pool) static unsigned char storage[sizeof(Pool)];
  static Pool* instance = ::new (storage) Pool();
  return *instance;
}

}  // namespace

CURL* acquire_easy_handle() {
  {
    auto& p = pool();
    std::lock_guard lock(p.mutex);
    if (!p.handles.empty()) {
      CURL* handle = p.handles.back();
      p.handles.pop_back();
      return handle;
    }
  }
  return curl_easy_init();
}

void release_easy_handle(CURL* handle) {
  if (handle == nullptr) return;
  // Drops every pointer into the call that used it (URL, headers, error buffer, callbacks).
  curl_easy_reset(handle);
  {
    auto& p = pool();
    std::lock_guard lock(p.mutex);
    if (p.handles.size() < kKeptHandles) {
      p.handles.push_back(handle);
      return;
    }
  }
  curl_easy_cleanup(handle);
}

}  // namespace platform::http
