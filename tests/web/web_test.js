// The browser build in Debian's chromium and firefox-esr, played by key
// events as a player would: the title, the menu, saving (and a save the
// storage refuses), the status and help pages, the money file across
// reloads, the opening conversation with its alarm holding the game, play
// and the pause. Screens that do not move are compared pixel for pixel with
// the native game's frames made by web_reference_frames. Then the page
// around the game in both browsers: loading with its progress and plain
// failures, the status line, the Money.dat buttons, the fit to small
// windows and to display scaling, a scripted gamepad; and in chromium a
// phone's touch screen; in both again offline play with the service worker.
// And in both, a browser that asks for English, and the page's own
// choice of language over the browser's.
//   node web_test.js SITE_DIR REFERENCE_DIR
// (WEB_BROWSERS=chromium or =firefox plays in one browser only.)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const {execFileSync} = require('child_process');
const zlib = require('zlib');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, reference] = process.argv.slice(2).map((p) => path.resolve(p));
const W = 800, H = 600;
let passed = 0, failed = 0;
let where = '';  // the browser the checks run in
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function check(ok, what, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${where}${what}${!ok && detail ? ': ' + detail : ''}`);
  return ok;
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.css': 'text/css',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};
// Serves a site folder as our servers do (cross-origin isolated); `how` can
// leave files out (missing: names), send the game's data slowly (slow:
// true), to watch the progress bar, hold back the music the page downloads
// behind the title until a promise settles (hold), or leave the isolating
// headers out (plain: true), as another server would.
const Isolating = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};
async function Serve(dir, how = {}, port = 0) {
  const sockets = new Set();
  const server = http.createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (how.hold && name.startsWith('/music/')) await how.hold;
    const file = path.join(dir, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory() ||
        (how.missing || []).includes(path.basename(file))) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                        'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-cache',
                        ...(how.plain ? {} : Isolating)});
    if (how.slow && file.endsWith('.data')) {
      const bytes = fs.readFileSync(file);
      let at = 0;
      const next = () => {
        if (res.destroyed) return;
        if (at >= bytes.length) return res.end();
        res.write(bytes.subarray(at, at + 64 * 1024));
        at += 64 * 1024;
        setTimeout(next, 150);
      };
      return next();
    }
    fs.createReadStream(file).pipe(res);
  });
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((r) => server.listen(port, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    // Stops answering at once, as a network that went away.
    stop: () => new Promise((r) => { server.close(r); for (const s of sockets) s.destroy(); }),
  };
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
async function ExpectScreen(page, name, box, mask, tries = 40) {
  const ref = Reference(name);
  let diff;
  for (let t = 0; t < tries; t++) {
    diff = Differences(await Canvas(page), ref, box, mask);
    if (diff.count === 0) break;
    await sleep(100);
  }
  if (diff.count) await page.screenshot({path: path.join(reference, `${where.slice(0, -2)}_${name}.png`)});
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

// The title (title_en: in English), once loaded: its heading, wherever the
// native frame has white ink.
async function WaitForGame(page, title = 'title') {
  const white = (ref, i) => ref[i] === 255 && ref[i + 1] === 255 && ref[i + 2] === 255;
  await WaitFor(page, () => document.getElementById('loading').classList.contains('done'), null,
                'the game loads', 60000);
  await ExpectScreen(page, title, [100, 80, 560, 240], white, 100);
}

// A browser whose player reads the given language (navigator.languages):
// Japanese unless told.
async function Launch(kind, {gesture = false, lang = 'ja'} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `vermina-${kind}-`));
  let browser;
  if (kind === 'chromium') {
    browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
      // Headless, the languages the page is told are --accept-lang's.
      args: [`--lang=${lang}`, `--accept-lang=${lang}`, '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
             '--disable-background-networking', '--disable-component-update', '--disable-sync',
             // Phones are played as they come: sound waits for the first touch.
             ...(gesture ? [] : ['--autoplay-policy=no-user-gesture-required'])],
    });
  } else {
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, userDataDir: profile,
      extraPrefsFirefox: {'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0,
                          'intl.accept_languages': lang},
    });
  }
  browser.kind = kind;
  browser.lang = lang;
  browser.profile = profile;
  return browser;
}

async function Close(browser) {
  await browser.close().catch(() => {});
  fs.rmSync(browser.profile, {recursive: true, force: true});
}

// A page that watches the frames from outside (each one waits for a
// display refresh, also when a still picture is not drawn again), lets the
// test refuse storage, and has gamepads the test plugs in (window.pads).
async function NewPage(browser, viewport = {width: 800, height: 700}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('pageerror', (e) => console.log(`page error (${browser.kind}):`, e.message));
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
    window.pads = [];
    Navigator.prototype.getGamepads = function () { return window.pads; };
  });
  return page;
}

// The opening conversation: Z after Z until a frame holds for the siren,
// then on into play.
async function ThroughConversation(page, pressZ) {
  const sirenMs = Number(fs.readFileSync(path.join(reference, 'siren_ms.txt'), 'utf8'));
  await pressZ(1);
  let hold = 0;
  for (let i = 0; i < 30 && hold < 1000; i++) {
    const from = await page.evaluate(() => window.presents.length);
    await pressZ(1);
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
  await pressZ(12);
}

async function PlayThrough(page, url) {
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

  await ThroughConversation(page, (times) => Tap(page, 'z', times));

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
}

const StatusLine = (page) => page.$eval('#status-line', (e) => e.textContent);
const Box = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
});
const Inside = (a, w, h) => a.left >= -0.01 && a.top >= -0.01 && a.right <= w + 0.01 && a.bottom <= h + 0.01;
const Apart = (a, b) => a.right <= b.left + 0.01 || b.right <= a.left + 0.01 ||
                        a.bottom <= b.top + 0.01 || b.bottom <= a.top + 0.01;

// Chooses a file in the page's Money.dat picker, as a player would.
async function ChooseMoneyFile(page, name, bytes) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'vermina-money-')), name);
  fs.writeFileSync(file, bytes);
  const input = await page.$('#file');
  await input.uploadFile(file);
  await page.$eval('#file', (e) => e.dispatchEvent(new Event('change')));
  fs.rmSync(path.dirname(file), {recursive: true, force: true});
}

async function WaitFor(page, test, arg, what, ms = 15000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await page.evaluate(test, arg).catch(() => false)) return true;
    await sleep(100);
  }
  return check(false, what, 'not within ' + ms + ' ms');
}

// The page around the game, as a player meets it.
async function PageChecks(browser, url, site) {
  const page = await NewPage(browser);
  await page.goto(url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await WaitForGame(page);

  // The status line speaks (it once was the browser's own window.status).
  await page.click('#download');
  check(/まだセーブされていません/.test(await StatusLine(page)), 'the download before any save says so',
        await StatusLine(page));

  // Files that are not 4 bytes are refused with a message and nothing is stored.
  for (const size of [0, 3, 5, 1000000]) {
    await ChooseMoneyFile(page, 'Money.dat', Buffer.alloc(size, 7));
    const said = await StatusLine(page);
    check(/Money\.dat ではありません/.test(said) && said.includes(size.toLocaleString('en-US')) &&
          await StoredMoney(page) === null && await page.$eval('#ask', (e) => e.hidden),
          `a ${size}-byte file is refused, nothing stored`, said);
  }
  // A 4-byte file asks first; "やめる" keeps the game as it is.
  await ChooseMoneyFile(page, 'Money.dat', Buffer.from([0xE8, 0x03, 0, 0]));
  const question = await page.$eval('#ask', (e) => e.hidden ? '' : e.textContent);
  check(/1,000 円で始め直しますか/.test(question), 'a 4-byte file asks before replacing the game', question);
  await page.click('#ask-no');
  check(await StoredMoney(page) === null && await page.evaluate(() => window.presents.length > 0),
        'declining leaves the storage and the running game alone');
  // Storage that refuses: said plainly, and the game goes on.
  await page.evaluate(() => { window.refuseStorage = true; });
  await ChooseMoneyFile(page, 'Money.dat', Buffer.from([0xE8, 0x03, 0, 0]));
  await page.click('#ask-yes');
  check(/読み込めませんでした/.test(await StatusLine(page)), 'a load the storage refuses says so',
        await StatusLine(page));
  await page.evaluate(() => { window.refuseStorage = false; });
  // Accepted: stored, and the game starts again with it.
  await ChooseMoneyFile(page, 'Money.dat', Buffer.from([0xE8, 0x03, 0, 0]));
  await Promise.all([page.waitForNavigation(), page.click('#ask-yes')]);
  await WaitForGame(page);
  check(await StoredMoney(page) === 'e8030000', 'an accepted file is stored and the game starts again');
  // The download hands back only a real 4-byte file.
  await page.evaluate(() => localStorage.setItem('vermina/Money.dat', 'e803'));
  await page.click('#download');
  check(/壊れています/.test(await StatusLine(page)), 'a short stored file is not handed out as Money.dat',
        await StatusLine(page));
  await page.evaluate(() => localStorage.clear());

  // The buttons say what they do, the controls are on the page, and all
  // of it is on screen with the whole game at 800 x 600 and at 640 x 480.
  const labels = await page.$$eval('#buttons button', (b) => b.map((e) => e.textContent));
  check(labels.includes('Money.dat をダウンロード') && labels.includes('Money.dat ファイルを読み込む'),
        'the buttons name the Money.dat file they download and load', labels.join(', '));
  await page.click('#help');
  const controls = await page.$eval('#controls', (e) => e.hidden ? '' : e.innerText);
  check(['矢印キー', 'ゲームパッド', 'タッチ', 'スタート'].every((w) => controls.includes(w)),
        'the controls panel shows keyboard, gamepad and touch', controls.slice(0, 80));
  await page.click('#controls-close');
  for (const [w, h] of [[800, 600], [640, 480]]) {
    await page.setViewport({width: w, height: h});
    await sleep(200);
    const game = await Box(page, '#screen');
    const buttons = await page.$$eval('#buttons button', (b) => b.map((e) => {
      const r = e.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};
    }));
    check(Inside(game, w, h) && Math.abs(game.width / game.height - 4 / 3) < 0.01 &&
          buttons.every((b) => Inside(b, w, h) && Apart(b, game)),
          `at ${w} x ${h} the whole game and every button are on screen`, JSON.stringify(game));
  }
  await page.close();

  // The first frame: a progress bar while the files arrive.
  const slow = await Serve(site, {slow: true});
  const watching = await NewPage(browser);
  // The page's load waits for the game's files it preloads: watch from its start.
  await watching.goto(slow.url, {waitUntil: 'domcontentloaded'});
  // Text and bar are read together, so a busy machine cannot let the
  // download end between the two readings.
  let seen = '', bar = [0, 0];
  for (let t = 0; t < 200 && !(bar[0] > 0); t++) {
    [seen, bar] = await watching.evaluate(() => {
      const b = document.getElementById('loading-bar');
      return [document.getElementById('loading-text').textContent, [b.value, b.max]];
    }).catch(() => ['', [0, 0]]);
    await sleep(25);
  }
  check(/^読み込み中… [0-9.]+ \/ 1\.[0-9] MB$/.test(seen) && bar[0] > 0 && bar[0] < bar[1],
        'a progress bar counts the download', `${seen} ${bar}`);
  await WaitForGame(watching);
  await watching.close();
  await slow.stop();

  // Failures in plain Japanese instead of a black page.
  for (const missing of ['vermina.wasm', 'vermina.data']) {
    const broken = await Serve(site, {missing: [missing]});
    const p = await NewPage(browser);
    await p.goto(broken.url);
    await WaitFor(p, (name) => document.getElementById('loading-text').textContent.includes(name),
                  missing, `a missing ${missing} is shown`);
    const text = await p.$eval('#loading-text', (e) => e.textContent);
    check(text.includes(missing) && /読み込めませんでした/.test(text) &&
          await p.$eval('#loading', (e) => getComputedStyle(e).display !== 'none'),
          `a missing ${missing} is said plainly`, text);
    await p.close();
    await broken.stop();
  }
  const old = await NewPage(browser);
  await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await old.goto(url);
  const text = await old.$eval('#loading-text', (e) => e.textContent);
  check(/このブラウザではゲームを動かせません/.test(text), 'a browser without WebAssembly is told so', text);
  await old.close();
}

// The sound is mixed on the audio thread, by the mixer's own instance of
// the game's module, whether or not the page is cross-origin isolated (our
// servers, and the page's worker once it has taken over, send the headers
// for it; a first visit from another server is not). A still screen tells
// that mixer nothing, and the menu music is heard. (Headless firefox-esr
// has no audio device: its sound never runs.)
async function SoundChecks(browser, url, plainUrl) {
  const chromium = browser.kind === 'chromium';
  const Menu = async (page, at) => {
    if (at) await page.goto(at); else await page.reload();
    await WaitForGame(page);
    await Tap(page, 'z');
    await ExpectScreen(page, 'menu');
  };
  const Mixer = async (page, what) => {
    if (!chromium) return;
    await WaitFor(page, () => window.web && window.web.mixerState === 1, null,
                  `${what}: the sound is mixed on the audio thread`);
    const heard = await page.evaluate(async () => {
      const listen = web.audio.createAnalyser();
      web.mixer.connect(listen);
      const told = web.told, samples = new Float32Array(listen.fftSize);
      let loudest = 0;
      for (let i = 0; i < 10; i++) {
        await new Promise((r) => setTimeout(r, 100));
        listen.getFloatTimeDomainData(samples);
        for (const x of samples) loudest = Math.max(loudest, Math.abs(x));
      }
      return {told: web.told - told, loudest};
    });
    check(heard.told === 0 && heard.loudest > 0.01,
          `${what}: the menu music is heard from the audio thread's mixer, told nothing while the menu stands still`,
          JSON.stringify(heard));
  };
  const page = await NewPage(browser);
  await Menu(page, url);
  check(await page.evaluate(() => self.crossOriginIsolated === true), 'served by our servers, the page is isolated');
  await Mixer(page, 'served by our servers');
  // A sound started by a key reaches the audio thread at once.
  if (chromium) {
    const plays = await page.evaluate(() => web.plays.length);
    await Tap(page, 'ArrowDown');
    await WaitFor(page, (n) => web.plays.length > n && web.plays[web.plays.length - 1].length === 3, plays,
                  'the cursor sound is mixed on the audio thread');
  }
  await page.close();

  // Another server (another origin: no worker there yet).
  const plain = await NewPage(browser);
  await Menu(plain, plainUrl);
  check(await plain.evaluate(() => self.crossOriginIsolated === false),
        'a first visit from a server without the headers is not isolated');
  await Mixer(plain, 'not isolated');
  await WaitFor(plain, async () => {
    const worker = await navigator.serviceWorker.getRegistration();
    return !!(navigator.serviceWorker.controller && worker && worker.active && worker.active.state === 'activated');
  }, null, 'the worker takes over the page from the other server', 30000);
  await Menu(plain, null);
  check(await plain.evaluate(() => self.crossOriginIsolated === true), 'the next visit through the worker is isolated');
  await Mixer(plain, 'the next visit through the worker');
  await plain.evaluate(() => localStorage.clear());
  await plain.close();
}

