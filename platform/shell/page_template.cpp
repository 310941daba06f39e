#include "platform/shell/page_template.hpp"

namespace platform::shell {

std::string page_template() {
  std::string page =
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      // The page's stylesheet link only arrives with the first content; fetching it now overlaps
      // the load with the first render. A preload is not applied, so nothing is styled twice.
      "<link rel=\"preload\" href=\"/style.css\" as=\"style\">\n"
      "</head>\n"
      "<body>\n"
      "<div id=\"main\"></div>\n"
      "<script>\n";
  page += interpreter_script();
  page +=
      "</script>\n"
      "</body>\n"
      "</html>\n";
  return page;
}

}  // namespace platform::shell
