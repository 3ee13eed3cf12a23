// Demos in the browser build, in Debian's chromium: a demo made by the
// native game (the pause-and-shop replay converted by demo_tool) watched in
// the page ends on the frame, money, level, lives and picture its replay
// says; a run played in the page by key events and saved with the page's
// button plays natively (demo_tool) to the same end as the page's own
// watching of it.
//   node demo_test.js SITE_DIR DEMO_TOOL REPO_ROOT [KEEP_PAGE_DEMO_AS]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, tool, root, keep] = process.argv.slice(2).map((p) => path.resolve(p));
let passed = 0, failed = 0;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function check(ok, what, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
  return ok;
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

// "frames N money M level L lives K screen H" from the game's end line.
function EndState(line) {
  const m = /the demo ended at frame (\d+) \(money (-?\d+), level (\d+), lives (\d+), screen ([0-9a-f]+)\)/.exec(line);
  return m ? `frames ${m[1]} money ${m[2]} level ${m[3]} lives ${m[4]} screen ${m[5]}` : null;
}

// Loads the page to watch the demo bytes; the end state it prints.
async function Watch(page, lines, bytes, limitMs) {
  // The page makes Module once its files have arrived.
  await page.waitForFunction(() => window.Module && Module.watchDemoNext, {timeout: 120000});
  await page.evaluate((b64) => {
    const raw = atob(b64);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    Module.watchDemoNext(bytes);
  }, Buffer.from(bytes).toString('base64'));
  lines.length = 0;
  await page.reload();
  for (let t = 0; t < limitMs / 100; t++) {
    const end = lines.map(EndState).find((s) => s);
    if (end) return end;
    await sleep(100);
  }
  return null;
}

async function Tap(page, key) {
  await page.keyboard.down(key);
  await sleep(80);
  await page.keyboard.up(key);
  await sleep(120);
}

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vermina-chromium-'));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vermina-demo-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    // A player who reads Japanese: the screens hashed are the Japanese ones.
    args: ['--lang=ja', '--accept-lang=ja', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 700});
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => console.log('page error:', e.message));
    await page.goto(url);

    // A native demo watched in the page.
    const replay = fs.readFileSync(path.join(root, 'tests/replays/pause_shop.replay'), 'utf8');
    const want = (name) => (new RegExp(`^expect ${name} (.*)$`, 'm').exec(replay) || [])[1];
    const expected = `frames ${want('frames')} money ${want('money')} level ${want('level')} ` +
                     `lives ${want('life_left')} screen ${want('screen')}`;
    const watched = await Watch(page, lines, fs.readFileSync(path.join(root, 'tests/replays/pause_shop.demo')), 60000);
    console.log(`     pause_shop.demo in the page: ${watched}`);
    check(watched === expected, 'the native pause-and-shop demo ends in the page as natively', `${watched} / ${expected}`);
    const stored = await page.evaluate(() => window.localStorage.getItem('vermina/Money.dat'));
    check(stored === null, 'watching wrote no money', stored);

    // A run played in the page (a reload starts it, recording), saved by the button's code.
    lines.length = 0;
    await page.reload();
    for (let t = 0; t < 150 && !(await page.evaluate(() => !!window.Module && !!Module.recordedDemo && !!Module.recordedDemo())); t++)
      await sleep(100);
    await sleep(1500);
    await Tap(page, 'z');
    await Tap(page, 'ArrowDown');
    await Tap(page, 'ArrowDown');
    await Tap(page, 'z');   // the status page
    await sleep(600);
    await Tap(page, 'z');
    await Tap(page, 'ArrowUp');
    await sleep(1500);
    const made = await page.evaluate(() => Array.from(Module.recordedDemo() || []));
    check(made.length > 40, 'the page gives its run as a demo', `${made.length} bytes`);
    const file = path.join(scratch, 'page.demo');
    fs.writeFileSync(file, Buffer.from(made));
    let native = null;
    try {
      native = execFileSync(tool, ['play', file], {cwd: root, stdio: ['ignore', 'pipe', 'ignore']}).toString().trim();
    } catch (e) {
      native = 'demo_tool failed: ' + e.message;
    }
    if (keep) fs.copyFileSync(file, keep);
    const inPage = await Watch(page, lines, made, 60000);
    console.log(`     the page's demo: in the page ${inPage}; headless ${native}`);
    check(inPage !== null && inPage === native, 'the page\'s demo ends natively as in the page', `${inPage} / ${native}`);
    check(native !== null && !/frames 0 /.test(native), 'the page\'s demo holds frames', native);

    // More demos to watch, named in VERMINA_WATCH (comma-separated): their
    // end states, for comparing by hand.
    for (const extra of (process.env.VERMINA_WATCH || '').split(',').filter((s) => s))
      console.log(`     ${extra} in the page: ${await Watch(page, lines, fs.readFileSync(extra), 1200000)}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

main().catch((e) => { failed++; console.log('FAIL', e.stack || e); }).finally(() => {
  console.log(`web demos: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});