// A gamepad plugged in while the title runs, pressed as the native game's
// mapping has it: A decides, the stick and the D-pad move, Y saves. Until
// it has seen a pad the page looks for one only now and then: a button held
// is noticed within a second, whether or not the page heard the browser's
// news of the pad (sent when it is first pressed).
async function GamepadChecks(browser, url) {
  for (const told of [true, false]) {
    const page = await NewPage(browser);
    await page.goto(url);
    await WaitForGame(page);
    await sleep(told ? 0 : 600);
    await page.evaluate((told) => {
      window.pad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                    axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
      window.pad.buttons[0] = {pressed: true, value: 1};
      window.pads = [window.pad];
      if (told) window.dispatchEvent(new Event('gamepadconnected'));
    }, told);
    await ExpectScreen(page, 'menu');
    await page.evaluate(() => { window.pad.buttons[0] = {pressed: false, value: 0}; });
    if (told) await PadPlay(page);
    await page.evaluate(() => localStorage.clear());
    await page.close();
  }
}

// In the menu: the pad saves, moves the cursor and decides.
async function PadPlay(page) {
  const Press = async (button, axis) => {
    await page.evaluate((b, a) => {
      if (b >= 0) window.pad.buttons[b] = {pressed: true, value: 1};
      if (a) window.pad.axes[a[0]] = a[1];
    }, button, axis);
    await sleep(120);
    await page.evaluate(() => {
      window.pad.buttons = window.pad.buttons.map(() => ({pressed: false, value: 0}));
      window.pad.axes = [0, 0, 0, 0];
    });
    await sleep(120);
  };
  await Press(3);
  await ExpectScreen(page, 'menu_saved');
  check(await StoredMoney(page) === '320d0200', 'the pad\'s Y button saves as C does');
  for (let i = 0; i < 3; i++) await Press(-1, [1, 1]);
  await Press(0);
  await ExpectScreen(page, 'status');
  // Back in the menu the cursor starts at the top: the D-pad's up twice
  // (round to the bottom) is the status entry again.
  await Press(0);
  await Press(12);
  await Press(12);
  await Press(0);
  await ExpectScreen(page, 'status');
}

