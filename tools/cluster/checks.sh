# Argument checks the cluster scripts share; sourced, not run.

# need_arguments SCRIPT COUNT USAGE GIVEN: the usage line and status 2
# unless GIVEN >= COUNT.
need_arguments() {
  if [ "$4" -lt "$2" ]; then
    echo "usage: $1 $3" >&2
    exit 2
  fi
}

# whole_numbers SCRIPT LOWEST VALUE...: status 2 with a line for the first
# VALUE that is not a whole number of LOWEST or more (of at most 9 digits,
# so that shell arithmetic cannot wrap it).
whole_numbers() {
  local script=$1 lowest=$2 value
  shift 2
  for value in "$@"; do
    case $value in
      ''|*[!0-9]*) ;;
      *) [ "${#value}" -le 9 ] && [ "$((10#$value))" -ge "$lowest" ] && continue ;;
    esac
    if [ "$lowest" -gt 0 ]; then
      echo "$script: \"$value\" is not a whole number above 0" >&2
    else
      echo "$script: \"$value\" is not a whole number" >&2
    fi
    exit 2
  done
}
