# The maker's addresses and the release hosts: cache variables that the native side and the page both take
# from one build. Their product defaults live in config/build_constants.json rather than here because the
# page's tests run without CMake (`npm test`) and read that same file; a -D on a cache variable overrides
# its default for both sides of one build. cmake/shell.cmake hands the values to the page build.

set(PACELOOM_BUILD_CONSTANTS_FILE ${CMAKE_SOURCE_DIR}/config/build_constants.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PACELOOM_BUILD_CONSTANTS_FILE})
file(READ ${PACELOOM_BUILD_CONSTANTS_FILE} _paceloom_build_defaults)

function(paceloom_build_constant name description)
  string(JSON default GET "${_paceloom_build_defaults}" ${name})
  set(${name} "${default}" CACHE STRING "${description}")
endfunction()

paceloom_build_constant(PACELOOM_FEEDBACK_ADDRESS "The maker's feedback e-mail address")
paceloom_build_constant(PACELOOM_SUPPORT_URL "The maker's support page")
paceloom_build_constant(PACELOOM_PRIVACY_URL "The maker's privacy page")
paceloom_build_constant(PACELOOM_RELEASE_HOSTS "Release hosts the updater asks in order; the first is the page's release host")
paceloom_build_constant(PACELOOM_DOI_RESOLVER "Address a DOI is appended to for its web link")

# The page build's environment: the names vite.config.ts reads. The hosts' list separator is spelled as a
# generator expression so that it reaches the build command as one argument.
string(REPLACE ";" "$<SEMICOLON>" _paceloom_hosts_arg "${PACELOOM_RELEASE_HOSTS}")
set(PACELOOM_PAGE_BUILD_ENV
    PACELOOM_FEEDBACK_ADDRESS=${PACELOOM_FEEDBACK_ADDRESS}
    PACELOOM_SUPPORT_URL=${PACELOOM_SUPPORT_URL}
    PACELOOM_PRIVACY_URL=${PACELOOM_PRIVACY_URL}
    PACELOOM_RELEASE_HOSTS=${_paceloom_hosts_arg}
    PACELOOM_DOI_RESOLVER=${PACELOOM_DOI_RESOLVER})
