// The browser build in Debian's chromium, played by key events as a player
// would: the title, the menu, saving (and a save the storage refuses), the
// status and help pages, the money file across reloads, the opening
// conversation with its alarm holding the game, play and the pause. Screens
// that do not move are compared pixel for pixel with the native game's
// frames made by web_reference_frames.
//   node web_test.js SITE_DIR REFERENCE_DIR
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, reference] = process.argv.slice(2).map((p) => path.resolve(p));
const W = 800, H = 600;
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
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

// Native frames: 0x00RRGGBB little-endian words, i.e. bytes B, G, R, 0.
function Reference(name) {
  return fs.readFileSync(path.join(reference, name + '.rgb32'));
}

async function Canvas(page) {
  const b64 = await page.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 800, 600).data;
    let s = '';
    for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, 'base64');
}

// Pixels that differ, within the box, where the mask (if given) says to look.
function Differences(canvas, ref, box = [0, 0, W, H], mask = null) {
  let count = 0, first = null;
  for (let y = box[1]; y < box[3]; y++)
    for (let x = box[0]; x < box[2]; x++) {
      const i = (y * W + x) * 4;
      if (mask && !mask(ref, i)) continue;
      if (canvas[i] !== ref[i + 2] || canvas[i + 1] !== ref[i + 1] || canvas[i + 2] !== ref[i]) {
        if (!first) first = `(${x},${y}) browser ${canvas[i]},${canvas[i + 1]},${canvas[i + 2]} native ${ref[i + 2]},${ref[i + 1]},${ref[i]}`;
        count++;
      }
    }
  return {count, first};
}

// Waits for the canvas to show the native frame; on failure keeps a picture.
async function ExpectScreen(page, name, box, mask) {
  const ref = Reference(name);
  let diff;
  for (let t = 0; t < 40; t++) {
    diff = Differences(await Canvas(page), ref, box, mask);
    if (diff.count === 0) break;
    await sleep(100);
  }
  if (diff.count) await page.screenshot({path: path.join(reference, 'browser_' + name + '.png')});
  return check(diff.count === 0, `${name}: the canvas shows the native frame`,
               `${diff.count} pixels differ, first ${diff.first}`);
}

async function Tap(page, key, times = 1) {
  for (let i = 0; i < times; i++) {
    await page.keyboard.down(key);
    await sleep(80);
    await page.keyboard.up(key);
    await sleep(80);
  }
}

const StoredMoney = (page) => page.evaluate(() => localStorage.getItem('vermina/Money.dat'));

async function WaitForGame(page) {
  // The title's heading: wherever the native frame has white ink.
  const white = (ref, i) => ref[i] === 255 && ref[i + 1] === 255 && ref[i + 2] === 255;
  await ExpectScreen(page, 'title', [100, 80, 560, 240], white);
}

