# The demo start directory of ./run, sourced by it (bash):
#   demo_start_directory MODELS START LIVE
#     puts the built-in models of MODELS (*.dis) and a user.ini naming the live directory LIVE,
#     with the feed's host 127.0.0.1, into the start directory START, each only when it is not
#     there yet: what the operator changed there (F1's settings, the layout editor's models)
#     stays from one run to the next. Removing START starts afresh.
#   demo_page_times START
#     prints "FIRST,OTHER": how long the board in START keeps its first ranking page and the
#     others, in ms, as its user.ini sets them (10000 where it sets none, or 0, or no number,
#     as the board reads them; within 1 s and 10 minutes), for make-race --page-times.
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

demo_page_times() {
  local ini=$1/user.ini first=0 other=0 key value
  if [[ -f $ini ]]; then
    while IFS='=' read -r key value; do
      case $key in
        RANKING_PAGE1_DURATION) first=$value ;;
        RANKING_PAGE_DURATION) other=$value ;;
      esac
    done < <(iconv -f UTF-16LE -t UTF-8 "$ini" 2>/dev/null | tr -d '\r' | sed '1s/^\xEF\xBB\xBF//')
  fi
  local times=() ms
  for ms in "$first" "$other"; do
    [[ $ms =~ ^[0-9]{1,9}$ ]] || ms=0
    ms=$((10#$ms))
    ((ms == 0)) && ms=10000
    ((ms < 1000)) && ms=1000
    ((ms > 600000)) && ms=600000
    times+=("$ms")
  done
  echo "${times[0]},${times[1]}"
}
