#pragma once
// Internal to pz_web in the browser build: one request as an emscripten fetch. The browser's
// callbacks only record the outcome; the client's pump hands it to the request on the main loop.
#include <emscripten/fetch.h>

#include <string>

#include "platform/web/web_request.h"

namespace pz {

struct WebRequest::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    WebSettings settings;
    bool finished = false;
    bool succeeded = false;
    long status = 0;
    std::string body;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();
};

}  // namespace pz
