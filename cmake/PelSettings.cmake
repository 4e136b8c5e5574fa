# Values that the installation fixes once for all deliverables. They are cache
# variables so that a packager can set them (-DPEL_FILE_PASSPHRASE=...) without
# touching the code; every deliverable reads them from the generated header
# "pel_settings.h".

set(PEL_FILE_PASSPHRASE "qz8wpl3vx0cn,ur5yb7ea" CACHE STRING
    "Pass phrase of the encrypted site files (shared by every deliverable)")
set(PEL_CRYPT_DEFAULT_PASSWORD "Hq4vT8zLm2Wr6Kx9Bn3P" CACHE STRING
    "Password of the encryption class when none is set (empty: 20 random letters and digits per object)")
set(PEL_PLUGIN_ACCESS_CODE "Qk7#pz" CACHE STRING
    "Access code (6 characters) that the main program passes to its plug-ins")
set(PEL_HOSTS_ACCESS_CODE "hX4tR9vB2mW7qL5nK8cZ" CACHE STRING
    "Access code (20 characters) that leads the hosts editor's command line")

string(LENGTH "${PEL_PLUGIN_ACCESS_CODE}" _len)
if(NOT _len EQUAL 6)
    message(FATAL_ERROR "PEL_PLUGIN_ACCESS_CODE must be 6 characters long")
endif()
string(LENGTH "${PEL_HOSTS_ACCESS_CODE}" _len)
if(NOT _len EQUAL 20)
    message(FATAL_ERROR "PEL_HOSTS_ACCESS_CODE must be 20 characters long")
endif()
if(PEL_HOSTS_ACCESS_CODE MATCHES "[@ \t]")
    message(FATAL_ERROR "PEL_HOSTS_ACCESS_CODE must not hold '@' or blanks")
endif()

# The values become C string literals: escape backslashes and double quotes.
foreach(_var PEL_FILE_PASSPHRASE PEL_CRYPT_DEFAULT_PASSWORD PEL_PLUGIN_ACCESS_CODE PEL_HOSTS_ACCESS_CODE)
    string(REPLACE "\\" "\\\\" _esc "${${_var}}")
    string(REPLACE "\"" "\\\"" _esc "${_esc}")
    set(${_var}_C "${_esc}")
endforeach()

set(PEL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pel_settings.h.in ${PEL_GENERATED_DIR}/pel_settings.h @ONLY)
