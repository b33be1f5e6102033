# SPDX-License-Identifier: MIT
# `cpack -G DEB` in the build directory: rmcodes_<version>_<arch>.deb with the tool, its man
# pages and the README, and rmcodes-dev_<version>_<arch>.deb with the codes library, its
# headers and its CMake and pkg-config files.
set(CPACK_PACKAGE_NAME rmcodes)
set(CPACK_PACKAGE_VENDOR "The rmcodes developers")
set(CPACK_PACKAGE_CONTACT "The rmcodes developers <rmcodes@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool dev)  # and python, below, when the module is built
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Each package's first line of description is its own synopsis: CPack puts the project's
# summary in front of a package's description unless the summary is its own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME rmcodes)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "interactive tool for Reed-Muller codes
rmcodes works with Reed-Muller codes RM(r,m) and the Boolean functions
behind them, through menus whose screens speak Bulgarian in Latin letters.
It turns Boolean polynomials into truth vectors and back, lists the
parameters of RM codes and finds codes that correct t errors, and decodes
received words by Reed's majority logic and, for RM(2,m), by a multi-step
majority vote over flats.
.
The package also holds rmcodes-lab, its companion for the command line:
batch decoding, every step of a decoding, error-rate simulation over a
binary symmetric or Gaussian channel (on one machine or in shards over a
cluster), and RM(1,m) by the Hadamard transform.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME rmcodes-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "Reed-Muller codes library for C++ (development files)
The computing cores of rmcodes as a C++20 library: truth vectors of Boolean
polynomials and their algebraic normal forms, the parameters of RM(r,m),
Reed's majority-logic decoder and the flat-vote decoder of RM(2,m), which
report a tied vote instead of deciding it silently.
.
This package holds the static library, its headers, a CMake package
(find_package(rmcodes), target rmcodes::codes) and a pkg-config file.")
# python3-rmcodes, when the module is built: for the python3 it was built against.
if(TARGET rmcodes_python)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-rmcodes)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  math(EXPR next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3 (>= ${Python3_VERSION_MAJOR}.\
${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-distributed, python3-matplotlib")
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Reed-Muller codes on numpy arrays for Python 3
The codes library of rmcodes as the Python module rmcodes: the codes
RM(r,m), encoding and decoding of whole numpy arrays of words on every core
by Reed's majority logic, the flat-vote decoder of RM(2,m) and the Hadamard
transform, which report a tied vote as undecodable instead of deciding it
silently; Boolean polynomials and truth vectors, code parameters, Walsh
spectra and every step of a decoding.
.
Its error-rate simulation gives the rows of rmcodes-lab simulate, in shards
that merge into one run, also over a Dask cluster.")
endif()
include(CPack)
