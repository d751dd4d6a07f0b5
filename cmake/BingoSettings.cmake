# Reads the build settings file (KEY=VALUE lines), checks every value's form, and generates the
# header the build constants are compiled from. Values are never printed.
set(BINGO_SETTINGS_FILE "${PROJECT_SOURCE_DIR}/config/development.settings" CACHE FILEPATH
    "Build settings: addresses, keys, secrets and ids per edition and server")
option(BINGO_ALLOW_DEVELOPMENT_SETTINGS
       "Let a release build use the development settings (for testing the release logic only)" OFF)

if(NOT EXISTS "${BINGO_SETTINGS_FILE}")
  message(FATAL_ERROR "BINGO_SETTINGS_FILE ${BINGO_SETTINGS_FILE} does not exist")
endif()
# Reads a settings file into variables <prefix><NAME>; gives the names read in <prefix>NAMES.
function(bingo_read_settings file prefix)
  file(STRINGS "${file}" _lines)
  set(_names "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^[ \t]*#" OR _line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(NOT _line MATCHES "^([A-Z0-9_]+)=(.*)$")
      message(FATAL_ERROR "${file}: a line is not KEY=VALUE")
    endif()
    set(${prefix}${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    list(APPEND _names "${CMAKE_MATCH_1}")
  endforeach()
  set(${prefix}NAMES "${_names}" PARENT_SCOPE)
endfunction()

bingo_read_settings("${BINGO_SETTINGS_FILE}" _setting_)

# Settings that sign or identify the app to a backend or SDK, and the addresses of the servers.
set(_secret_names "(KEY|SECRET)(_[A-Z]+)?$|_APP_ID$|_ANALYTICS_ID_")
set(_server_url_names "SERVER_URL_|_BASE_URL$|^SUPPORT_URL_|^EVENT_ANALYTICS_SERVER$")

# A release build must not ship the development values, whatever the file says about itself (a
# copy of the development file without its marker line is still the development file), and it
# talks to its servers over https only. Names are reported, values never.
if(NOT BINGO_DEBUG AND NOT BINGO_ALLOW_DEVELOPMENT_SETTINGS)
  bingo_read_settings("${PROJECT_SOURCE_DIR}/config/development.settings" _dev_)
  set(_dev_secrets "")
  foreach(_name IN LISTS _dev_NAMES)
    if(_name MATCHES "${_secret_names}")
      list(APPEND _dev_secrets "${_dev_${_name}}")
    endif()
  endforeach()
  set(_reused "")
  set(_plain "")
  foreach(_name IN LISTS _setting_NAMES)
    if(_name MATCHES "${_secret_names}" AND "${_setting_${_name}}" IN_LIST _dev_secrets)
      list(APPEND _reused "${_name}")
    endif()
    if(_name MATCHES "${_server_url_names}" AND NOT _setting_${_name} MATCHES "^https://")
      list(APPEND _plain "${_name}")
    endif()
  endforeach()
  set(_refusals "")
  if(_setting_DEVELOPMENT_VALUES)
    string(APPEND _refusals "\n  the file is marked as development settings")
  endif()
  if(_reused)
    list(JOIN _reused ", " _reused_text)
    string(APPEND _refusals "\n  these hold a development value: ${_reused_text}")
  endif()
  if(_plain)
    list(JOIN _plain ", " _plain_text)
    string(APPEND _refusals "\n  these server addresses are not https: ${_plain_text}")
  endif()
  if(_refusals)
    message(FATAL_ERROR
      "A release build (BINGO_DEBUG=OFF) cannot use the settings in ${BINGO_SETTINGS_FILE}:${_refusals}\n"
      "Pass the real values with -DBINGO_SETTINGS_FILE=<file outside the repository>.")
  endif()
endif()

set(_alnum "^[A-Za-z0-9]+$")
set(_hex "^[0-9a-f]+$")
# CMake's expressions have no counted repeats: spell the 8-4-4-4-12 groups out.
string(REPEAT "[0-9a-fA-F]" 4 _x4)
set(_guid "^${_x4}${_x4}-${_x4}-${_x4}-${_x4}-${_x4}${_x4}${_x4}$")
# name | pattern | length (0: any)
set(_checks
  "APPLE_ID|^[0-9]+$|10"
  "GP_SERVER_URL_TEST|/api/$|0" "GP_SERVER_URL_RELEASE|/api/$|0" "SM_SERVER_URL_TEST|/api/$|0" "SM_SERVER_URL_RELEASE|/api/$|0"
  "GP_SERVER_KEY|${_alnum}|32" "SM_SERVER_KEY|${_alnum}|32"
  "GP_GENERAL_BASE_URL|^https://.*/$|0" "SM_GENERAL_BASE_URL|^https://.*/$|0"
  "GP_GENERAL_APP_KEY|${_alnum}|16" "SM_GENERAL_APP_KEY|${_alnum}|16"
  "GP_GENERAL_SECRET_KEY|${_alnum}|32" "SM_GENERAL_SECRET_KEY|${_alnum}|32"
  "GP_CHARGE_APP_KEY_TEST|${_alnum}|16" "GP_CHARGE_APP_KEY_RELEASE|${_alnum}|16"
  "SM_CHARGE_APP_KEY_TEST|${_alnum}|16" "SM_CHARGE_APP_KEY_RELEASE|${_alnum}|16"
  "GP_CHARGE_APP_SECRET_TEST|${_alnum}|32" "GP_CHARGE_APP_SECRET_RELEASE|${_alnum}|32"
  "SM_CHARGE_APP_SECRET_TEST|${_alnum}|32" "SM_CHARGE_APP_SECRET_RELEASE|${_alnum}|32"
  "SUPPORT_URL_TEST|^https://.*/$|0" "SUPPORT_URL_RELEASE|^https://.*/$|0"
  "SUPPORT_APP_KEY_TEST|${_alnum}|16" "SUPPORT_APP_KEY_RELEASE|${_alnum}|16"
  "SUPPORT_APP_SECRET_TEST|${_alnum}|32" "SUPPORT_APP_SECRET_RELEASE|${_alnum}|32"
  "EVENT_ANALYTICS_ID_DEBUG|${_hex}|32" "EVENT_ANALYTICS_ID_RELEASE|${_hex}|32"
  "EVENT_ANALYTICS_SERVER|^https://|0"
  "GP_CRASH_REPORT_APP_ID|${_hex}|10" "SM_CRASH_REPORT_APP_ID|${_hex}|10"
  "GP_ATTRIBUTION_DEV_KEY|${_alnum}|22" "SM_ATTRIBUTION_DEV_KEY|${_alnum}|22"
  "GP_PUSH_APP_KEY|${_guid}|0" "SM_PUSH_APP_KEY|${_guid}|0"
  "GP_EMAIL|^[^@ ]+@[^@ ]+$|0" "SM_EMAIL|^[^@ ]+@[^@ ]+$|0"
  "GP_STORE_PAGE|\\{0\\}|0" "SM_STORE_PAGE|\\{0\\}|0"
  "GP_PRIVACY_SERVICE_URL|^https?://|0" "SM_PRIVACY_SERVICE_URL|^https?://|0"
  "GP_PRIVACY_POLICY_URL|^https?://|0" "SM_PRIVACY_POLICY_URL|^https?://|0")
set(BINGO_SETTINGS_CONTENT "")
foreach(_check IN LISTS _checks)
  string(REPLACE "|" ";" _parts "${_check}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _pattern)
  list(GET _parts 2 _length)
  if(NOT DEFINED _setting_${_name})
    message(FATAL_ERROR "${BINGO_SETTINGS_FILE}: ${_name} is missing")
  endif()
  set(_value "${_setting_${_name}}")
  string(LENGTH "${_value}" _actual)
  if(NOT _value MATCHES "${_pattern}" OR (_length GREATER 0 AND NOT _actual EQUAL _length))
    message(FATAL_ERROR "${BINGO_SETTINGS_FILE}: ${_name} does not have the required form")
  endif()
  if(_value MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${BINGO_SETTINGS_FILE}: ${_name} holds a quote or a backslash")
  endif()
  string(APPEND BINGO_SETTINGS_CONTENT "inline constexpr const char* ${_name} = \"${_value}\";\n")
endforeach()
if(_setting_DEVELOPMENT_VALUES)
  set(BINGO_DEVELOPMENT_VALUES_VALUE true)
else()
  set(BINGO_DEVELOPMENT_VALUES_VALUE false)
endif()
if(BINGO_EDITION STREQUAL "SM")
  set(BINGO_SAMSUNG_EDITION_VALUE true)
else()
  set(BINGO_SAMSUNG_EDITION_VALUE false)
endif()
