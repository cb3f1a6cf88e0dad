// Room for a text of many megabytes, such as every activity written as JSON. Filling fresh memory costs a
// page fault per 4 KiB page, and where a fault is dear (a virtual machine) that costs several times the
// writing itself (47 MB: about 300 ms of faults against 25 ms with huge pages, measured here). So the room
// of a large text is offered to the kernel for huge pages; where it has none on request, nothing changes.
#pragma once

#include <cstddef>
#include <string>

namespace paceloom {

// Below this a text gains nothing from huge pages (one huge page is 2 MiB).
inline constexpr std::size_t kLargeTextBytes = 4u << 20;

// text.reserve(bytes), asking for huge pages when the room is large.
void reserve_large(std::string& text, std::size_t bytes);

}  // namespace paceloom
