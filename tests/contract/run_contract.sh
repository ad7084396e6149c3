#!/usr/bin/env bash
# The contract run: Redocly lints the served document, then Stoplight Prism stands as a
# validating proxy in front of a fresh vendello-server on the demo shop while drive.mjs sends
# every route its valid and invalid requests. Any answer that breaks the document fails it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${BUILD_DIR:-$here/../../build}" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

free_port() {
    node -e 'const s=require("net").createServer().listen(0,"127.0.0.1",()=>{console.log(s.address().port);s.close()})'
}

wait_for() {
    for _ in $(seq 1 150); do
        if node -e 'fetch(process.argv[1]).then(r=>process.exit(r.ok?0:1),()=>process.exit(1))' "$1"; then
            return 0
        fi
        sleep 0.2
    done
    echo "no answer from $1" >&2
    return 1
}

cd "$here"
export REDOCLY_TELEMETRY=off REDOCLY_SUPPRESS_UPDATE_NOTICE=true
if [ ! -d node_modules ]; then
    npm ci --no-audit --no-fund
fi
start=$(date +%s)

api_port=$(free_port)
HOME="$work" XDG_DATA_HOME="$work/data" "$build/vendello-server" --port "$api_port" \
    >"$work/server.log" 2>&1 &
pids+=($!)
wait_for "http://127.0.0.1:$api_port/api/health"
node -e 'fetch(process.argv[1]).then(r=>r.text()).then(t=>require("fs").writeFileSync(process.argv[2],t))' \
    "http://127.0.0.1:$api_port/api/openapi.json" "$work/openapi.json"

echo "== redocly lint"
npx --no-install redocly lint --config "$here/redocly.yaml" "$work/openapi.json"

echo "== prism proxy"
prism_port=$(free_port)
npx --no-install prism proxy --errors --host 127.0.0.1 --port "$prism_port" \
    "$work/openapi.json" "http://127.0.0.1:$api_port" >"$work/prism.log" 2>&1 &
pids+=($!)
wait_for "http://127.0.0.1:$prism_port/api/health" || { cat "$work/prism.log"; exit 1; }

status=0
node "$here/drive.mjs" --document "$work/openapi.json" --prism "http://127.0.0.1:$prism_port" \
    --server "http://127.0.0.1:$api_port" --work "$work" || status=$?
if [ "$status" -ne 0 ]; then
    echo "-- prism log (last lines)"
    tail -n 40 "$work/prism.log"
    echo "-- server log (last lines)"
    tail -n 20 "$work/server.log"
fi
echo "contract run: $(($(date +%s) - start)) s"
exit "$status"
