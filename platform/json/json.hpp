#pragma once
// Everything a record owner or a caller needs: field tables, reading and writing.

#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"
#include "platform/json/utf8.hpp"
#include "platform/json/write.hpp"
