// The browser's sound player (src/platform/web/web_library.js), run in node
// on a made-up clock: the page writes each frame's samples as the game
// mixes them, the audio thread asks for 128 frames at a time. Both ways to
// the player (the shared ring of an isolated page, messages otherwise) must
// play every sample once and in order while the frames come on time, ride
// out a late frame the cushion covers, and after a longer stall go quiet
// once and carry on with the newest samples, never holding much. The
// cushion grows by what a dry spell lacked, but never for a stall no
// cushion in reach would have covered, and shrinks back after calm.
//   node sound_test.js
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
}

const library = fs.readFileSync(path.join(__dirname, '../../src/platform/web/web_library.js'), 'utf8');
const rate = 44100, quantum = 128;

// The player as the audio thread runs it, and the page's side of it.
function Player(ring) {
  const context = vm.createContext({LibraryManager: {library: {}}, Atomics, SharedArrayBuffer, Math,
                                    Int16Array, Int32Array});
  context.mergeInto = (to, from) => { context.web = from.$web; };
  vm.runInContext(library, context);
  const web = context.web;
  const worklet = vm.createContext({sampleRate: rate, currentFrame: 0, Atomics, Math, Int16Array, Int32Array});
  vm.runInContext(`class AudioWorkletProcessor {
                     constructor() { this.port = {postMessage() {}, onmessage: null}; }
                   }
                   function registerProcessor(name, kind) { this.Kind = kind; }`, worklet);
  vm.runInContext(web.workletSource, worklet);
  let options = {};
  if (ring) {
    const shared = {samples: new SharedArrayBuffer(web.ringFrames * 4), state: new SharedArrayBuffer(6 * 4)};
    web.ring = new Int16Array(shared.samples);
    web.ringState = new Int32Array(shared.state);
    options = {processorOptions: {ring: shared}};
  }
  const player = new worklet.Kind(options);
  const held = ring ? () => (web.ringState[0] - web.ringState[1]) | 0 : () => player.queued;
  return {
    // Samples numbered from 1 (left) and their negatives (right).
    write(first, count) {
      const samples = new Int16Array(2 * count);
      for (let i = 0; i < count; i++) {
        samples[2 * i] = (first + i) % 30000 + 1;
        samples[2 * i + 1] = -samples[2 * i];
      }
      if (ring) {
        context.HEAP16 = samples;
        web.ringWrite(0, count, rate);
      } else {
        player.port.onmessage({data: samples});
      }
    },
    play() {
      const left = new Float32Array(quantum), right = new Float32Array(quantum);
      player.process([], [[left, right]]);
      worklet.currentFrame += quantum;
      return [left, right];
    },
    held,
    gaps: () => (ring ? web.ringState[2] : player.gaps),
    cushion: () => player.cushion / rate * 1000,
  };
}

// Plays `ms` of frames 60 times a second; `late` holds the frame numbers
// that come `by` ms late (the ones after them keep their times); `burst`
// quanta are asked for at once (headless chromium's audio clock moves in
// steps). Returns what was heard and the most the player held after playing.
function Run(ring, {ms = 3000, late = [], by = 0, burst = 1}) {
  const player = Player(ring);
  const heard = [];
  let mixed = 0, most = 0, frame = 0, nextFrame = 0, played = 0, rightOk = true;
  for (let now = 0; now < ms * rate / 1000;) {
    const due = nextFrame + (late.includes(frame) ? by * rate / 1000 : 0);
    const audioAt = played + burst * quantum;
    if (due <= audioAt) {
      now = due;
      const count = Math.floor(now) - mixed;
      if (count > 0) player.write(mixed, count);
      mixed += Math.max(count, 0);
      frame++;
      nextFrame = frame * rate / 60;
    } else {
      now = audioAt;
      for (let b = 0; b < burst; b++) {
        const [left, right] = player.play();
        most = Math.max(most, player.held());
        for (let i = 0; i < quantum; i++) {
          heard.push(Math.round(left[i] * 32768));
          if (Math.round(right[i] * 32768) !== -heard[heard.length - 1]) rightOk = false;
        }
      }
      played = audioAt;
    }
  }
  return {heard, most, gaps: player.gaps(), rightOk, cushion: player.cushion()};
}

