// Where WebKit paints the page. Its default paints tiles with Skia on the GPU, on worker threads that
// each hold a GL context and a cache of GPU resources. Without a GPU, Mesa runs that GL on the CPU:
// the contexts and caches then sit in the web process's own memory, tens of MB for a page of charts,
// and the painting is done on the CPU all the same. So without a GPU the web process is told to paint
// with Skia's CPU painting, as browsers leave GPU painting to real GPUs.
//
// CPU painting draws every tile it repaints into a fresh zeroed buffer of a megabyte. WebKit's own
// allocator hands freed memory back to the system within moments, so each repaint faulted the pages of its
// buffers in anew: a view shown over ten years of data spent much of its first frame there, the more the
// taller the view. The system's allocator keeps those pages for the next buffers, so the web processes that
// paint on the CPU are told to use it, with two arenas.
#pragma once

#include <filesystem>

namespace paceloom::shell {

// Whether the machine has a GPU a program can render with: a DRM render node (renderD*) in `dri_dir`.
bool has_render_node(const std::filesystem::path& dri_dir = "/dev/dri");

// Without a render node in `dri_dir`, sets WebKit's CPU painting for the web processes started after it, and
// with it the system's allocator, unless the user chose either of their own in the environment. Call before
// any thread starts.
void choose_painting(const std::filesystem::path& dri_dir = "/dev/dri");

}  // namespace paceloom::shell
