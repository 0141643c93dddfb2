# Services for the tests, started by test.sh and stopped when it ends.

QUORLIX_TEST_RUNTIME=""

start_pulse() {
  # A private sound server with a null sink: ALSA's default device reaches it
  # through libasound2-plugins, so the mixer has a real "Master" to work on.
  QUORLIX_TEST_RUNTIME=$(mktemp -d /tmp/quorlix-test-runtime.XXXXXX)
  chmod 700 "$QUORLIX_TEST_RUNTIME"
  export XDG_RUNTIME_DIR="$QUORLIX_TEST_RUNTIME"
  export QUORLIX_TEST_PULSE=0
  if pulseaudio -D -n --exit-idle-time=-1 --disallow-exit \
      --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
      --log-target=file:"$QUORLIX_TEST_RUNTIME/pulse.log" 2>/dev/null; then
    local i
    for i in $(seq 1 100); do
      if pactl info >/dev/null 2>&1; then
        export QUORLIX_TEST_PULSE=1
        break
      fi
      sleep 0.1
    done
  fi
  if [ "$QUORLIX_TEST_PULSE" != 1 ]; then
    echo "warning: the PulseAudio test server did not start; sound tests will say so" >&2
  fi
}

stop_pulse() {
  if [ -n "$QUORLIX_TEST_RUNTIME" ]; then
    XDG_RUNTIME_DIR="$QUORLIX_TEST_RUNTIME" pulseaudio --kill 2>/dev/null || true
    rm -rf "$QUORLIX_TEST_RUNTIME"
  fi
}

QUORLIX_TEST_USER=quorlixtest
QUORLIX_ADDED_USER=0
QUORLIX_ADDED_PAM=0

start_pam() {
  # The password check runs through the program's own PAM service, for a
  # test user that exists only while the tests run.
  export QUORLIX_TEST_PAM=0
  if [ "$(id -u)" -ne 0 ]; then
    echo "warning: not root, so no test user can be made; password tests will say so" >&2
    return 0
  fi
  if [ ! -f /etc/pam.d/quorlix-videoscr ]; then
    install -m 644 data/pam/quorlix-videoscr /etc/pam.d/quorlix-videoscr
    QUORLIX_ADDED_PAM=1
  fi
  if ! id "$QUORLIX_TEST_USER" >/dev/null 2>&1; then
    useradd -M -s /usr/sbin/nologin "$QUORLIX_TEST_USER"
    QUORLIX_ADDED_USER=1
  fi
  echo "$QUORLIX_TEST_USER:Right-Pass-7" | chpasswd
  export QUORLIX_TEST_PAM=1 QUORLIX_TEST_PAM_USER="$QUORLIX_TEST_USER" QUORLIX_TEST_PAM_PASSWORD=Right-Pass-7
}

stop_pam() {
  [ "$QUORLIX_ADDED_USER" = 1 ] && userdel "$QUORLIX_TEST_USER" 2>/dev/null || true
  [ "$QUORLIX_ADDED_PAM" = 1 ] && rm -f /etc/pam.d/quorlix-videoscr || true
}

start_test_services() {
  start_pulse
  start_pam
}

stop_test_services() {
  stop_pam
  stop_pulse
}
