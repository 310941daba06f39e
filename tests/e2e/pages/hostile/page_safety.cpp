/*
 * Runs two scripts in the window's page and brings their results back to C++. The first walks the
 * whole document and collects a text for each sign that server text was read as markup or followed
 * as an address, while the second reads back the structured-data blocks in #main. Neither script
 * changes the page, so they can run in either order, any number of times. The findings script
 * reads the element with id "main", so the window must already show a page that has one.
 */
#include "tests/e2e/pages/hostile/page_safety.hpp"

namespace e2e::hostile {

namespace {

// Runs in the page; returns the findings as a list of texts.
constexpr const char* kFindings = R"JS(
const findings = [];
if (window.__pwned !== undefined) findings.push('script ran for ' + JSON.stringify(window.__pwned));
const main = document.getElementById('main');
const addressAttributes = ['href', 'src', 'srcset', 'action', 'formaction', 'xlink:href', 'poster', 'data'];
for (const element of document.querySelectorAll('*')) {
  for (const attribute of element.attributes) {
    const name = attribute.name.toLowerCase();
    if (name.startsWith('on')) findings.push(element.localName + ' carries ' + name + '=' + attribute.value);
    if (!addressAttributes.includes(name)) continue;
    // An image's source is the server's as it came; loading it never runs script (window.__pwned tells).
    if (element.localName === 'img' && name === 'src') continue;
    // As the URL parser reads it: tabs and line breaks dropped, leading controls and spaces trimmed.
    const address = attribute.value.replace(/[\t\n\r]/g, '').replace(/^[\u0000-\u0020]+/, '').toLowerCase();
    if (address.startsWith('javascript:') || address.startsWith('vbscript:')) {
      findings.push(element.localName + ' ' + name + '=' + attribute.value);
    }
  }
}
for (const element of main.querySelectorAll('img[src="x"], iframe, object, embed, style, base, frame, template')) {
  findings.push('element ' + element.localName + ' in #main');
}
// The program's own icons are in the navigation bar; any other svg came from markup.
for (const element of main.querySelectorAll('svg')) {
  if (element.closest('nav.navbar') === null) findings.push('svg outside the navigation bar');
}
for (const element of document.head.children) {
  if (!['title', 'meta', 'link'].includes(element.localName)) findings.push('head holds ' + element.localName);
}
let pageScripts = 0;
for (const element of document.querySelectorAll('script')) {
  if (main.contains(element)) {
    if (element.type !== 'application/ld+json') findings.push('script element in #main: ' + element.outerHTML.slice(0, 120));
    else if (element.children.length !== 0) findings.push('structured data holds elements');
    else {
      try { JSON.parse(element.textContent); } catch (error) { findings.push('structured data does not parse: ' + error.message); }
    }
  } else {
    ++pageScripts;
  }
}
// Outside #main only the page template's interpreter stands.
if (pageScripts !== 1) findings.push(pageScripts + ' script elements outside #main');
return findings;
)JS";

// Keeps one entry per block, in document order, with null for a block that fails to parse, so the
// count still matches the blocks on the page; for example, two blocks whose second is cut short
// give [{...}, null].
constexpr const char* kJsonLd = R"JS(
return Array.from(document.querySelectorAll('#main script[type="application/ld+json"]')).map(element => {
  try { return JSON.parse(element.textContent); } catch (error) { return null; }
});
)JS";

}  // namespace

std::vector<std::string> unsafe_findings(WindowProcess& window) {
  // The script only ever pushes strings, so the result is an array of texts; nlohmann's get throws
  // type_error if the eval result has any other shape.
  return window.eval(kFindings).get<std::vector<std::string>>();
}

// Hands the array back without conversion, so callers can compare whole blocks or look for null
// entries.
nlohmann::json json_ld_blocks(WindowProcess& window) { return window.eval(kJsonLd); }

}  // namespace e2e::hostile
