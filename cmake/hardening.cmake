# The release build is hardened the way Debian builds its own packages (dpkg-buildflags with
# hardening=+all): fortified libc calls, stack protector and stack clash protection, control-flow
# protection where the processor has it, format strings checked, a position-independent program, and
# relocations made read-only at start-up (full RELRO, immediate binding).
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection
                      -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
    add_compile_options(-fcf-protection)
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
