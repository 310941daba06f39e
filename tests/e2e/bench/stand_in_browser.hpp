#pragma once
// A desktop whose default web browser only notes each address it is given, one a line, in
// "opened.txt" of the window's scratch folder: links that leave the window can be checked.

#include <filesystem>
#include <string>

namespace e2e {

// Installs the browser under `scratch` (its data and config folders); a window's `prepare` step.
void install_stand_in_browser(const std::filesystem::path& scratch);

// What the browser was asked to open once it holds `lines` addresses (or what it holds at a
// generous deadline).
std::string opened_addresses(const std::filesystem::path& scratch, int lines);

}  // namespace e2e