// A PNG screenshot (8-bit RGB or RGBA, as the browser writes them) as
// {width, height, rgba}.
function DecodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), type = png[25];
  const channels = type === 6 ? 4 : 3;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), kind = png.toString('latin1', at + 4, at + 8);
    if (kind === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let prior = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prior[i], c = i >= channels ? prior[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const add = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 4; k++) rgba[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    prior = line;
  }
  return {width, height, rgba};
}

// Game pixels whose block of scale x scale screen pixels is not all the
// game pixel's colour, in a screenshot of a still screen.
function UnevenPixels(shot, canvas, left, top, scale) {
  let count = 0;
  for (let y = 0; y < H; y++)
    for (let x = 0; x < W; x++)
      for (let j = 0; j < scale; j++)
        for (let i = 0; i < scale; i++) {
          const s = ((top + y * scale + j) * shot.width + left + x * scale + i) * 4, c = (y * W + x) * 4;
          if ([0, 1, 2].some((k) => Math.abs(shot.rgba[s + k] - canvas[c + k]) > 2)) {
            count++;
            i = j = scale;
          }
        }
  return count;
}

// The browser's devicePixelRatio at 125 % and 150 %: every game pixel
// covers the same whole number of device pixels, and a window too small
// for even one shrinks the game to fit.
async function ScalingChecks(browser, url) {
  const page = await NewPage(browser);
  for (const [w, h, ratio, scale] of [[1536, 730, 1.25, 1], [1280, 900, 1.5, 2], [1920, 1200, 1, 1],
                                      [1280, 640, 1.5, 1], [600, 450, 1.25, 0]]) {
    await page.setViewport({width: w, height: h, deviceScaleFactor: ratio});
    if (page.url() === 'about:blank') {
      // The menu stands still, so the screen can be held against the canvas.
      await page.goto(url);
      await WaitForGame(page);
      await Tap(page, 'z');
      await ExpectScreen(page, 'menu');
    }
    await sleep(300);
    const game = await Box(page, '#screen');
    const device = [game.left, game.top, game.width, game.height].map((v) => v * ratio);
    const even = device.every((v) => Math.abs(v - Math.round(v)) < 0.02);
    const k = device[2] / W;
    let uneven = 0;
    if (scale && even) {
      // What reaches the screen: every game pixel a whole block of its colour.
      const shot = DecodePng(Buffer.from(await page.screenshot({type: 'png'})));
      // (The browser may place the picture a device pixel from where its
      // box says: look around that spot.)
      const canvas = await Canvas(page);
      uneven = Infinity;
      for (let dy = -2; dy <= 2; dy++)
        for (let dx = -2; dx <= 2; dx++)
          uneven = Math.min(uneven, UnevenPixels(shot, canvas, Math.round(device[0]) + dx, Math.round(device[1]) + dy, scale));
    }
    const ok = scale ? even && uneven === 0 && Math.abs(k - scale) < 0.001 && Math.abs(device[3] / H - scale) < 0.001
                     : k < 1 && Inside(game, w, h) &&
                       await page.$eval('#screen', (e) => getComputedStyle(e).imageRendering) === 'pixelated';
    check(ok, `${w} x ${h} at ${ratio * 100} %: ${scale ? scale + ' device pixels a game pixel' : 'shrunk to fit, pixelated'}`,
          `${JSON.stringify(device)}, ${uneven} game pixels uneven on the screen`);
  }
  await page.close();
}

