#pragma once
// The marketplace API client in one include: the request forms, the 28 operations and the
// records they read.

#include "frontend/src/api/account.hpp"
#include "frontend/src/api/admin.hpp"
#include "frontend/src/api/api_base.hpp"
#include "frontend/src/api/api_error.hpp"
#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/api/records/records.hpp"
#include "frontend/src/api/rest_client.hpp"
#include "frontend/src/api/token_rules.hpp"
#include "frontend/src/api/url_parts.hpp"
