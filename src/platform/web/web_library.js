// The browser side of web_backend.cpp: canvas, keys, sound output, the
// tab's visibility. Linked with --js-library.
mergeInto(LibraryManager.library, {
  $web: {
    canvas: null,
    context: null,
    image: null,  // ImageData over the frame in the module's memory
    imageAt: 0,
    keys: null,  // Int8Array(256), made at start (library objects hold plain data)
    audio: null,
    nextSoundTime: 0,
    hiddenCount: 0,
    // KeyboardEvent.code to the DirectInput scan codes the game reads.
    codes: {
      Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06,
      Digit6: 0x07, Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C,
      Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13,
      KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A,
      BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20,
      KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
      Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D,
      KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34,
      Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39,
      CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
      F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47,
      Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C,
      Numpad6: 0x4D, NumpadAdd: 0x4E, Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51,
      Numpad0: 0x52, NumpadDecimal: 0x53, IntlBackslash: 0x56, F11: 0x57, F12: 0x58,
      KanaMode: 0x70, IntlRo: 0x73, Convert: 0x79, NonConvert: 0x7B, IntlYen: 0x7D,
      NumpadEqual: 0x8D, NumpadEnter: 0x9C, ControlRight: 0x9D, NumpadDivide: 0xB5,
      PrintScreen: 0xB7, AltRight: 0xB8, Pause: 0xC5, Home: 0xC7, ArrowUp: 0xC8, PageUp: 0xC9,
      ArrowLeft: 0xCB, ArrowRight: 0xCD, End: 0xCF, ArrowDown: 0xD0, PageDown: 0xD1,
      Insert: 0xD2, Delete: 0xD3, MetaLeft: 0xDB, MetaRight: 0xDC, ContextMenu: 0xDD,
    },
    // Keys the page itself would act on (scrolling) while the game uses them.
    kept: {ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, Space: 1, PageUp: 1,
           PageDown: 1, Home: 1, End: 1},

    // Puts the given part of the frame held at rgba (the whole frame,
    // 0xAABBGGRR words) on the canvas. The view over the module's memory is
    // made again when the memory grows (its buffer is then a new one).
    putFrame: function(rgba, left, top, width, height) {
      var c = web.canvas;
      if (!web.image || web.imageAt !== rgba || web.image.data.buffer !== HEAPU8.buffer) {
        web.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, c.width * c.height * 4),
                                  c.width, c.height);
        web.imageAt = rgba;
      }
      web.context.putImageData(web.image, 0, 0, left, top, width, height);
    },

    // Browsers let a page make sound only after a key or a click.
    startSound: function() {
      if (!web.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try {
          web.audio = new Context({sampleRate: 44100});
        } catch (e) {
          web.audio = new Context();
        }
        web.startWorklet();
      }
      if (web.audio.state === 'suspended' && !document.hidden) web.audio.resume();
    },

    // The mixed samples go to a small player on the audio thread, which
    // keeps a cushion of a few tens of milliseconds: a key's sound is heard
    // soon, and a frame that comes late leaves no gap. A cross-origin
    // isolated page (our servers and the page's service worker send the
    // headers for it) shares a ring of samples with the player: the page
    // writes into it and the player reads it as it plays, and neither wakes
    // the other. Elsewhere each frame's samples go to the player as a
    // message. Where there is no AudioWorklet (an old browser, a page not
    // served securely) or the device will not run at the mixer's rate, each
    // frame's samples are queued as a buffer of their own instead.
    node: null,
    ring: null,  // Int16Array over the shared samples, or null
    ringState: null,  // Int32Array: written, read, gaps, playing, audio frame at the read, cushion
    posted: 0,  // sample frames sent to the player
    played: 0,  // ... of which it had played (or dropped) at its last report
    playedAt: 0,  // the audio clock at that report, in sample frames
    playing: false,
    gaps: 0,  // times the player ran dry
    ahead: 0,  // how far ahead of the audio clock the newest samples are due, ms
    ringFrames: 16384,  // a power of two; 0.37 s, far beyond what the player keeps
    workletSource: [
      "'use strict';",
      // Starts playing once it holds a cushion of frames; never holds more
      // than 30 ms beyond it (the oldest dropped down to 10 ms beyond), so
      // it stays close behind the game; running dry it plays silence until
      // the cushion is back, and goes on from the cushion, what it holds
      // beyond left out (after silence nothing heard is cut). The cushion
      // starts at 20 ms. Back from a dry spell (a tab kept busy) it grows by
      // the silence, in steps of 5 ms, when that keeps it within 45 ms: so
      // large a cushion would have covered the spell. A longer spell (the
      // page held up) no cushion in reach would have covered, and growing
      // would only put every sound further behind, so it stays. After 10 s
      // without running dry it shrinks again by a step, and as much of what
      // it holds is left out (the sound back as close behind as before).
      'function Frames(seconds) { return Math.round(seconds * sampleRate); }',
      'var least = Frames(0.02), step = Frames(0.005), largest = least + 5 * step;',  // 45 ms
      'var beyond = Frames(0.03), kept = Frames(0.01), calm = Frames(10);',
      'var SCALE = 1 / 32768;',  // 16-bit samples to -1..1, exactly as a division
      // The shared ring's state: frames written (by the page), frames read,
      // dry spells, playing, the audio clock at the last read, the cushion
      // (frames; for the figures).
      'var WRITTEN = 0, READ = 1, GAPS = 2, PLAYING = 3, AT = 4, CUSHION = 5;',
      'class VerminaSound extends AudioWorkletProcessor {',
      '  constructor(options) {',
      '    super();',
      '    this.chunks = []; this.at = 0; this.queued = 0; this.playing = false;',
      '    this.played = 0; this.quanta = 0; this.gaps = 0;',
      '    this.cushion = least; this.calm = 0; this.owed = 0;',
      // Frames of silence since it ran dry; -1 before it first plays.
      '    this.silent = -1;',
      '    var ring = options && options.processorOptions && options.processorOptions.ring;',
      '    if (ring) {',
      '      this.samples = new Int16Array(ring.samples); this.state = new Int32Array(ring.state);',
      '      this.mask = (this.samples.length >> 1) - 1;',
      '      return;',
      '    }',
      '    var self = this;',
      '    this.port.onmessage = function(e) { self.take(e.data); };',
      '  }',
      '  take(chunk) {',
      '    this.chunks.push(chunk);',
      '    this.queued += chunk.length >> 1;',
      '    if (this.queued > this.cushion + beyond) this.drop(this.queued - this.cushion - kept);',
      '  }',
      '  drop(drop) {',
      '    while (drop > 0) {',
      '      var left = (this.chunks[0].length >> 1) - this.at;',
      '      if (left > drop) { this.at += drop; this.skip(drop); break; }',
      '      this.chunks.shift(); this.at = 0; this.skip(left); drop -= left;',
      '    }',
      '  }',
      '  skip(n) { this.queued -= n; this.played += n; }',
      // After playing n frames without running out. Returns how many frames
      // to leave out now that it holds `held`: those owed by a smaller
      // cushion, once it holds that cushion (after a restart it holds about
      // its cushion just after each frame's samples come, so what it owes
      // goes at such a moment, all at once).
      '  settle(n, held) {',
      '    if ((this.calm += n) >= calm && this.cushion > least) {',
      '      this.cushion -= step; this.calm = 0; this.owed += step;',
      '    }',
      '    if (!this.owed || held < this.cushion) return 0;',
      '    var owed = this.owed; this.owed = 0;',
      '    return owed;',
      '  }',
      // Ran out: `left` frames of this quantum go silent.
      '  dry(left) {',
      '    if (this.playing) { this.silent = 0; this.calm = 0; this.owed = 0; }',
      '    this.playing = false;',
      '    if (this.silent >= 0) this.silent += left;',
      '  }',
      // Starts playing, holding `held`. Returns how many frames to leave out.
      '  start(held) {',
      '    this.playing = true;',
      '    if (this.silent < 0) return 0;',
      '    var grown = this.cushion + Math.ceil(this.silent / step) * step;',
      '    if (grown <= largest) this.cushion = grown;',
      '    this.silent = 0;',
      '    return Math.max(0, held - this.cushion);',
      '  }',
      '  process(inputs, outputs) {',
      '    var left = outputs[0][0], right = outputs[0][1] || left, n = left.length, i = 0;',
      '    if (this.samples) return this.fromRing(left, right, n);',
      '    if (!this.playing && this.queued >= this.cushion) this.drop(this.start(this.queued));',
      '    var was = this.playing;',
      '    while (this.playing && i < n && this.chunks.length) {',
      '      var chunk = this.chunks[0], end = chunk.length >> 1;',
      '      var count = Math.min(n - i, end - this.at);',
      '      for (var k = 0, from = 2 * this.at; k < count; k++, from += 2) {',
      '        left[i + k] = chunk[from] * SCALE; right[i + k] = chunk[from + 1] * SCALE;',
      '      }',
      '      i += count; this.at += count; this.skip(count);',
      '      if (this.at >= end) { this.chunks.shift(); this.at = 0; }',
      '    }',
      '    if (i < n) {',
      '      left.fill(0, i); if (right !== left) right.fill(0, i);',
      '      if (this.playing) this.gaps++;',
      '      this.dry(n - i);',
      '    }',
      '    if (was && this.playing) this.drop(this.settle(n, this.queued));',
      // Tells the page now and then how far it has got (for its estimate
      // of how far ahead the samples run).
      '    if (++this.quanta % 32 === 0) this.port.postMessage([this.played, currentFrame + n, this.playing, this.gaps]);',
      '    return true;',
      '  }',
      // The same rules over the shared ring. Indices count frames and wrap
      // as 32-bit integers; the ring holds far more than the player keeps,
      // so what it keeps has never been written over.
      '  fromRing(left, right, n) {',
      '    var state = this.state, samples = this.samples, mask = this.mask;',
      '    var read = state[READ], held = (Atomics.load(state, WRITTEN) - read) | 0, i = 0;',
      '    if (held < 0) held = 0;',
      '    var most = this.cushion + beyond, keep = this.cushion + kept;',
      '    if (held > most) { read = (read + held - keep) | 0; held = keep; }',
      '    if (!this.playing && held >= this.cushion) {',
      '      var cut = this.start(held); read = (read + cut) | 0; held -= cut;',
      '    }',
      '    var was = this.playing;',
      '    if (this.playing) {',
      '      var count = Math.min(n, held);',
      '      for (; i < count; i++, read = (read + 1) | 0) {',
      '        var from = (read & mask) << 1;',
      '        left[i] = samples[from] * SCALE; right[i] = samples[from + 1] * SCALE;',
      '      }',
      '    }',
      '    if (i < n) {',
      '      left.fill(0, i); if (right !== left) right.fill(0, i);',
      '      if (this.playing) Atomics.add(state, GAPS, 1);',
      '      this.dry(n - i);',
      '    }',
      '    if (was && this.playing) read = (read + this.settle(n, held - i)) | 0;',
      '    state[AT] = currentFrame + n;',
      '    state[PLAYING] = this.playing ? 1 : 0; state[CUSHION] = this.cushion;',
      '    Atomics.store(state, READ, read);',
      '    return true;',
      '  }',
      '}',
      "registerProcessor('vermina-sound', VerminaSound);",
    ].join('\n'),
    startWorklet: function() {
      var a = web.audio;
      if (!a.audioWorklet || typeof AudioWorkletNode === 'undefined' || a.sampleRate !== 44100) return;
      var ring = null;
      if (self.crossOriginIsolated && typeof SharedArrayBuffer === 'function') {
        ring = {samples: new SharedArrayBuffer(web.ringFrames * 4), state: new SharedArrayBuffer(6 * 4)};
      }
      var url = URL.createObjectURL(new Blob([web.workletSource], {type: 'text/javascript'}));
      a.audioWorklet.addModule(url).then(function() {
        var node = new AudioWorkletNode(a, 'vermina-sound',
                                        {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                                         processorOptions: {ring: ring}});
        if (ring) {
          web.ring = new Int16Array(ring.samples);
          web.ringState = new Int32Array(ring.state);
        } else {
          node.port.onmessage = function(e) {
            web.played = e.data[0];
            web.playedAt = e.data[1];
            web.playing = e.data[2];
            web.gaps = e.data[3];
          };
        }
        node.connect(a.destination);
        web.node = node;
      }).catch(function() {}).then(function() { URL.revokeObjectURL(url); });
    },

    // Into the shared ring: the samples, then how many there are now, in
    // one store the player reads when it next plays. More than half the
    // ring at once (the page was held up) keeps only the newest half.
    ringWrite: function(frames, count, rate) {
      var ring = web.ring, state = web.ringState, size = web.ringFrames;
      var written = Atomics.load(state, 0);
      var from = frames >> 1, skip = Math.max(0, count - size / 2);
      var at = (written + skip) & (size - 1), n = count - skip;
      var first = Math.min(n, size - at);
      from += 2 * skip;
      ring.set(HEAP16.subarray(from, from + 2 * first), 2 * at);
      if (first < n) ring.set(HEAP16.subarray(from + 2 * first, from + 2 * n), 0);
      written = (written + count) | 0;
      Atomics.store(state, 0, written);
      web.posted += count;
      web.gaps = Atomics.load(state, 2);
      web.playing = state[3] === 1;
      // How far the newest sample runs ahead of the player's last read.
      web.ahead = Math.max(0, (written - Atomics.load(state, 1)) | 0) / rate * 1000;
    },

    // Each frame's samples as a buffer of their own, played right after
    // those queued before. The newest sample was mixed for this moment; it
    // is due a short, steady lead after it, so a sound started by a key is
    // heard soon after. The queue runs on when its clock and ours agree
    // within a few milliseconds (the audio clock moves in steps); when it
    // falls behind (the page was busy) or runs too far ahead (a long first
    // buffer, the clocks drifting apart), it starts again at the lead, the
    // samples already late left out.
    queueBuffer: function(frames, count, rate) {
      var a = web.audio;
      var lead = 0.03, slack = 0.025, now = a.currentTime;
      var start = web.nextSoundTime, end = start + count / rate;
      if (start < now + 0.003 || end > now + lead + slack) start = now + lead - count / rate;
      var skip = 0;
      if (start < now + 0.003) {
        skip = Math.min(count, Math.ceil((now + 0.003 - start) * rate));
        start = now + 0.003;
      }
      if (skip >= count) return;
      var buffer = a.createBuffer(2, count - skip, rate);
      var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      var at = (frames >> 1) + 2 * skip;
      for (var i = 0; i < count - skip; i++) {
        left[i] = HEAP16[at + 2 * i] / 32768;
        right[i] = HEAP16[at + 2 * i + 1] / 32768;
      }
      var source = a.createBufferSource();
      source.buffer = buffer;
      source.connect(a.destination);
      source.start(start);
      web.nextSoundTime = start + (count - skip) / rate;
      web.ahead = (web.nextSoundTime - now) * 1000;
    },
  },

  WebStart__deps: ['$web'],
  WebStart: function(width, height, title) {
    var canvas = Module['canvas'] || document.getElementById('screen');
    if (!canvas || !canvas.getContext) return -1;
    canvas.width = width;
    canvas.height = height;
    web.canvas = canvas;
    web.keys = new Int8Array(256);
    web.context = canvas.getContext('2d', {alpha: false});
    if (!web.context) return -1;
    document.title = UTF8ToString(title);
    // A canvas the browser dropped (memory pressure) comes back blank: the
    // whole frame shown goes back on it, since only changes follow.
    canvas.addEventListener('contextrestored', function() {
      if (web.imageAt) web.putFrame(web.imageAt, 0, 0, width, height);
    });
    // The page around the game (web/page.js) sizes the canvas on the screen.
    window.addEventListener('keydown', function(e) {
      var code = web.codes[e.code];
      if (code !== undefined) web.keys[code] = 1;
      if (web.kept[e.code]) e.preventDefault();
      web.startSound();
    });
    window.addEventListener('keyup', function(e) {
      var code = web.codes[e.code];
      if (code !== undefined) web.keys[code] = 0;
      if (web.kept[e.code]) e.preventDefault();
    });
    // Keys let go while the page had no focus never send their key-up.
    window.addEventListener('blur', function() { web.keys.fill(0); });
    window.addEventListener('mousedown', web.startSound);
    // A touch may start the sound only as it ends.
    window.addEventListener('touchstart', web.startSound);
    window.addEventListener('touchend', web.startSound);
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) {
        web.hiddenCount++;
        web.keys.fill(0);
        if (web.audio) web.audio.suspend();
      } else if (web.audio) {
        web.audio.resume();
        web.nextSoundTime = 0;
      }
    });
    return 0;
  },

  WebShowFrame__deps: ['$web'],
  // The canvas reads the frame straight from the module's memory: no copy
  // of our own. Only the part that changed is put (the rest of the canvas
  // already shows it).
  WebShowFrame: function(rgba, left, top, width, height) {
    web.putFrame(rgba, left, top, width, height);
  },

  // Returns at the next display refresh; a hidden tab gets none, which
  // holds the game as an inactive window does. The game's stack is put
  // away (unwound) into one block kept for every frame's wait, and put
  // back (rewound) when the refresh comes; the general sleep (the game's
  // timed waits) makes and frees a block of its own each time, which a
  // still screen would pay for sixty times a second.
  $webWait: {
    data: 0,  // the block: a header (three words: where the stack goes now, how
              // far it may go, whose it is) and the room for the stack after it
    wake: function() {
      Asyncify.state = Asyncify.State.Rewinding;
      Module['_asyncify_start_rewind'](webWait.data);
      Asyncify.doRewind(webWait.data);
    },
  },
  WebWaitForFrame__deps: ['$webWait', '$Asyncify', 'malloc'],
  WebWaitForFrame: function() {
    if (Asyncify.state === Asyncify.State.Rewinding) {
      // Back from the wait, the stack as it was.
      Asyncify.state = Asyncify.State.Normal;
      Module['_asyncify_stop_rewind']();
      Asyncify.currData = null;
      return;
    }
    if (ABORT) return;
    var data = webWait.data;
    if (!data) data = webWait.data = _malloc(12 + Asyncify.StackSize);
    Asyncify.setDataHeader(data, data + 12, Asyncify.StackSize);
    Asyncify.setDataRewindFunc(data);
    Asyncify.state = Asyncify.State.Unwinding;
    Asyncify.currData = data;
    requestAnimationFrame(webWait.wake);
    Module['_asyncify_start_unwind'](data);
  },

  WebHidden: function() { return document.hidden ? 1 : 0; },

  WebHiddenCount__deps: ['$web'],
  WebHiddenCount: function() { return web.hiddenCount; },

  WebReadKeys__deps: ['$web'],
  WebReadKeys: function(snapshot) {
    HEAP8.set(web.keys, snapshot);
  },

  // Hands mixed stereo samples (16-bit, interleaved) to the sound output.
  WebQueueSound__deps: ['$web'],
  WebQueueSound: function(frames, count, rate) {
    var a = web.audio;
    if (!a || a.state !== 'running' || count <= 0) return;
    if (web.ring) {
      web.ringWrite(frames, count, rate);
      return;
    }
    if (!web.node) {
      web.queueBuffer(frames, count, rate);
      return;
    }
    // A copy of the samples as they are; the player scales them.
    var chunk = HEAP16.slice(frames >> 1, (frames >> 1) + 2 * count);
    web.posted += count;
    // The player's last report, moved on by the audio clock since.
    var played = web.played;
    if (web.playing) played += Math.max(0, Math.round(a.currentTime * rate) - web.playedAt);
    web.ahead = Math.max(0, web.posted - played) / rate * 1000;
    web.node.port.postMessage(chunk, [chunk.buffer]);
  },

  WebSeed: function() {
    var words = new Uint32Array(2);
    if (window.crypto && window.crypto.getRandomValues) window.crypto.getRandomValues(words);
    return words[0] * 4294967296 + words[1] + (Date.now() % 1024);
  },
});
