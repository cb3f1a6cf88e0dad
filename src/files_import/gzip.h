// Undoing gzip compression (RFC 1952) with zlib, with the output cut at a bound so that a small
// compressed file can never expand without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"

namespace paceloom::files_import {

// The content of every gzip member of `compressed`, joined, at most `max` bytes of it: output beyond the
// bound is never produced and is no error. Damaged or truncated data fails with the decoder's text; bytes
// after the last member that do not start another member are ignored.
Result<std::string> gunzip(std::string_view compressed, std::size_t max);

}  // namespace paceloom::files_import
