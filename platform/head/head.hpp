#pragma once
// Page-head elements: the document title, meta and link elements. A component declares them
// while it renders; they stay in the head while it is shown (and not suspended) and go with
// it. Across components they come in tree order; the last title declared wins.
//
//   Element CartPage() {
//     head::title("Cart | Quilora");
//     head::meta_name("description", "Your cart");
//     head::canonical("/cart");
//     return div(...);
//   }

#include <string>
#include <utility>
#include <vector>

namespace platform::head {

using Attributes = std::vector<std::pair<std::string, std::string>>;

void title(std::string text);
// A meta element with exactly these attributes, in this order.
void meta(Attributes attrs);
// <meta name=NAME content=CONTENT>
void meta_name(std::string name, std::string content);
// <meta property=PROPERTY content=CONTENT> (Open Graph)
void meta_property(std::string property, std::string content);
// A link element with exactly these attributes, in this order.
void link(Attributes attrs);
// <link rel="stylesheet" href=HREF>
void stylesheet(std::string href);
// <link rel="canonical" href=HREF>
void canonical(std::string href);

}  // namespace platform::head
