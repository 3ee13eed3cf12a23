// The browser version's figures in one run of headless chromium (see
// bench/web_figures.sh, which also prints the native ones beside them):
// the heavy-frame benchmark, the first title frame (cold, at full speed and
// at an emulated 15 Mbit/s), the still menu's processor share against the
// floor page's, the game's own work per still and per busy frame, key to
// sound, and the tab's memory at the battle.
//   NODE_PATH=tests/web/node_modules node bench/web/figures.js SITE BENCH MUSIC
// (VERMINA_FIGURES_HEAVY_ONLY=1: the heavy frame alone; VERMINA_FIGURES_STILL_ONLY=1:
// the still menu against the floor page and key to sound alone;
// VERMINA_FIGURES_BATTLE_ONLY=1: the busy battle alone; for back-to-back
// pairs of two builds.)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, bench, music] = process.argv.slice(2).map((p) => path.resolve(p));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
// A time limit that does not hold node open once everything else is done.
const limit = (ms) => new Promise((r) => setTimeout(r, ms).unref());
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.mp3': 'audio/mpeg', '.json': 'application/json', '.webmanifest': 'application/manifest+json'};

// The browser's floor: a still canvas, an animation-frame loop that does
// nothing, and the menu's music in an <audio> element.
const FLOOR = `<!doctype html><meta charset="utf-8"><title>floor</title>
<canvas id="screen" width="800" height="600"></canvas>
<audio id="music" src="menu1.mp3" loop></audio>
<script>
  var c = document.getElementById('screen').getContext('2d', {alpha: false});
  c.fillStyle = '#246'; c.fillRect(0, 0, 800, 600);
  function Loop() { requestAnimationFrame(Loop); }
  requestAnimationFrame(Loop);
  window.addEventListener('keydown', function () { document.getElementById('music').play(); });
</script>`;

// / the game's page, /bench/ the heavy-frame page, /floor/ the floor page,
// all cross-origin isolated as our servers send them.
const Isolating = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};
function serve() {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let root = site;
    if (name === '/floor/') {
      res.writeHead(200, {'Content-Type': 'text/html', ...Isolating});
      return res.end(FLOOR);
    }
    if (name === '/floor/menu1.mp3') [root, name] = [music, '/menu1.mp3'];
    else if (name.startsWith('/bench/')) [root, name] = [bench, name.slice(6)];
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store', ...Isolating});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

// Every process of the browser: the one started and all below it.
function Family(root) {
  const parent = {};
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent[pid] = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch {
      // A process that has ended meanwhile has no parent to count.
    }
  }
  const family = [String(root)];
  for (let i = 0; i < family.length; i++)
    for (const [pid, ppid] of Object.entries(parent)) if (String(ppid) === family[i]) family.push(pid);
  return family;
}

// Processor time of all threads of all the browser's processes, in ns, by
// the kind of process and the thread's name ("renderer/Compositor").
function BrowserThreadsNs(root) {
  const threads = {};
  for (const pid of Family(root)) {
    let tasks = [], kind = 'browser';
    try {
      tasks = fs.readdirSync(`/proc/${pid}/task`);
      const type = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      if (type) kind = type[1];
    } catch { continue; }
    for (const t of tasks) {
      try {
        const name = fs.readFileSync(`/proc/${pid}/task/${t}/comm`, 'utf8').trim().replace(/\d+$/, '');
        const key = `${kind}/${t === pid ? 'main' : name}`;
        threads[key] = (threads[key] || 0) + Number(fs.readFileSync(`/proc/${pid}/task/${t}/schedstat`, 'utf8').split(' ')[0]);
      } catch {
        // A thread that has ended meanwhile adds nothing.
      }
    }
  }
  return threads;
}

