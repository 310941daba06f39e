#pragma once
// The categories tab: the public category list (fetched without a token), a form that creates
// a category and a "Delete" button per row. Writes its failures into the page's error line.

#include "frontend/src/ui/error_toast.hpp"
#include "platform/reactive/element.hpp"

namespace quilora::pages {

struct CategoriesTabProps {
  ui::ErrorSignal error_message;  // the page's; only written here
  bool operator==(const CategoriesTabProps&) const = default;
};

platform::reactive::Element CategoriesTab(const CategoriesTabProps& props);

}  // namespace quilora::pages
