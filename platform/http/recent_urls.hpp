#pragma once
// URL texts this thread read lately, with what they read as. Both readers are pure functions
// of the text, and a client's URLs repeat (a page visited again, the first page of a list),
// so a repeat skips them. Only texts that read as an http(s) address libcurl accepts are kept.

#include <optional>
#include <string_view>

#include "platform/http/connect_target.hpp"
#include "platform/http/url.hpp"

namespace platform::http {

struct ReadUrl {
  Url url;
  ConnectTarget target;  // a handle of its own
};

std::optional<ReadUrl> recall_url(std::string_view text);

void remember_url(std::string_view text, const Url& url, const ConnectTarget& target);

}  // namespace platform::http
