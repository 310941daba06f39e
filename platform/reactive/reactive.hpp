#pragma once
// Everything a page author needs from the runtime in one include.

#include "platform/reactive/element.hpp"
#include "platform/reactive/error_boundary.hpp"
#include "platform/reactive/event.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"
#include "platform/reactive/runtime.hpp"
#include "platform/reactive/signal.hpp"
