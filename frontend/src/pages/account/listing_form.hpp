#pragma once
// The new-listing form that the "my listings" page shows under its header. Submitting it
// (signed in, with a price that parses) sends one create request with the seller's token; on
// success it asks its owner to close it, on failure it writes the error's text into the
// owner's error message and stays open with everything as typed.

#include <optional>
#include <string>

#include "platform/reactive/element.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::pages {

struct ListingFormProps {
  platform::reactive::Callback<> on_close;  // after Cancel and after a listing was created
  platform::reactive::Signal<std::optional<std::string>> error_message;  // the owner's
  bool operator==(const ListingFormProps&) const = default;
};

platform::reactive::Element ListingForm(const ListingFormProps& props);

}  // namespace quilora::pages
