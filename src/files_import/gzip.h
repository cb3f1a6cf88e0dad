// Undoing gzip compression (RFC 1952) with zlib, with the output cut at a bound so that a small
// compressed file can never expand without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/result.h"

namespace paceloom::files_import {

// The content of the first gzip member of `compressed`, at most `max` bytes of it: output beyond the
// bound is never produced and is no error. Damaged or truncated data fails with the decoder's text.
Result<std::string> gunzip(std::string_view compressed, std::size_t max);

}  // namespace paceloom::files_import
