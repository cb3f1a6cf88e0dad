// Ownership of C library handles: `std::unique_ptr<T, Free<destroy>>` frees the handle at scope end, and a
// null handle is never passed to the destroy function.
//
//   using CurlPtr = std::unique_ptr<CURL, Free<curl_easy_cleanup>>;
#pragma once

namespace paceloom {

template <auto Fn>
struct Free {
    template <class P>
    void operator()(P* p) const noexcept {
        if (p) Fn(p);
    }
};

}  // namespace paceloom
