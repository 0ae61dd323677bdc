# The header-only packages of the analysis layer and the tool (nlohmann-json,
# Eigen, CLI11) for the Windows cross builds.
#
# The Debian packages install them for the build machine, under /usr/include,
# and the cross toolchains search their own root only.  Their headers need
# nothing but the C++ standard library, so the cross build may use them, but
# /usr/include itself must not reach the cross compiler's search path (the
# build machine's C library headers would shadow mingw-w64's).  Each package
# gets a directory of its own in the build tree holding a link to its headers
# alone, and an imported target of the name its package configuration gives.
function(velk_host_header_package target dir headers)
  if(NOT EXISTS "${headers}")
    message(FATAL_ERROR "${target}: no headers at ${headers} (scripts/deps.sh lists the package)")
  endif()
  set(root "${PROJECT_BINARY_DIR}/host-headers/${target}")
  string(REPLACE "::" "_" root "${root}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${headers}" "${root}/${dir}" SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${root}")
endfunction()

set(VELK_HOST_INCLUDE_DIR /usr/include CACHE PATH
    "Where the build machine's header-only packages are (nlohmann, CLI, eigen3/Eigen)")
velk_host_header_package(nlohmann_json::nlohmann_json nlohmann "${VELK_HOST_INCLUDE_DIR}/nlohmann")
velk_host_header_package(CLI11::CLI11 CLI "${VELK_HOST_INCLUDE_DIR}/CLI")
# eigen3/ holds Eigen's headers alone (Eigen/ and unsupported/Eigen/).
if(NOT EXISTS "${VELK_HOST_INCLUDE_DIR}/eigen3/Eigen/Dense")
  message(FATAL_ERROR "Eigen3::Eigen: no headers at ${VELK_HOST_INCLUDE_DIR}/eigen3")
endif()
add_library(Eigen3::Eigen INTERFACE IMPORTED GLOBAL)
set_target_properties(Eigen3::Eigen PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VELK_HOST_INCLUDE_DIR}/eigen3")
