#include "platform/shell/page_template.hpp"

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
  if (!content.empty()) {
    page += "<script type=\"application/json\" id=\"quilora-content\">";
    page += content;
    page += "</script>\n";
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
