/*
 * Derives a product page's head tags and its JSON-LD block from one listing. Descriptions are cut
 * with first_characters so that no UTF-8 sequence is split. The JSON-LD text is assembled by hand,
 * line by line, and each value goes through the shared JSON-LD string escaping.
 */
#include "frontend/src/pages/catalogue/product_head.hpp"

#include <charconv>
#include <iterator>

#include <nlohmann/json.hpp>

#include "frontend/src/ui/json_ld.hpp"
#include "platform/head/head.hpp"

namespace quilora::pages::catalogue {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

// A JSON string literal, quotes included, escaped as every other structured-data block is.
std::string json_string(const std::string& value) {
  return ui::json_ld_text(nlohmann::ordered_json(value));
}

std::string two_decimals(std::int64_t cents) {
  char digits[400];  // enough for any double in fixed notation
  const double amount = static_cast<double>(cents) / 100.0;
  // For example, 1999 cents becomes 19.99 and 5 cents becomes 0.05. The returned pointer marks the
  // end of the written digits, since no terminator is written.
  const auto result =
      std::to_chars(std::begin(digits), std::end(digits), amount, std::chars_format::fixed, 2);
  return std::string(digits, result.ptr);
}

}  // namespace

std::string first_characters(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Continuation bytes match the pattern 10xxxxxx, so skipping them means `i` stops only on a
    // character's first byte. For "héllo" with count 2, the cut lands on the first byte of the
    // first l, which gives "hé".
    if ((byte & 0xC0) == 0x80) continue;  // inside a character
    if (seen == count) return std::string(text.substr(0, i));
    ++seen;
  }
  // Reached when the text has at most `count` characters, and also when the text is empty.
  return std::string(text);
}

void declare_product_head(const api::ListingDetail& listing) {
  const std::string title = listing.title + " - Quilora";
  // The Open Graph and Twitter descriptions get 200 characters, while the description meta gets
  // 160.
  const std::string short_description = first_characters(listing.description, 200);
  const std::string path = "/listings/" + listing.id;
  head::title(title);
  head::meta_name("description", first_characters(listing.description, 160));
  head::meta_property("og:title", title);
  head::meta_property("og:description", short_description);
  head::meta_property("og:type", "product");
  head::meta_property("og:url", path);
  head::meta_name("twitter:card", "summary_large_image");
  head::meta_name("twitter:title", title);
  head::meta_name("twitter:description", short_description);
  head::canonical(path);
}

std::string product_json_ld(const api::ListingDetail& listing) {
  std::string description = listing.description;
  for (char& c : description) {
    if (c == '"') c = '\'';
  }
  const std::string top(12, ' ');
  const std::string inner(16, ' ');
  std::string text = "{\n";
  text += top + "\"@context\": \"https://schema.org\",\n";
  text += top + "\"@type\": \"Product\",\n";
  text += top + "\"name\": " + json_string(listing.title) + ",\n";
  text += top + "\"description\": " + json_string(description) + ",\n";
  text += top + "\"offers\": {\n";
  text += inner + "\"@type\": \"Offer\",\n";
  text += inner + "\"price\": " + json_string(two_decimals(listing.price.amount)) + ",\n";
  text += inner + "\"priceCurrency\": " + json_string(listing.price.currency) + ",\n";
  text += inner + "\"availability\": \"https://schema.org/InStock\"\n";
  text += top + "}\n";
  text += std::string(8, ' ') + "}";
  return text;
}

Element product_json_ld_script(const api::ListingDetail& listing) {
  return script({type("application/ld+json"), inner_html(product_json_ld(listing))});
}

}  // namespace quilora::pages::catalogue
