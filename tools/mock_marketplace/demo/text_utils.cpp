/*
 * ASCII-only text helpers for trimming, lower-casing, case-insensitive search and turning titles
 * into URL slugs.
 */
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

// These are the six C white-space characters. Bytes outside ASCII are never space and never
// alphanumeric.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string to_lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// Both sides are lower-cased copies, and an empty needle is always found.
bool contains_ignoring_case(std::string_view haystack, std::string_view needle) {
  return to_lower_ascii(haystack).find(to_lower_ascii(needle)) != std::string::npos;
}

std::string slugify(std::string_view text) {
  std::string slug;
  // A dash is owed after any run of non-alphanumeric bytes. It is written only before the next
  // kept character, and only once something has been kept, so "  A--b! " gives "a-b".
  bool pending_dash = false;
  for (char c : text) {
    if (is_alnum(c)) {
      if (pending_dash && !slug.empty()) slug.push_back('-');
      pending_dash = false;
      slug.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    } else {
      pending_dash = true;
    }
  }
  return slug;
}

}  // namespace quilora::mock::demo
