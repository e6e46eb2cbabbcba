# Processor time of the programs under Wine, read from the Linux side (/proc), since Wine does
# not report another process's time through GetProcessTimes. Sourced by the benchmarks.

hertz=$(getconf CLK_TCK)

# Processor time (user + system) of a process so far, in clock ticks.
ticks_of() {
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# core_share TICKS SECONDS: that much processor time over that many seconds, in percent of one
# core.
core_share() {
  awk -v t="$1" -v hz="$hertz" -v s="$2" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}
