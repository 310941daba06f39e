/*
 * Builds the home page. It first declares the document head (title, description, Open Graph and
 * Twitter card tags, canonical path). It then returns the structured-data script followed by five
 * separate section components, and only FeaturedListings fetches data.
 */
#include "frontend/src/pages/home.hpp"

#include <nlohmann/json.hpp>

#include "frontend/src/pages/featured_listings.hpp"
#include "frontend/src/pages/home_sections.hpp"
#include "frontend/src/ui/json_ld.hpp"
#include "platform/head/head.hpp"
#include "site_settings.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

constexpr const char* kTitle = "Quilora - Handmade Art & Crafts Marketplace";
constexpr const char* kShortDescription =
    "Discover unique handmade art and crafts from independent artisans worldwide.";

// ordered_json keeps keys in insertion order, so "@context" and "@type" come first in the emitted
// script. sameAs is written as an empty array rather than left out.
nlohmann::ordered_json marketplace_data() {
  nlohmann::ordered_json data;
  data["@context"] = "https://schema.org";
  data["@type"] = "Marketplace";
  data["name"] = "Quilora";
  data["description"] =
      "Handmade art and crafts marketplace connecting independent artisans with buyers "
      "worldwide.";
  data["url"] = site::kSiteUrl;
  data["sameAs"] = nlohmann::ordered_json::array();
  return data;
}

}  // namespace

Element HomePage() {
  // kTitle serves as the document, Open Graph and Twitter title. The meta description is a longer
  // text than kShortDescription, which the two social descriptions share.
  head::title(kTitle);
  head::meta_name("description",
                  "Discover unique handmade art, jewelry, ceramics, and crafts from independent "
                  "artisans worldwide on Quilora.");
  head::meta_property("og:title", kTitle);
  head::meta_property("og:description", kShortDescription);
  head::meta_property("og:type", "website");
  // og:url and the canonical link both use the root path, written relative.
  head::meta_property("og:url", "/");
  head::meta_property("og:image", "/og-image.png");
  head::meta_name("twitter:card", "summary_large_image");
  head::meta_name("twitter:title", kTitle);
  head::meta_name("twitter:description", kShortDescription);
  head::canonical("/");

  return fragment(ui::json_ld_script(marketplace_data()), component(HeroSection),
                  component(CategoryGrid), component(FeaturedListings), component(WhyQuilora),
                  component(DesktopCta));
}

}  // namespace quilora::pages