// Stretches of sound (silence left out): each in order, none played twice.
function Stretches(heard) {
  const runs = [];
  for (let i = 0; i < heard.length; i++) {
    if (heard[i] === 0) continue;
    if (i > 0 && heard[i - 1] !== 0 && heard[i] === heard[i - 1] % 30000 + 1) runs[runs.length - 1][1]++;
    else runs.push([heard[i], 1]);
  }
  return runs;
}

const every = (from, to, step) => Array.from({length: Math.ceil((to - from) / step)}, (_, i) => from + i * step);
// gaps: dry spells; cushion: the player's cushion at the end, ms; most: the
// most it ever held, ms; skips: stretches of sound left out while playing
// (a smaller cushion's owed frames); end: the last sound at most so far
// behind, ms.
const cases = [
  {name: 'frames on time', how: {}, gaps: 0, cushion: 20, most: 50},
  {name: 'frames on time, the audio clock in steps of 4 quanta', how: {burst: 4}, gaps: 0, cushion: 20, most: 50},
  {name: 'a frame 12 ms late', how: {late: [60, 120], by: 12}, gaps: 0, cushion: 20, most: 50},
  {name: 'a stall of 200 ms: no cushion in reach covers it, it stays; the sound goes on from it',
   how: {late: [60], by: 200}, gaps: 1, cushion: 20, most: 55, end: 20 + 17},
  {name: 'a stall of 80 ms every second: the cushion stays', how: {ms: 6000, late: every(60, 300, 60), by: 80},
   gaps: 4, cushion: 20, most: 55, end: 20 + 17},
  {name: 'a frame 20 ms late every second: the cushion grows by what it lacked until it covers them',
   how: {ms: 8000, late: every(60, 480, 60), by: 20}, gaps: 3, cushion: 40, most: 60},
  {name: 'then 40 s on time: the cushion shrinks back a step each 10 s, 5 ms left out each time',
   how: {ms: 45000, late: every(60, 300, 60), by: 20}, gaps: 3, cushion: 20, skips: 4, most: 60, end: 20 + 17},
];
for (const ring of [true, false]) {
  for (const c of cases) {
    const what = `${ring ? 'shared ring' : 'messages'}: ${c.name}`;
    const r = Run(ring, c.how);
    const runs = Stretches(r.heard);
    const stretches = c.gaps + 1 + (c.skips || 0);
    check(runs.length === stretches && r.gaps === c.gaps && Math.abs(r.cushion - c.cushion) < 0.1,
          `${what}: ${stretches} stretch(es) of sound, ${c.gaps} dry spell(s), a cushion of ${c.cushion} ms`,
          `${runs.length} stretches, ${r.gaps} dry spells, cushion ${r.cushion.toFixed(1)} ms, ` +
          `first ${JSON.stringify(runs.slice(0, 3))}`);
    // How long after it was mixed the last sound was heard.
    let at = r.heard.length - 1;
    while (at > 0 && r.heard[at] === 0) at--;
    const behind = ((at - (r.heard[at] - 1)) % 30000 + 30000) % 30000;
    // The player starts soon, never holds much, and plays the newest sound.
    check(runs.length && runs[0][0] === 1 && r.rightOk && r.most <= c.most / 1000 * rate &&
          behind <= (c.end ? c.end / 1000 * rate : c.most / 1000 * rate + 735 + 4 * quantum),
          `${what}: both channels, from the first sample on, never more than ${c.most} ms and a frame behind` +
          (c.end ? `, at the end ${c.end} ms behind` : ''),
          `first ${runs.length && runs[0][0]}, most held ${r.most} frames, the last sound ${behind} frames behind`);
  }
}

console.log(`sound: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