// Phones: touch events straight from the browser's input (several fingers
// in one event), no mouse, sound only after the first touch.
async function PhoneChecks(browser, url, shots) {
  const sizes = [['phone_portrait', 390, 844, 3], ['phone_landscape', 844, 390, 3], ['small_landscape', 640, 360, 2]];
  const page = await NewPage(browser, {width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
  const cdp = await page.createCDPSession();
  const Touch = (type, points) => cdp.send('Input.dispatchTouchEvent',
    {type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 8, radiusY: 8, force: 1}))});
  const Centre = async (selector) => {
    const b = await Box(page, selector);
    return [b.left + b.width / 2, b.top + b.height / 2];
  };
  await page.goto(url);
  await WaitForGame(page);
  check(await page.evaluate(() => !window.web || !window.web.audio || window.web.audio.state !== 'running'),
        'phone: no sound before the first touch');
  for (const [name, w, h, ratio] of sizes) {
    await page.setViewport({width: w, height: h, deviceScaleFactor: ratio, hasTouch: true, isMobile: true});
    await sleep(300);
    const game = await Box(page, '#screen');
    const parts = [];
    for (const s of ['#dpad', '#actions', '#buttons']) parts.push(await Box(page, s));
    // As large as the controls beside or under it let it be.
    const big = Math.max(game.width / w, game.height / h);
    check(Inside(game, w, h) && parts.every((p) => Inside(p, w, h) && Apart(p, game)) && big > 0.6,
          `phone ${w} x ${h}: the whole game, the pad and the buttons, none over the game`,
          JSON.stringify({game, parts}));
    await page.screenshot({path: path.join(shots, name + '.png')});
  }
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
  await sleep(300);

  // Z on the screen leaves the title; the first touch started the sound.
  const z = await Centre('.action[data-key="KeyZ"]');
  // Taps as long as a thumb's.
  const TapZ = async (times) => {
    for (let i = 0; i < times; i++) {
      await Touch('touchStart', [z]);
      await sleep(150);
      await Touch('touchEnd', []);
      await sleep(150);
    }
  };
  await TapZ(1);
  await ExpectScreen(page, 'menu');
  await WaitFor(page, () => window.web && window.web.audio && window.web.audio.state === 'running', null,
                'phone: the first touch starts the sound');
  check(await page.evaluate(() => window.web.audio.state === 'running'), 'phone: the first touch starts the sound');

  // Touching the game or dragging across the page neither scrolls nor zooms.
  const [gx, gy] = await Centre('#screen');
  await Touch('touchStart', [[gx, gy], [gx + 20, gy]]);
  await Touch('touchMove', [[gx - 100, gy - 80], [gx + 120, gy + 80]]);
  await Touch('touchEnd', []);
  check(await page.evaluate(() => window.scrollX === 0 && window.scrollY === 0 &&
                            (!window.visualViewport || window.visualViewport.scale === 1)),
        'phone: dragging and pinching neither scroll nor zoom the page');
  check(await page.evaluate(() => getComputedStyle(document.body).userSelect === 'none' &&
                            getComputedStyle(document.body).touchAction === 'none'),
        'phone: no text selection or browser gestures while playing');

  // The pad steers the menu as the arrow keys do: up twice (round to the
  // bottom) and Z is the status page; back, down and up again and Z starts
  // the battle.
  const arrow = {down: await Centre('#dpad .down'), up: await Centre('#dpad .up')};
  const TapPad = async (direction, times) => {
    for (let i = 0; i < times; i++) {
      await Touch('touchStart', [arrow[direction]]);
      await sleep(150);
      await Touch('touchEnd', []);
      await sleep(150);
    }
  };
  await TapPad('up', 2);
  await TapZ(1);
  await ExpectScreen(page, 'status');
  await TapZ(1);
  await TapPad('down', 1);
  await TapPad('up', 1);
  await ExpectScreen(page, 'menu');

  // Into the field with Z on the screen, then the pad walks the hero, and
  // two fingers walk and swing at once.
  await TapZ(1);
  await ThroughConversation(page, TapZ);
  const pad = await Box(page, '#dpad');
  const left = [pad.left + 8, pad.top + pad.height / 2], right = [pad.right - 8, pad.top + pad.height / 2];
  const before = await Canvas(page);
  await Touch('touchStart', [left]);
  await sleep(600);
  const walking = await page.evaluate(() => Module.pageKeys.join());
  await Touch('touchEnd', []);
  check(walking === 'ArrowLeft' && Differences(await Canvas(page), before).count > 0,
        'phone: the on-screen pad walks the hero', walking);
  await Touch('touchStart', [right, z]);
  await sleep(300);
  const both = await page.evaluate(() => Module.pageKeys.slice().sort().join());
  const x1 = await Canvas(page);
  await sleep(300);
  const x2 = await Canvas(page);
  // A finger sliding off the pad's right onto its upper right walks diagonally.
  await Touch('touchMove', [[pad.right - 20, pad.top + 20], z]);
  await sleep(100);
  const diagonal = await page.evaluate(() => Module.pageKeys.slice().sort().join());
  await Touch('touchEnd', []);
  await sleep(100);
  check(both === 'ArrowRight,KeyZ' && Differences(x1, x2).count > 0,
        'phone: two fingers walk and swing at once', both);
  check(diagonal === 'ArrowRight,ArrowUp,KeyZ', 'phone: a finger sliding on the pad changes direction', diagonal);
  check(await page.evaluate(() => Module.pageKeys.length === 0), 'phone: lifting every finger lets go of every key');

  // The full-screen button.
  const [fx, fy] = await Centre('#fullscreen');
  await Touch('touchStart', [[fx, fy]]);
  await Touch('touchEnd', []);
  await WaitFor(page, () => !!document.fullscreenElement, null, 'phone: the full-screen button goes full screen', 5000);
  check(await page.evaluate(() => !!document.fullscreenElement), 'phone: the full-screen button goes full screen');
  await page.close();
}

