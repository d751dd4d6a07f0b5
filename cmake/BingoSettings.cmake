# Reads the build settings file (KEY=VALUE lines), checks every value's form, and generates the
# header the build constants are compiled from. Values are never printed.
set(BINGO_SETTINGS_FILE "${PROJECT_SOURCE_DIR}/config/development.settings" CACHE FILEPATH
    "Build settings: addresses, keys, secrets and ids per edition and server")
option(BINGO_ALLOW_DEVELOPMENT_SETTINGS
       "Let a release build use the development settings (for testing the release logic only)" OFF)

if(NOT EXISTS "${BINGO_SETTINGS_FILE}")
  message(FATAL_ERROR "BINGO_SETTINGS_FILE ${BINGO_SETTINGS_FILE} does not exist")
endif()
file(STRINGS "${BINGO_SETTINGS_FILE}" _lines)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^[ \t]*#" OR _line MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT _line MATCHES "^([A-Z0-9_]+)=(.*)$")
    message(FATAL_ERROR "${BINGO_SETTINGS_FILE}: a line is not KEY=VALUE")
  endif()
  set(_setting_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

if(NOT BINGO_DEBUG AND _setting_DEVELOPMENT_VALUES AND NOT BINGO_ALLOW_DEVELOPMENT_SETTINGS)
  message(FATAL_ERROR
    "A release build (BINGO_DEBUG=OFF) cannot use the development settings in ${BINGO_SETTINGS_FILE}: "
    "pass the real values with -DBINGO_SETTINGS_FILE=<file outside the repository>.")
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
