#pragma once
// Finished calls' libcurl easy handles, kept for the next calls: a fresh handle costs its
// buffers' allocation and libcurl's defaults on every call. A handle comes back reset (no
// option, header list or callback of the call that used it survives) and out of any multi
// handle. Safe from any thread.

#include <curl/curl.h>

namespace platform::http {

// A reset handle (or a new one); nullptr when libcurl cannot make one.
CURL* acquire_easy_handle();

// Takes back a handle no multi handle holds; it is reset here.
void release_easy_handle(CURL* handle);

}  // namespace platform::http
