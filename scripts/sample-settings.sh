# Settings for running on the sample catalogue in data/: the price-list
# password of the sample "datapr.dat" (stated in data/README.md).
_data_readme="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/data/README.md"
if [ -z "${QUORVEL_PRICE_PASSWORD:-}" ] && [ -f "$_data_readme" ]; then
  _pw=$(sed -n 's/^QUORVEL_PRICE_PASSWORD=//p' "$_data_readme" | head -n 1)
  if [ -n "$_pw" ]; then export QUORVEL_PRICE_PASSWORD="$_pw"; fi
fi
unset _data_readme _pw