async function main() {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vermina-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 800, height: 632});
    page.on('pageerror', (e) => console.log('page error:', e.message));
    // Watch the frames from outside (each one waits for a display refresh,
    // also when a still picture is not drawn again), and let the test
    // refuse storage.
    await page.evaluateOnNewDocument(() => {
      window.presents = [];
      const frame = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = function (callback) {
        window.presents.push(performance.now());
        return frame(callback);
      };
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (k, v) {
        if (window.refuseStorage) throw new DOMException('full', 'QuotaExceededError');
        return set.call(this, k, v);
      };
    });
    await page.goto(url);
    await WaitForGame(page);

    await Tap(page, 'z');
    await ExpectScreen(page, 'menu');
    await Tap(page, 'c');
    await ExpectScreen(page, 'menu_saved');
    check(await StoredMoney(page) === '320d0200', 'C saved 134450 into the storage', await StoredMoney(page));
    await page.evaluate(() => { window.refuseStorage = true; });
    await Tap(page, 'c');
    await ExpectScreen(page, 'menu_failed');
    await page.evaluate(() => { window.refuseStorage = false; });
    check(await StoredMoney(page) === '320d0200', 'a refused save leaves the stored money as it was',
          await StoredMoney(page));
    const left = await page.evaluate(() => FS.readdir('/').filter((n) => n.startsWith('Money.dat')));
    check(left.length === 1 && left[0] === 'Money.dat', 'a refused save leaves no fresh file behind',
          JSON.stringify(left));

    await Tap(page, 'ArrowDown', 3);
    await Tap(page, 'z');
    await ExpectScreen(page, 'status');
    await Tap(page, 'z');
    await Tap(page, 'ArrowUp');
    await Tap(page, 'z');
    await ExpectScreen(page, 'help');

    // A file from elsewhere (1000 yen), then a reload: the game starts with
    // it, and saving with nothing bought writes the same amount.
    await page.evaluate(() => Module.replaceMoneyFile(new Uint8Array([0xE8, 0x03, 0, 0])));
    await page.reload();
    await WaitForGame(page);
    check(await StoredMoney(page) === 'e8030000', 'a reload writes nothing');
    await Tap(page, 'z');
    await ExpectScreen(page, 'menu');
    await page.evaluate(() => localStorage.setItem('vermina/Money.dat', '00000000'));
    await Tap(page, 'c');
    await ExpectScreen(page, 'menu_saved');
    check(await StoredMoney(page) === 'e8030000', 'the game read the loaded file and saved 1000',
          await StoredMoney(page));
    check(Buffer.from(await page.evaluate(() => Array.from(Module.savedMoneyFile()))).equals(
          Buffer.from([0xE8, 0x03, 0, 0])), 'the download offers the stored 4 bytes');

    // The opening conversation: Z after Z until a frame holds for the siren.
    const sirenMs = Number(fs.readFileSync(path.join(reference, 'siren_ms.txt'), 'utf8'));
    await Tap(page, 'z');
    let hold = 0;
    for (let i = 0; i < 30 && hold < 1000; i++) {
      const from = await page.evaluate(() => window.presents.length);
      await Tap(page, 'z');
      await sleep(150);
      const responsive = await page.evaluate(() => 1);
      const gaps = async () => page.evaluate((from) => {
        const p = window.presents.slice(Math.max(0, from - 1));
        let longest = 0;
        for (let k = 1; k < p.length; k++) longest = Math.max(longest, p[k] - p[k - 1]);
        return {longest, since: performance.now() - p[p.length - 1]};
      }, from);
      let g = await gaps();
      // Still held: wait for the presents to come back.
      while (g.since > 500 && g.since < sirenMs + 3000) {
        await sleep(100);
        g = await gaps();
      }
      hold = Math.max(g.longest, 0);
      if (hold >= 1000) check(responsive === 1 && hold >= sirenMs - 150 && hold <= sirenMs + 1500,
                              `the alarm holds the game for the siren (${Math.round(hold)} ms, native ${sirenMs} ms)`);
    }
    check(hold >= 1000, 'the alarm was reached', `longest pause between frames ${Math.round(hold)} ms`);
    await Tap(page, 'z', 12);

    // Play: the hero walks; P freezes the field under the pause panel.
    const a = await Canvas(page);
    await page.keyboard.down('ArrowLeft');
    await sleep(500);
    await page.keyboard.up('ArrowLeft');
    check(Differences(await Canvas(page), a).count > 0, 'play resumes after the conversation: the field moves');
    await Tap(page, 'p');
    await sleep(300);
    const p1 = await Canvas(page);
    const n1 = await page.evaluate(() => window.presents.length);
    await page.keyboard.down('ArrowLeft');
    await sleep(700);
    await page.keyboard.up('ArrowLeft');
    const p2 = await Canvas(page);
    const n2 = await page.evaluate(() => window.presents.length);
    check(Differences(p1, Buffer.alloc(W * H * 4)).count > 0 && p1.equals(p2) && n2 - n1 > 10,
          'P pauses: frames go on, the picture stands still', `${n2 - n1} frames presented`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((e) => { failed++; console.log('FAIL', e.stack || e); }).finally(() => {
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});
