/*
 * Makes a uniquely named directory under the system's temporary path and deletes it with its
 * contents when the object goes out of scope.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace paceloom::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "paceloom-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so the string holds the real path
    // only after this call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Gives the owner's rights back first: a test may have taken them away, and remove_all could
    // not empty the directory without them.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace paceloom::testing
