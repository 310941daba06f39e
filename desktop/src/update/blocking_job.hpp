#pragma once
// run_blocking_job(job): the job runs on the async runtime's blocking pool; the awaiting task
// resumes on the UI thread with its value, or with its exception rethrown.
//
// Same contract as platform::async::run_blocking. This copy keeps the start function and the
// awaiter in named locals: g++ 12 copies a lambda temporary inside a co_await expression
// bitwise and then destroys both copies, which corrupts jobs that capture strings.

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/async/delivery.hpp"
#include "platform/async/task.hpp"
#include "platform/async/worker_pool.hpp"

namespace quilora::update {

template <class F, class R = std::invoke_result_t<std::decay_t<F>&>>
requires(!std::is_void_v<R>) platform::async::Task<R> run_blocking_job(F job) {
  using Outcome = std::variant<R, std::exception_ptr>;
  using Delivery = platform::async::Delivery<Outcome>;
  auto start = [job = std::move(job)](std::shared_ptr<Delivery> delivery) mutable {
    platform::async::submit_to_pool(
        [job = std::move(job), delivery = std::move(delivery)]() mutable {
          if (delivery->cancelled()) {
            delivery->deliver(Outcome(std::in_place_index<1>, nullptr));
            return;
          }
          try {
            delivery->deliver(Outcome(std::in_place_index<0>, job()));
          } catch (...) {
            delivery->deliver(Outcome(std::in_place_index<1>, std::current_exception()));
          }
        });
  };
  auto awaiter = platform::async::deliver_to_ui<Outcome>(std::move(start));
  Outcome outcome = co_await awaiter;
  if (outcome.index() == 1) std::rethrow_exception(std::get<1>(outcome));
  co_return std::get<0>(std::move(outcome));
}

}  // namespace quilora::update