// Played once, then with no network: the page, the game and saving work;
// a new build on the server then replaces the cached one, whole.
async function OfflineChecks(browser, site, changedSite) {
  let server = await Serve(site);
  const port = server.port;
  const page = await NewPage(browser);
  await page.goto(server.url);
  await WaitForGame(page);
  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let t = 0; t < 100 && !navigator.serviceWorker.controller; t++) await new Promise((r) => setTimeout(r, 100));
    return caches.keys();
  });
  check(cached.length === 1 && /^vermina-[0-9a-f]{64}$/.test(cached[0]), 'the service worker keeps the build',
        JSON.stringify(cached));
  if (browser.kind === 'chromium') {
    // What the browser needs to offer installing the game as an app.
    const cdp = await page.createCDPSession();
    const {installabilityErrors: errors} = await cdp.send('Page.getInstallabilityErrors');
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()));
    check(errors.length === 0 && manifest.display === 'fullscreen' && manifest.orientation === 'landscape',
          'the browser can install the page as an app', JSON.stringify(errors));
  }
  await server.stop();
  await page.reload();
  await WaitForGame(page);
  await Tap(page, 'z');
  await ExpectScreen(page, 'menu');
  await Tap(page, 'c');
  await ExpectScreen(page, 'menu_saved');
  check(await StoredMoney(page) === '320d0200', 'offline: the title shows and a save works');
  check(await page.evaluate(() => self.crossOriginIsolated === true), 'offline, the page is still isolated');
  await page.evaluate(() => localStorage.clear());

  server = await Serve(changedSite, {}, port);
  const newPage = fs.readFileSync(path.join(changedSite, 'index.html'), 'utf8').match(/page\.js\?v=([0-9a-f]+)/)[1];
  await page.reload();
  await WaitForGame(page);
  const taken = await page.$eval('script[src^="page.js"]', (e) => e.src);
  check(taken.includes(newPage), 'online again, the page takes the new build at once', taken);
  await WaitFor(page, async () => {
    const names = await caches.keys();
    const worker = await navigator.serviceWorker.getRegistration();
    return names.length === 1 && navigator.serviceWorker.controller && worker && !worker.installing &&
      !worker.waiting && worker.active.state === 'activated' &&
      (await (await caches.open(names[0])).match('./')) !== undefined &&
      (await fetch('./sw.js').then((r) => r.text())).includes(names[0].slice(8));
  }, null, 'the new build replaces the cached one');
  await server.stop();
  await page.reload();
  await WaitForGame(page);
  const offline = await page.$eval('script[src^="page.js"]', (e) => e.src);
  check(offline.includes(newPage), 'offline again, the new build plays', offline);
  await page.close();
}

