#pragma once
// What an endpoint answers: a status and a JSON body. Every answer has a body, errors included,
// because clients treat an empty 2xx body as a failure.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quilora::mock::demo {

struct Reply {
  int status = 200;
  nlohmann::json body = nlohmann::json::object();
  std::vector<std::pair<std::string, std::string>> headers;
};

inline Reply ok(nlohmann::json body) { return {200, std::move(body), {}}; }
inline Reply created(nlohmann::json body) { return {201, std::move(body), {}}; }
inline Reply fail(int status, std::string message) {
  return {status, nlohmann::json{{"error", std::move(message)}}, {}};
}

}  // namespace quilora::mock::demo
