#pragma once
// A page's structured-data block: a script of type "application/ld+json" whose content the
// program writes. Values are JSON-escaped, and "<" is written as \u003c so that no value can
// close the script element or open another one.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/reactive/element.hpp"

namespace quilora::ui {

// One line, no white space between tokens, members in insertion order.
std::string json_ld_text(const nlohmann::ordered_json& data);

platform::reactive::Element json_ld_script(const nlohmann::ordered_json& data);

}  // namespace quilora::ui
