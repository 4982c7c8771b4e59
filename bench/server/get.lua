-- wrk script: SHighScore.get as the client sends it (limit=100, page=1).
local threads = {}
function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  bad = 0
  path = "/api/gateway.php?api=SHighScore.get&gameID=" .. os.getenv("VORNEL_GAME") .. "&limit=100&page=1"
end

function request()
  return wrk.format("GET", path)
end

function response(status, headers, body)
  if status ~= 200 or body:sub(1, 1) ~= "[" then bad = bad + 1 end
end

function done(summary, latency, requests)
  local bad_total = 0
  for _, t in ipairs(threads) do bad_total = bad_total + t:get("bad") end
  local e = summary.errors
  io.write(string.format("RESULT rps=%.0f p50_ms=%.2f p99_ms=%.2f errors=%d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    e.connect + e.read + e.write + e.status + e.timeout + bad_total))
end
