# The demo start directory of ./run, sourced by it (bash):
#   demo_start_directory MODELS START LIVE
#     puts the built-in models of MODELS (*.dis) and a user.ini naming the live directory LIVE,
#     with the feed's host 127.0.0.1, into the start directory START, each only when it is not
#     there yet: what the operator changed there (F1's settings, the layout editor's models)
#     stays from one run to the next. Removing START starts afresh.
demo_start_directory() {
  local models=$1 start=$2 live=$3 model
  mkdir -p "$start"
  for model in "$models"/*.dis; do
    [[ -e $start/${model##*/} ]] || cp "$model" "$start/"
  done
  [[ -e $start/user.ini ]] && return 0
  # user.ini as the program writes it: UTF-16LE with its byte-order mark, CR LF line ends;
  # written beside and renamed, so a run stopped half-way leaves no partial file to keep.
  {
    printf '\xFF\xFE'
    printf '[Parameters]\r\nONLINE_DIRECTORY=%s/\r\nADJUST_ONLINE_DIRECTORY=1\r\nSERVER=127.0.0.1\r\nVERSION=3\r\n' \
      "$live" | iconv -f UTF-8 -t UTF-16LE
  } >"$start/user.ini.new"
  mv "$start/user.ini.new" "$start/user.ini"
}