// A build that differs from the one under test, made as the build makes it.
function ChangedBuild(site) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vermina-changed-'));
  const web = path.join(dir, 'web'), out = path.join(dir, 'site');
  fs.cpSync(path.join(__dirname, '../../web'), web, {recursive: true});
  fs.cpSync(site, out, {recursive: true});
  fs.appendFileSync(path.join(web, 'page.js'), '// a newer build\n');
  // The late music as the build under test has it, in its order.
  const files = JSON.parse(fs.readFileSync(path.join(site, 'index.html'), 'utf8')
    .match(/<script type="application\/json" id="site-files">(.*?)<\/script>/)[1]);
  const late = Object.keys(files).filter((n) => files[n].late).map((n) => path.basename(n));
  execFileSync('cmake', [`-DWEB=${web}`, `-DICONS=${path.join(__dirname, '../../data/icons/hicolor')}`,
                         `-DSITE=${out}`, `-DMUSIC=${path.join(__dirname, '../../music')}`,
                         `-DLATE=${late.join(',')}`, `-DPO=${path.join(__dirname, '../../po')}`,
                         '-P', path.join(web, 'site.cmake')]);
  return {dir, site: out};
}

// How loud the page is: everything it sends to the speakers passes a meter,
// read every 50 ms into window.levels as [time, peak].
function Meter() {
  window.levels = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!(target instanceof AudioDestinationNode)) return connect.call(this, target, ...rest);
    const context = this.context;
    if (!context.meter) {
      context.meter = context.createAnalyser();
      context.meter.fftSize = 2048;
      connect.call(context.meter, target);
      const samples = new Float32Array(2048);
      setInterval(() => {
        context.meter.getFloatTimeDomainData(samples);
        let peak = 0;
        for (const x of samples) peak = Math.max(peak, Math.abs(x));
        window.levels.push([performance.now(), peak]);
      }, 50);
    }
    return connect.call(this, context.meter, ...rest);
  };
}
const Loudest = (page, ms) => page.evaluate((ms) => {
  const from = performance.now() - ms;
  return Math.max(0, ...window.levels.filter(([t]) => t >= from).map(([, p]) => p));
}, ms);

