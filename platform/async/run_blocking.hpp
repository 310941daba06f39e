#pragma once
// run_blocking(job): runs job on the worker pool; the awaiting task resumes on the UI thread
// with its result (or its exception). If the task is destroyed meanwhile, the job still
// finishes on its worker but its result is dropped.
//
// Name a job that owns anything (strings, vectors) before awaiting it:
//   auto job = [text] { ... };  co_await run_blocking(std::move(job));
// g++ 12 copies a lambda (or brace-built aggregate) temporary inside a co_await expression
// bitwise and then destroys both copies, which frees what it owns twice.

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/async/delivery.hpp"
#include "platform/async/task.hpp"
#include "platform/async/worker_pool.hpp"

namespace platform::async {

namespace detail {
template <class R>
using BlockingResult =
    std::variant<std::conditional_t<std::is_void_v<R>, std::monostate, R>, std::exception_ptr>;
}

template <class F, class R = std::invoke_result_t<std::decay_t<F>&>>
Task<R> run_blocking(F job) {
  using Result = detail::BlockingResult<R>;
  // Named locals for the same reason: the start function owns the job.
  auto start = [job = std::move(job)](std::shared_ptr<Delivery<Result>> delivery) mutable {
    submit_to_pool([job = std::move(job), delivery = std::move(delivery)]() mutable {
      if (delivery->cancelled()) {
        delivery->deliver(Result(std::in_place_index<1>, nullptr));
        return;
      }
      try {
        if constexpr (std::is_void_v<R>) {
          job();
          delivery->deliver(Result(std::in_place_index<0>));
        } else {
          delivery->deliver(Result(std::in_place_index<0>, job()));
        }
      } catch (...) {
        delivery->deliver(Result(std::in_place_index<1>, std::current_exception()));
      }
    });
  };
  auto awaiter = deliver_to_ui<Result>(std::move(start));
  Result result = co_await awaiter;
  if (result.index() == 1) std::rethrow_exception(std::get<1>(result));
  if constexpr (!std::is_void_v<R>) co_return std::get<0>(std::move(result));
}

}  // namespace platform::async