// Processor time of the renderers' main threads (where the page's script
// and its WebAssembly run), in ns.
function RendererMainNs(root) {
  let ns = 0;
  for (const pid of Family(root)) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      ns += Number(fs.readFileSync(`/proc/${pid}/task/${pid}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // A renderer that has ended meanwhile adds nothing.
    }
  }
  return ns;
}

// Per cent of one core over the given time, in all and by thread.
async function Share(root, ms) {
  const n0 = BrowserThreadsNs(root), t0 = process.hrtime.bigint();
  await sleep(ms);
  const n1 = BrowserThreadsNs(root), t1 = process.hrtime.bigint();
  const parts = {};
  for (const key of Object.keys(n1)) parts[key] = 100 * (n1[key] - (n0[key] || 0)) / Number(t1 - t0);
  return {total: Object.values(parts).reduce((a, b) => a + b, 0), parts};
}

// The threads whose share differs most between two pages.
function Differences(a, b, count) {
  const keys = [...new Set([...Object.keys(a.parts), ...Object.keys(b.parts)])];
  return keys.map((k) => [k, (a.parts[k] || 0) - (b.parts[k] || 0), a.parts[k] || 0, b.parts[k] || 0])
    .sort((x, y) => Math.abs(y[1]) - Math.abs(x[1])).slice(0, count)
    .map(([k, , x, y]) => `${k} ${x.toFixed(1)}/${y.toFixed(1)}`).join(', ');
}

// The tab's memory: the largest renderer's resident set (which counts
// chromium's own code and fonts, shared with its other processes), its
// proportional share of that (shared pages split among the processes that
// map them) and its private pages (what this tab alone holds), in MB.
function RendererMemory(root) {
  let most = {rss: 0, pss: 0, own: 0, pid: 0};
  for (const pid of Family(root)) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const rollup = fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const kb = (name) => Number((new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup) || [0, 0])[1]) / 1024;
      const m = {rss: kb('Rss'), pss: kb('Pss'), own: kb('Private_Clean') + kb('Private_Dirty'), pid};
      if (m.rss > most.rss) most = m;
    } catch {
      // A process that has ended meanwhile holds no memory.
    }
  }
  return most;
}
const Memory = (m) => `${m.rss.toFixed(0)} MB resident, ${m.pss.toFixed(0)} MB its share, ${m.own.toFixed(0)} MB its own`;

// How much of the module's memory (bytes long) the process has touched: the
// resident part of the one writable mapping of that length (the browser
// maps the module's memory on its own, inside a larger reservation), in MB.
function ModuleResident(pid, bytes) {
  try {
    let size = -1;
    for (const line of fs.readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
      const head = /^([0-9a-f]+)-([0-9a-f]+) rw-p 0+ 00:00 0\s*$/.exec(line);
      if (/^[0-9a-f]+-[0-9a-f]+ /.test(line)) size = head ? Number(BigInt('0x' + head[2]) - BigInt('0x' + head[1])) : -1;
      const rss = /^Rss:\s+(\d+) kB/.exec(line);
      if (rss && size === bytes) return Number(rss[1]) / 1024;
    }
  } catch {
    // The renderer has ended: no figure.
  }
  return NaN;
}

// Watches the page from inside: every frame's start and length (one
// animation-frame callback is one frame of the game, wait left out), the first
// frame put on the canvas and key presses.
function Instrument() {
  window.figures = {frames: [], firstFrame: 0, keys: []};
  const f = window.figures;
  // A frame's work runs from the callback's start to the game's next
  // request (the request itself, the browser's, left out).
  const request = window.requestAnimationFrame.bind(window);
  let woke = -1;
  window.requestAnimationFrame = function (callback) {
    if (woke >= 0) {
      const end = performance.now();
      f.frames.push([woke, end - woke]);
    }
    woke = -1;
    return request(function (t) {
      woke = performance.now();
      callback(t);
    });
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    if (!f.firstFrame) f.firstFrame = performance.now();
    return put.apply(this, arguments);
  };
  window.addEventListener('keydown', (e) => f.keys.push(e.timeStamp), true);
}

const mean = (a) => a.reduce((s, x) => s + x, 0) / Math.max(a.length, 1);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)] || 0;
// The lower quartile: on a loaded machine the other processes stretch some
// frames' wall time, and this part of the frames is stretched least.
const quartile = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 4)] || 0;
const frameWork = (page, from, to) => page.evaluate((from, to) =>
  window.figures.frames.filter(([s]) => s >= from && s < to).map(([, d]) => d), from, to);
const now = (page) => page.evaluate(() => performance.now());

async function Tap(page, key, times = 1, gap = 80) {
  for (let i = 0; i < times; i++) {
    await page.keyboard.down(key);
    await sleep(gap);
    await page.keyboard.up(key);
    await sleep(gap);
  }
}

async function FirstFrame(browser, throttle) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  if (throttle) {
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 20,
      downloadThroughput: 15e6 / 8, uploadThroughput: 5e6 / 8});
  }
  await page.evaluateOnNewDocument(Instrument);
  await page.goto(url + '/', {waitUntil: 'domcontentloaded'});
  let first = 0;
  for (let t = 0; t < 600 && !first; t++) {
    await sleep(50);
    first = await page.evaluate(() => window.figures.firstFrame);
  }
  await context.close();
  return first;
}

let url;
async function main() {
  const server = await serve();
  url = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vermina-figures-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const root = browser.process().pid;
  const out = (line) => console.log('browser: ' + line);
  // Only the busy battle, or only the still menu: for back-to-back
  // comparisons of two builds.
  const battleOnly = process.env.VERMINA_FIGURES_BATTLE_ONLY === '1';
  const stillOnly = process.env.VERMINA_FIGURES_STILL_ONLY === '1';
  try {
    // The heavy frame, in wall time (the page's own count) and in the
    // processor time of the renderers' main threads over a burst.
    if (!battleOnly && !stillOnly) {
      const page = await browser.newPage();
      let cpu = 0;
      const bursts = [];
      const done = new Promise((resolve) => page.on('console', async (m) => {
        const mark = /^cpu mark (\d) (\d+) (\d)/.exec(m.text());
        if (mark) {
          const ns = RendererMainNs(root);
          if (mark[1] !== '1') bursts.push((ns - cpu) / 1000 / Number(mark[2]));
          if (mark[3] === '1') {
            out(`heavy frame: ${median(bursts).toFixed(0)} us processor time per frame drawn and rasterised ` +
                `(median of ${bursts.length} bursts of ${mark[2]} frames: ${bursts.map((b) => b.toFixed(0)).join(' ')}; ` +
                `the tab's main thread)`);
          }
          cpu = ns;
          await page.evaluate(() => { cpuRead = 1; });
        }
        if (m.text().includes('heavy frame')) resolve(m.text());
      }));
      await page.goto(url + '/bench/?cpu');
      out(await Promise.race([done, limit(180000).then(() => 'heavy frame: no result in 3 minutes')]));
      await page.close();
    }
    if (process.env.VERMINA_FIGURES_HEAVY_ONLY === '1') return;

    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 632});
    await page.evaluateOnNewDocument(Instrument);
    page.on('pageerror', (e) => console.log('page error:', e.message));
    let floorMemory = null;
    if (!battleOnly) {
      // The first title frame, cold (nothing cached, a fresh profile).
      const cold = [], slow = [];
      for (let i = 0; i < 3 && !stillOnly; i++) cold.push(await FirstFrame(browser, false));
      for (let i = 0; i < 2 && !stillOnly; i++) slow.push(await FirstFrame(browser, true));
      if (!stillOnly) out(`first frame on the canvas, cold: ${cold.map((x) => (x / 1000).toFixed(2)).join(' ')} s; ` +
          `at 15 Mbit/s: ${slow.map((x) => (x / 1000).toFixed(2)).join(' ')} s`);

      // The still menu with its music, then the floor page, each over 10 s.
      await page.goto(url + '/');
      for (let t = 0; t < 200 && !(await page.evaluate(() => window.figures.firstFrame)); t++) await sleep(100);
      await sleep(1500);
      await Tap(page, 'z');
      await sleep(3000);
      const m0 = await now(page);
      const told0 = await page.evaluate(() => (window.web ? window.web.told : 0));
      const menuShare = await Share(root, 10000);
      const still = await frameWork(page, m0, await now(page));
      const told = await page.evaluate(() => (window.web ? window.web.told : 0));
      // Key to sound: the cursor moving in the menu, each press to the
      // moment the audio thread mixes its sound, which is when the browser
      // says its first sample is heard less the device's output latency.
      // In parts: the wait for the frame that reads the key, that frame's
      // work up to telling the audio thread, and the audio thread taking it.
      const late = [], parts = {wait: [], frame: [], audio: []}, heard = [];
      for (let i = 0; i < 8; i++) {
        await Tap(page, i % 2 ? 'ArrowUp' : 'ArrowDown', 1, 150);
        await sleep(200);
      }
      const {keys, frames} = await page.evaluate(() => window.figures);
      const plays = await page.evaluate(() => (window.web ? window.web.plays : []));
      const output = await page.evaluate(() => (window.web && web.audio ? web.audio.outputLatency * 1000 : NaN));
      const path = await page.evaluate(() => (window.web && window.web.mixer ? 'mixed on the audio thread' :
        'mixed on the main thread, queued as Web Audio buffers'));
      const isolated = await page.evaluate(() => self.crossOriginIsolated);
      for (const k of keys.slice(-8)) {
        const frame = frames.find(([s]) => s >= k);
        const play = plays.find(([p]) => p >= k);
        if (!frame || !play || !Number.isFinite(play[2]) || !Number.isFinite(output) ||
            play[0] > frame[0] + frame[1] + 1) continue;
        const mixed = play[2] - output;
        late.push(mixed - k);
        heard.push(play[2] - k);
        parts.wait.push(frame[0] - k);
        parts.frame.push(play[0] - frame[0]);
        parts.audio.push(mixed - play[0]);
      }
      await page.goto(url + '/floor/');
      await Tap(page, 'z');
      await sleep(3000);
      const floorShare = await Share(root, 10000);
      floorMemory = RendererMemory(root);
      out(`still menu with its music ${menuShare.total.toFixed(1)} % of a core (all processes), ` +
          `floor page ${floorShare.total.toFixed(1)} %: ${(menuShare.total / floorShare.total).toFixed(2)} x the floor`);
      out(`  threads differing most, menu/floor %: ${Differences(menuShare, floorShare, 7)}`);
      out(`  changes told to the audio thread's mixer in the 10 s of the still menu: ${told - told0}`);
      out(`game's own work per still frame: mean ${(mean(still) * 1000).toFixed(0)} us, ` +
          `median ${(median(still) * 1000).toFixed(0)} us, lower quartile ${(quartile(still) * 1000).toFixed(0)} us ` +
          `over ${still.length} frames, ${(100 * still.filter((d) => d <= 0.1).length / Math.max(still.length, 1)).toFixed(0)} % ` +
          `of them within 0.1 ms` +
          (isolated ? '' : ' (page not isolated: the clock in 0.1 ms steps)'));
      out(`key to sound: ${late.length ? `median ${median(late).toFixed(0)} ms, worst ${Math.max(...late).toFixed(0)} ms ` +
          `over ${late.length} presses` : 'no sound'} (${path})`);
      const range = (a, digits = 0) => `${median(a).toFixed(digits)}/${Math.max(...a).toFixed(digits)}`;
      if (late.length) {
        out(`  of it, median/worst ms: the wait for the frame ${range(parts.wait)}, its work ${range(parts.frame, 1)}, ` +
            `the audio thread taking it ${range(parts.audio)}; heard ${range(heard)} ms after the key ` +
            `(the device's output latency ${output.toFixed(0)} ms)`);
      }
    }

    if (stillOnly) return;
    // A busy battle: through the opening conversation and its alarm, then
    // walking and swinging among the slimes.
    await page.goto(url + '/');
    for (let t = 0; t < 200 && !(await page.evaluate(() => window.figures.firstFrame)); t++) await sleep(100);
    await sleep(1500);
    await Tap(page, 'z');
    await sleep(500);
    await Tap(page, 'z', 60, 120);
    const b0 = await now(page);
    for (let i = 0; i < 16; i++) {
      await page.keyboard.down(i % 2 ? 'ArrowLeft' : 'ArrowRight');
      await Tap(page, 'z', 3, 120);
      await page.keyboard.up(i % 2 ? 'ArrowLeft' : 'ArrowRight');
    }
    const busy = (await frameWork(page, b0, await now(page))).slice(0, 600);
    out(`game's own work per busy battle frame: mean ${(mean(busy) * 1000).toFixed(0)} us, ` +
        `median ${(median(busy) * 1000).toFixed(0)} us over ${busy.length} frames`);
    if (!battleOnly) {
      // The tab's memory, and of it the game's own parts: the module's
      // memory (its length, and how much of it was ever touched, which is
      // what it costs), the page's script heap (objects, not the buffers
      // behind them) and the files its file system still holds.
      const battleMemory = RendererMemory(root);
      const cdp = await page.createCDPSession();
      const script = (await cdp.send('Runtime.getHeapUsage')).usedSize / 1048576;
      const {heap, files} = await page.evaluate(() => {
        let files = 0;
        (function Walk(node) {
          if (FS.isDir(node.mode)) Object.values(node.contents || {}).forEach(Walk);
          else if (node.contents && node.contents.length) files += node.contents.length;
        })(FS.root);
        return {heap: HEAPU8.length, files};
      });
      const touched = ModuleResident(battleMemory.pid, heap);
      out(`tab's process at the battle: ${Memory(battleMemory)}; of it the module's memory ` +
          `${(heap / 1048576).toFixed(1)} MB (${touched.toFixed(1)} MB touched), the script heap ${script.toFixed(1)} MB, ` +
          `files kept ${(files / 1048576).toFixed(1)} MB; the floor page's: ${Memory(floorMemory)}`);
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((e) => { console.log('figures failed:', e.stack || e); process.exitCode = 1; });