// The music needed after the title comes behind it: the title runs while
// that music is still on its way, the menu's music starts once it arrives,
// and music that cannot be had is said plainly while the game plays on.
async function LateMusicChecks(browser, site) {
  let release;
  const held = new Promise((r) => { release = r; });
  const server = await Serve(site, {hold: held});
  const page = await NewPage(browser);
  await page.evaluateOnNewDocument(Meter);
  await page.goto(server.url);
  await WaitForGame(page);
  check(await page.evaluate(() => Object.keys(LateFiles.coming).length) === 7,
        'the title shows while the music after it is still on its way');
  await Tap(page, 'z');
  await ExpectScreen(page, 'menu');
  await sleep(1000);
  const waiting = await Loudest(page, 700);
  await WaitFor(page, () => /^音楽を読み込み中… 0\.0 \/ 2\.[0-9] MB$/.test(document.getElementById('status-line').textContent),
                null, 'a music download still going shows its progress');
  release();
  const started = await WaitFor(page, () => window.levels.slice(-4).some(([, p]) => p > 0.05), null,
                                'the menu music starts once it arrives', 20000);
  check(waiting < 0.005 && started, 'the menu silent while its music is on its way, playing once it arrives',
        `peak ${waiting.toFixed(4)} while waiting`);
  await WaitFor(page, () => document.getElementById('status-line').textContent === '', null,
                'the progress goes once all the music is in');
  check(await StatusLine(page) === '', 'late music that arrives is no error', await StatusLine(page));
  // The game keeps what it needs of each file (pictures decoded, music
  // whole for streaming): the page's file system lets go of every one of
  // them, early or late, once the game has read it.
  const kept = () => ['/gazou', '/music'].flatMap((d) => FS.readdir(d).filter((n) => n !== '.' && n !== '..')
    .map((n) => d + '/' + n)).concat(FS.analyzePath('/glyphs.bin').exists ? ['/glyphs.bin'] : []);
  let left = [];
  for (let t = 0; t < 100 && (left = await page.evaluate(kept)).length > 0; t++) await sleep(100);
  check(left.length === 0, 'the page lets go of each file of the game once the game has read it', left.join(', '));
  await page.close();
  await server.stop();

  const broken = await Serve(site, {missing: ['menu1.mp3']});
  const lost = await NewPage(browser);
  await lost.goto(broken.url);
  await WaitForGame(lost);
  await WaitFor(lost, () => /menu1\.mp3/.test(document.getElementById('status-line').textContent), null,
                'a late music file that cannot be had is said', 30000);
  const said = await StatusLine(lost);
  await Tap(lost, 'z');
  await ExpectScreen(lost, 'menu');
  check(/menu1\.mp3.*読み込めませんでした/.test(said), 'a lost music file is said plainly and the game plays on',
        said);
  await lost.close();
  await broken.stop();
}

// The page's own texts as shown: every element marked for translation, and
// the buttons' explanations. (The window's title is the game's: it names
// its window as natively.)
const PageTexts = (page) => page.evaluate(() => [
  ...Array.from(document.querySelectorAll('body [data-tr]'), (e) => e.textContent),
  ...Array.from(document.querySelectorAll('#buttons [title]'), (e) => e.title),
]);
const Japanese = /[\u3040-\u30ff\u4e00-\u9fff]/;

