// The browser's sound mixer on the audio thread (src/platform/web/
// library.js), run in node with the built module as the page runs it:
// its own instance of the game's module, told each change to the clips as
// the page's side makes it (see ApplyMirror). A play is heard from the next
// quantum at its volume and to its end; a stopped loop fades out; music
// taken up half-way through (the page's state when the sound first starts)
// sounds as if played through to there; and a clip larger than the module's
// first memory grows it.
//   node sound_test.js [site folder]
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
}

const root = path.join(__dirname, '../..');
const site = process.argv[2] || path.join(root, 'build-web/site');
const library = fs.readFileSync(path.join(root, 'src/platform/web/library.js'), 'utf8');
const code = fs.readFileSync(path.join(site, 'vermina.js'), 'utf8');
const compiled = new WebAssembly.Module(fs.readFileSync(path.join(site, 'vermina.wasm')));
const rate = 44100, quantum = 128;
const CLIP = 1, SAMPLES = 2, STREAM = 3, VOLUME = 5, PLAY = 6, STOP = 7, AT = 8;
const BACKGROUND = 1, LOOP = 3;

// What the page hands the audio thread: the compiled module, the name of
// each of its imports, and the keys of its memory, table and entries, found
// here in the module's own script as the page finds them at run time.
function Options() {
  const imports = {a: {}};
  const list = /var asmLibraryArg=\{([^}]*)\}/.exec(code)[1];
  for (const m of list.matchAll(/"([\w$]+)":([\w$]+)/g)) imports.a[m[1]] = m[2];
  const key = (pattern) => new RegExp(pattern + '=Module\\["asm"\\]\\["([\\w$]+)"\\]').exec(code)[1];
  const stubs = {a: {}};
  for (const k in imports.a) stubs.a[k] = () => 0;
  const main = new WebAssembly.Instance(compiled, stubs).exports;
  const memory = key('wasmMemory'), table = key('wasmTable');
  const at = main[key('_WebMixerEntries=Module\\["_WebMixerEntries"\\]')]();
  const entries = Array.from(new Uint32Array(main[memory].buffer, at, 4));
  return {module: compiled, imports, memory, table, entries};
}
const options = Options();

function Mixer() {
  const context = vm.createContext({LibraryManager: {library: {}}});
  context.mergeInto = (to, from) => { context.web = from.$web; };
  vm.runInContext(library, context);
  const worklet = vm.createContext({sampleRate: rate, currentTime: 0, WebAssembly, Math, Uint8Array, Uint32Array,
                                    Int16Array, Array, Error});
  vm.runInContext(`class AudioWorkletProcessor {
                     constructor() { this.port = {posted: [], postMessage(m) { this.posted.push(m); }}; }
                   }
                   function registerProcessor(name, kind) { this.Kind = kind; }`, worklet);
  vm.runInContext(context.web.mixerSource, worklet);
  const mixer = new worklet.Kind({processorOptions: options});
  return {
    tell(op, clip, a, b = 0, bytes = null) { mixer.port.onmessage({data: [op, clip, a, b, bytes]}); },
    // n frames, as 16-bit samples: [left, right, left, ...]. Whole quanta
    // are mixed: for n not a multiple of 128 the mixer goes on to the next.
    play(n) {
      const out = [];
      for (let done = 0; done < n; done += quantum) {
        const left = new Float32Array(quantum), right = new Float32Array(quantum);
        mixer.process([], [[left, right]]);
        worklet.currentTime += quantum / rate;
        for (let i = 0; i < quantum && done + i < n; i++) out.push(left[i] * 32768, right[i] * 32768);
      }
      return out;
    },
    posted: mixer.port.posted,
  };
}

// A clip of `frames` stereo frames: a ramp on the left, its negative right.
function Samples(frames) {
  const s = new Int16Array(frames * 2);
  for (let i = 0; i < frames; i++) s[2 * i] = (i * 7) % 20000 - 10000, s[2 * i + 1] = -s[2 * i];
  return s;
}
function Gain(volume) {
  const db = Math.trunc(10 * Math.log10(volume / 255) * 100) / 100;
  return Math.round(10 ** (db / 20) * 65536);
}
const First = (a, b) => a.findIndex((x, i) => x !== b[i]);

{
  const mixer = Mixer(), clip = Samples(5000), gain = Gain(127);
  mixer.tell(CLIP, 0, 3, -1);
  mixer.tell(SAMPLES, 0, 0, 5000, clip.slice().buffer);
  mixer.tell(VOLUME, 0, 127);
  check(mixer.play(1000).every((x) => x === 0), 'a clip not played is silent');
  mixer.tell(PLAY, 0, BACKGROUND);
  const heard = mixer.play(6000);
  const expect = Array.from(clip, (x) => (x * gain) >> 16).concat(new Array(2000).fill(0));
  check(First(heard, expect) === -1, 'a play is heard from the next quantum at its volume, to its end, then silence',
        `first difference at sample ${First(heard, expect)}`);
  check(mixer.posted.length === 1 && mixer.posted[0] === 8 * quantum / rate,
        'the audio thread says when it took the play', JSON.stringify(mixer.posted));
}
{
  const mixer = Mixer();
  mixer.tell(CLIP, 0, 3, -1);
  mixer.tell(SAMPLES, 0, 0, 3000, Samples(3000).buffer);
  mixer.tell(PLAY, 0, LOOP);
  const before = mixer.play(10000);
  mixer.tell(STOP, 0, 0);
  const after = mixer.play(2000);
  const loudest = Math.max(...before.map(Math.abs));
  check(before.slice(-200).some((x) => x !== 0) && after.every((x) => Math.abs(x) <= loudest) &&
        after.slice(2 * 400).every((x) => x === 0) && after.slice(0, 20).some((x) => x !== 0),
        'a stopped loop fades out within 10 ms and is silent after');
}
{
  // The title music, streamed: taken up at a frame as if played to there.
  const music = fs.readFileSync(path.join(root, 'music/title.mp3'));
  const bytes = () => music.buffer.slice(music.byteOffset, music.byteOffset + music.length);
  const at = quantum * 1037, length = 44100 * 15;  // 3 s in, on a quantum
  const through = Mixer();
  through.tell(CLIP, 0, 3, -1);
  through.tell(STREAM, 0, 0, length, bytes());
  through.tell(PLAY, 0, LOOP);
  through.play(at);
  const expect = through.play(4410);
  const taken = Mixer();
  taken.tell(CLIP, 0, 3, -1);
  taken.tell(STREAM, 0, 0, length, bytes());
  taken.tell(AT, 0, 2 * 1 + 1, at);
  const heard = taken.play(4410);
  check(expect.some((x) => x !== 0) && First(heard, expect) === -1,
        'music taken up half-way sounds as if played through to there', `first difference at ${First(heard, expect)}`);
}
{
  // 48 MB of samples: three times the module's first memory.
  const mixer = Mixer(), frames = 12 << 20, clip = Samples(frames);
  mixer.tell(CLIP, 0, 3, -1);
  mixer.tell(CLIP, 1, 3, -1);
  mixer.tell(SAMPLES, 1, 0, frames, clip.buffer);
  mixer.tell(AT, 1, 0, frames - 1000);
  const heard = mixer.play(1200);
  const expect = Array.from(clip.subarray(2 * (frames - 1000))).concat(new Array(400).fill(0));
  check(First(heard, expect) === -1, 'a clip larger than the first memory grows it and plays',
        `first difference at ${First(heard, expect)}`);
}

console.log(`sound: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
