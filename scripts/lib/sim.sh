# shellcheck shell=bash
# Shared by scripts/run and scripts/screenshot: the simulated radar in the background.

morvik_sim_pid=
morvik_sim_port=

# morvik_sim_start BUILD_DIR PORT LOG [morvik-sim options...]: starts morvik-sim listening for the
# console's "TCP Client" mode on 127.0.0.1:PORT (0: a free port the system chooses), with what it
# prints in LOG. Sets morvik_sim_pid and morvik_sim_port; fails when the simulator does not come up.
morvik_sim_start() {
    local build_dir=$1 port=$2 log=$3
    shift 3
    : >"$log"
    "$build_dir/tools/sim/morvik-sim" --tcp-listen "127.0.0.1:$port" "$@" >"$log" 2>&1 &
    morvik_sim_pid=$!
    # Its first line on standard output tells where it listens.
    until grep -q 'TCP server on' "$log"; do
        if ! kill -0 "$morvik_sim_pid" 2>/dev/null; then
            wait "$morvik_sim_pid" || true
            morvik_sim_pid=
            return 1
        fi
        sleep 0.1
    done
    morvik_sim_port=$(sed -n 's/.*TCP server on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
}

morvik_sim_stop() {
    [ -n "$morvik_sim_pid" ] || return 0
    kill "$morvik_sim_pid" 2>/dev/null || true
    wait "$morvik_sim_pid" 2>/dev/null || true
    morvik_sim_pid=
}

# morvik_on_exit COMMAND: runs COMMAND when the script ends, also through Ctrl-C, after which bash
# would skip the EXIT trap, and through a TERM signal, which then ends the script only once the
# command in the foreground (the console) has ended.
morvik_on_exit() {
    # shellcheck disable=SC2064 # the command is named now and run at the end
    trap "$1" EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}