// In a browser that asks for English, the page and the game speak English
// (the game's title as the native game draws it in English); the language
// chosen on the page holds over the browser's, across visits, and the
// choice asks first, since the game starts again.
async function EnglishChecks(browser, url) {
  const page = await NewPage(browser);
  await page.goto(url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  const asked = await page.evaluate(() => navigator.languages.join(','));
  check(/^en/.test(asked), 'the browser asks for English', asked);
  await WaitForGame(page, 'title_en');
  const catalogue = await page.evaluate(() => FS.stat('/locale/en/LC_MESSAGES/vermina-saga.mo').size);
  check(catalogue > 0, 'the game finds its English catalogue where a game folder keeps it', catalogue);
  const shown = await page.evaluate(() => [document.documentElement.lang, document.getElementById('language').value]);
  const texts = await PageTexts(page);
  check(shown.join() === 'en,en' && texts.includes('Download Money.dat') &&
        texts.length > 30 && !texts.some((t) => Japanese.test(t)),
        'the page is in English, every text of it', `${shown} ${texts.filter((t) => Japanese.test(t))}`);
  await page.click('#download');
  check(/^Nothing saved yet/.test(await StatusLine(page)), 'the status line speaks English', await StatusLine(page));
  await ChooseMoneyFile(page, 'Money.dat', Buffer.alloc(1000, 7));
  check(/is not a Money\.dat .*1,000 bytes/.test(await StatusLine(page)), 'a refused file is said in English',
        await StatusLine(page));

  // Japanese chosen on the page (in the controls panel): declined first,
  // then taken, and kept.
  await page.click('#help');
  await page.select('#language', 'ja');
  const question = await page.$eval('#ask', (e) => e.hidden ? '' : e.querySelector('#ask-text').textContent);
  check(/^Start the game again in 日本語\?/.test(question), 'choosing a language asks first', question);
  await page.click('#ask-no');
  check(await page.$eval('#language', (e) => e.value) === 'en' &&
        await page.evaluate(() => localStorage.getItem('vermina/language')) === null &&
        await StatusLine(page) === 'Language unchanged', 'declining keeps the language');
  await page.click('#help');
  await page.select('#language', 'ja');
  await Promise.all([page.waitForNavigation(), page.click('#ask-yes')]);
  await WaitForGame(page);
  const japanese = await page.evaluate(() => [document.documentElement.lang, document.getElementById('language').value]);
  check(japanese.join() === 'ja,ja' && (await PageTexts(page)).includes('Money.dat をダウンロード'),
        'the language chosen on the page wins over the browser\'s', japanese.join());
  await page.reload();
  await WaitForGame(page);
  check(await page.evaluate(() => document.documentElement.lang) === 'ja', 'the choice holds at the next visit');
  await page.evaluate(() => localStorage.clear());
  await page.close();
}

// In a browser that asks for Japanese, English stored as the page's choice wins.
async function StoredEnglishChecks(browser, url) {
  const page = await NewPage(browser);
  await page.goto(url);
  check(await page.evaluate(() => document.documentElement.lang) === 'ja', 'a Japanese browser gets Japanese');
  await page.evaluate(() => localStorage.setItem('vermina/language', 'en'));
  await page.reload();
  await WaitForGame(page, 'title_en');
  check(await page.evaluate(() => document.documentElement.lang) === 'en',
        'English chosen on the page wins over a Japanese browser');
  await page.evaluate(() => localStorage.clear());
  await page.close();
}

async function main() {
  const server = await Serve(site);
  const plain = await Serve(site, {plain: true});
  const browsers = process.env.WEB_BROWSERS ? process.env.WEB_BROWSERS.split(',') : ['chromium', 'firefox'];
  for (const kind of browsers) {
    where = kind + ': ';
    const browser = await Launch(kind);
    try {
      const page = await NewPage(browser);
      await PlayThrough(page, server.url);
      await page.evaluate(() => localStorage.clear());
      await page.close();
      await PageChecks(browser, server.url, site);
      await SoundChecks(browser, server.url, plain.url);
      await GamepadChecks(browser, server.url);
      if (kind === 'chromium') await ScalingChecks(browser, server.url);
      if (kind === 'chromium') await LateMusicChecks(browser, site);
      await StoredEnglishChecks(browser, server.url);
    } finally {
      await Close(browser);
    }
    const english = await Launch(kind, {lang: 'en-US'});
    try {
      await EnglishChecks(english, server.url);
    } finally {
      await Close(english);
    }
  }
  if (browsers.includes('chromium')) {
    where = 'chromium: ';
    const phone = await Launch('chromium', {gesture: true});
    try {
      await PhoneChecks(phone, server.url, reference);
    } finally {
      await Close(phone);
    }
  }
  const changed = ChangedBuild(site);
  try {
    for (const kind of browsers) {
      where = kind + ': ';
      const browser = await Launch(kind);
      try {
        await OfflineChecks(browser, site, changed.site);
      } finally {
        await Close(browser);
      }
    }
  } finally {
    fs.rmSync(changed.dir, {recursive: true, force: true});
  }
  await server.stop();
  await plain.stop();
}

main().catch((e) => { failed++; console.log('FAIL', e.stack || e); }).finally(() => {
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});
