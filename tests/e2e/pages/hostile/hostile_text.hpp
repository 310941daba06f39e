#pragma once
// Server texts that try every way into the page's markup. Each one names its field and, if the
// page ever parsed it as HTML (or followed it as an address), would push that name onto
// window.__pwned.

#include <string>

namespace e2e::hostile {

// Script that records `field` in window.__pwned.
inline std::string mark(const std::string& field) {
  return "(window.__pwned=window.__pwned||[]).push('" + field + "')";
}

// A markup-shaped text for one field: an image whose error handler runs, a script element
// closed early, an attribute broken out of, the two line separators that end a line in script
// source, an entity that must not be decoded and an opened comment.
inline std::string text(const std::string& field) {
  return field + " <img src=x onerror=\"" + mark(field) + "\"> </script><script>" + mark(field) +
         "</script> \"><svg onload=\"" + mark(field) + "\"> \u2028 \u2029 '&amp; <!--";
}

// The same without "&", "+" and "%", which a search text loses to the query's second decoding.
inline std::string query_text(const std::string& field) {
  return field + " <img src=x onerror=\"" + mark(field) + "\"> </script><script>" + mark(field) +
         "</script> \"><svg onload=\"" + mark(field) + "\"> \u2028 \u2029 <!--";
}

// An address that runs script when followed or loaded as a document.
inline std::string script_address(const std::string& field) { return "javascript:" + mark(field); }

}  // namespace e2e::hostile
