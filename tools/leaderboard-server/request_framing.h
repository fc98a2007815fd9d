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

// Where a field's name and value lie in the request header as the library
// left it in its buffer, as offsets from the header's first byte (npos when
// outside it). The library ends each line, and the name at its colon, with
// NULs written in place.
struct FieldPlace {
    static constexpr std::size_t npos = std::string_view::npos;
    std::size_t name = npos, nameSize = 0, value = npos, valueSize = 0;
};

// The library cuts a value at a NUL and drops the rest of its line, and
// moves a folded line, joined onto the name, out of the header. Either
// leaves bytes in `header` that no field accounts for: empty when there are
// none, else why the request is refused. `lineEnd` is where the request
// line's text ends. Line ends must all be CRLF or all LF: a NUL just before
// a line end is told only by its length.
std::string hiddenBytesError(std::string_view header, std::size_t lineEnd, const std::vector<FieldPlace>& fields);

}  // namespace pz
