#pragma once
// What a page must never show after server text reached it: script that ran (window.__pwned),
// elements that only markup could have made, handler attributes, script addresses in links and
// images, script elements other than the program's structured-data blocks, and structured data
// that no longer reads as JSON.

#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/bench/window_process.hpp"

namespace e2e::hostile {

// Every finding, one text each; empty when the page is sound.
std::vector<std::string> unsafe_findings(WindowProcess& window);

// The structured-data blocks in #main, each read back with JSON.parse in the page (null for a
// block that does not parse).
nlohmann::json json_ld_blocks(WindowProcess& window);

}  // namespace e2e::hostile
