#pragma once
// What the front checks of a request's framing before it answers it: the
// header fields as the HTTP library parsed them, the version and the target.
// A request that could be read two ways by two servers (a second
// Content-Length, a field name with a space before its colon, a control
// character, a folded line) is refused whole, so nothing after it on the
// connection is ever taken for a request of its own.

#include <string>
#include <string_view>
#include <vector>

namespace pz {

struct HeaderField {
    std::string name;   // as sent, bytes between the line start and the colon
    std::string value;  // may hold a NUL: its size is the value's own
};

// Empty when the request may be answered, else why it is refused (for the
// 400 reply's body).
std::string framingError(const std::vector<HeaderField>& fields, std::string_view version, std::string_view target);

}  // namespace pz
