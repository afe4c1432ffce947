#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Figures of the agent interface on the built zorv (build/app/zorv):
#   - ZORV_GENERATE=schema: wall time per run (median of N runs) and size;
#   - an MCP tools/call round trip over one stdio session (median and 90th
#     percentile of N calls, each a child process of zorv), beside the same
#     command as words and as ZORV_CALL run by a shell-less spawn;
#   - bk's tools/call round trip with structured output (protocol 2025-06-18)
#     and without (2025-03-26), on the built bk (build/examples/bk/bk).
#   scripts/agent_measure.sh [runs]      default 200
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
zorv=${ZORV:-$root/build/app/zorv}
bk=${BK:-$root/build/examples/bk/bk}
runs=${1:-200}
python3 - "$zorv" "$runs" "$bk" <<'PY'
import json, os, statistics, subprocess, sys, time
zorv, runs, bk = sys.argv[1], int(sys.argv[2]), sys.argv[3]
base = {"PATH": os.environ.get("PATH", "/usr/bin")}

def timed(env, args=()):
    samples = []
    for _ in range(runs):
        t = time.perf_counter()
        r = subprocess.run([zorv, *args], env={**base, **env}, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        samples.append(time.perf_counter() - t)
        assert r.returncode == 0, r.stderr
    return samples, r.stdout

def show(name, samples):
    samples = sorted(samples)
    print(f"{name}: median {statistics.median(samples)*1e3:.2f} ms, p90 {samples[int(len(samples)*0.9)]*1e3:.2f} ms over {len(samples)}")

s, out = timed({"ZORV_GENERATE": "schema"})
show(f"ZORV_GENERATE=schema ({len(out)} bytes)", s)
show("zorv whoami (words)", timed({}, ["whoami"])[0])
show("ZORV_CALL='{\"command\":\"whoami\"}'", timed({"ZORV_CALL": '{"command":"whoami"}'})[0])
show("zorv live start waffle --period 60 (words)", timed({}, ["live", "start", "waffle", "--period", "60"])[0])

p = subprocess.Popen([zorv], env={**base, "ZORV_MCP": "stdio"}, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                     stderr=subprocess.DEVNULL)
def rpc(i, method, params):
    p.stdin.write((json.dumps({"jsonrpc": "2.0", "id": i, "method": method, "params": params}) + "\n").encode()); p.stdin.flush()
    return json.loads(p.stdout.readline())
rpc(0, "initialize", {"protocolVersion": "2025-11-25", "capabilities": {}, "clientInfo": {"name": "m", "version": "1"}})
samples = []
for i in range(20):
    t = time.perf_counter(); tools = rpc(1 + i, "tools/list", {}); samples.append(time.perf_counter() - t)
show(f"MCP tools/list ({len(tools['result']['tools'])} tools)", samples)
for name, args in (("zorv_whoami", {}), ("zorv_live_start", {"id": "waffle", "period": 60})):
    samples = []
    for i in range(runs):
        t = time.perf_counter()
        r = rpc(100 + i, "tools/call", {"name": name, "arguments": args})
        samples.append(time.perf_counter() - t)
        assert not r["result"].get("isError"), r
    show(f"MCP tools/call {name} round trip", samples)
samples = []
for i in range(runs):
    t = time.perf_counter()
    r = rpc(10000 + i, "tools/call", {"name": "zorv_live_start", "arguments": {"period": "60"}})
    samples.append(time.perf_counter() - t)
    assert r["result"]["isError"], r
show("MCP tools/call refused in the server (no child)", samples)
p.stdin.close(); p.wait()

for version in ("2025-06-18", "2025-03-26"):
    p = subprocess.Popen([bk], env={**base, "BK_MCP": "stdio", "BK_REPO": "/r"}, stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    rpc(0, "initialize", {"protocolVersion": version, "capabilities": {}, "clientInfo": {"name": "m", "version": "1"}})
    samples = []
    for i in range(runs):
        t = time.perf_counter()
        r = rpc(100 + i, "tools/call", {"name": "bk_backup", "arguments": {"path": ["a", "b"], "rate_limit": 1.5}})
        samples.append(time.perf_counter() - t)
        assert ("structuredContent" in r["result"]) == (version == "2025-06-18"), r
    show(f"MCP tools/call bk_backup round trip at {version}", samples)
    p.stdin.close(); p.wait()
PY
