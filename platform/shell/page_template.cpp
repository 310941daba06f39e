#include "platform/shell/page_template.hpp"

#include <algorithm>

namespace platform::shell {

std::string page_template(std::string_view content) {
  std::string page =
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      // The page's stylesheet link only arrives with the content at the end of the body; fetching
      // it now overlaps its load with the parse. A preload is not applied, so nothing is styled twice.
      "<link rel=\"preload\" href=\"/style.css\" as=\"style\">\n"
      "</head>\n"
      "<body>\n"
      "<div id=\"main\"></div>\n";
  const std::size_t pieces = content.size() / kContentPieceBytes + 1;
  page.reserve(page.size() + content.size() + pieces * 80 + interpreter_script().size() + 64);
  while (!content.empty()) {
    std::size_t cut = std::min(content.size(), kContentPieceBytes);
    // Back to the start of a character: the parser decodes the whole document as UTF-8.
    while (cut < content.size() && cut > 0 && (static_cast<unsigned char>(content[cut]) & 0xC0) == 0x80) --cut;
    if (cut == 0) cut = std::min(content.size(), kContentPieceBytes);
    page += "<script type=\"application/json\" class=\"quilora-content\">";
    page += content.substr(0, cut);
    page += "</script>\n";
    content.remove_prefix(cut);
  }
  page += "<script>\n";
  page += interpreter_script();
  page +=
      "</script>\n"
      "</body>\n"
      "</html>\n";
  return page;
}

}  // namespace platform::shell
