#pragma once
// Sending requests: perform() blocks its caller (any thread); fetch() is awaited by a task
// on the UI thread, runs on the HTTP driver thread, and is aborted at once when the
// awaiting task is destroyed (the connection closes; nothing is delivered).

#include <stop_token>

#include "platform/async/task.hpp"
#include "platform/http/transfer.hpp"

namespace platform::http {

Result perform(Request request, std::stop_token stop = {});

platform::async::Task<Result> fetch(Request request);

}  // namespace platform::http
