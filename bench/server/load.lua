-- wrk script for vornel-server; VORNEL_OP picks the request:
--   set  SHighScore.set, every request raising its player's best (the store's worst case); each
--        wrk thread owns every n-th name of VORNEL_NAMES, so raises never meet across threads
--   get  SHighScore.get as the client sends it (limit=100, page=1)
-- A reply that is not a success counts as an error.
local threads = {}
function setup(thread)
  thread:set("id", #threads)
  table.insert(threads, thread)
end

function init(args)
  op = os.getenv("VORNEL_OP")
  game = os.getenv("VORNEL_GAME")
  bad = 0
  score = 0
  names = {}
  if op == "set" then
    local count = tonumber(os.getenv("VORNEL_WRK_THREADS"))
    local i = 0
    for line in io.lines(os.getenv("VORNEL_NAMES")) do
      if i % count == id then names[#names + 1] = line end
      i = i + 1
    end
  end
  get_path = "/api/gateway.php?api=SHighScore.get&gameID=" .. game .. "&limit=100&page=1"
end

function request()
  if op ~= "set" then return wrk.format("GET", get_path) end
  score = score + 1
  local name = names[(score % #names) + 1]
  return wrk.format("GET", "/api/gateway.php?api=SHighScore.set&gameID=" .. game .. "&username=" .. name ..
    "&time=1366338649&score=" .. score)
end

function response(status, headers, body)
  local ok
  if op == "set" then ok = body:find('"status":1', 1, true) else ok = body:sub(1, 1) == "[" end
  if status ~= 200 or not ok then bad = bad + 1 end
end

function done(summary, latency, requests)
  local bad_total = 0
  for _, t in ipairs(threads) do bad_total = bad_total + t:get("bad") end
  local e = summary.errors
  io.write(string.format("RESULT rps=%.0f p50_ms=%.2f p99_ms=%.2f errors=%d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    e.connect + e.read + e.write + e.status + e.timeout + bad_total))
end
