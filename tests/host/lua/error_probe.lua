-- The probe ends with 1 when the script fails.
error("this script fails on purpose")
