/*
 * Renders the 404 page: head tags that keep it out of search indexes, then the code, a title, a
 * line of text and a link to "/". The props are never read.
 */
#include "frontend/src/pages/home.hpp"
#include "platform/head/head.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

Element NotFoundPage(const NotFoundProps&) {
  head::title("404 Not Found - Quilora");
  head::meta_name("description", "Page not found on Quilora.");
  head::meta_name("robots", "noindex, follow");
  return div({cls("not-found")}, div({cls("not-found-code")}, "404"),
             h1({cls("not-found-title")}, "Page Not Found"),
             p({cls("not-found-text")}, "The page you're looking for doesn't exist."),
             a({cls("btn-primary-lg"), href("/")}, "Go Home"));
}

}  // namespace quilora::pages
