#include "platform/shell/page_template.hpp"

namespace platform::shell {

std::string page_template() {
  std::string page =
      "<!DOCTYPE html>\n"
      "<html>\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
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
