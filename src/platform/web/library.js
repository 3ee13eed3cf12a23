// The browser side of backend.cpp: canvas, keys, sound output, the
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
        } catch {
          web.audio = new Context();
        }
        web.startMixer();
      }
      if (web.audio.state === 'suspended' && !document.hidden) web.audio.resume();
    },

    // The sound is mixed on the audio thread, by a second instance of the
    // game's own module (the compiled code shared, its memory its own)
    // running the same mixer: the page's main thread keeps only the clock
    // of each play, for the game's questions (is it still playing?), and
    // tells the audio thread each change as it is made (a clip loaded, a
    // play started or stopped, a volume) in one message. A still screen
    // sends nothing and decodes nothing, and a busy or held-up page never
    // leaves the sound without samples. Where there is no AudioWorklet (an
    // old browser, a page not served securely), or the device will not run
    // at the mixer's rate, the main thread mixes and each frame's samples
    // are queued as a buffer of their own instead.
    mixer: null,  // the AudioWorkletNode
    mixerState: 0,  // 0 not (yet) running, 1 running, 2 failed
    told: 0,  // changes sent to the audio thread
    // For the figures and tests: each play sent, [page time at sending,
    // the audio clock when the audio thread first mixed it, the page time
    // that sample is heard at the speakers].
    plays: [],
    mixerSource: [
      "'use strict';",
      'var SCALE = 1 / 32768;',  // 16-bit samples to -1..1, exactly as a division
      'var QUANTUM = 128, PLAY = 6;',
      'class VerminaMixer extends AudioWorkletProcessor {',
      '  constructor(options) {',
      '    super();',
      '    var o = options.processorOptions, self = this, table = null, memory = null, temp = 0;',
      '    var words = function() { return new Uint32Array(memory.buffer); };',
      // What the mixer's code may ask of the page, done here or stood in
      // for: growing its memory, copying, the clock, console writes
      // swallowed whole (the stdio loop must see them written). Nothing
      // else is reached from mixing.
      '    var roles = {',
      '      _emscripten_resize_heap: function(size) {',
      '        var have = memory.buffer.byteLength; size >>>= 0;',
      '        if (size <= have) return 1;',
      '        try { memory.grow((size - have + 65535) >>> 16); return 1; } catch (e) { return 0; }',
      '      },',
      '      _emscripten_memcpy_big: function(to, from, n) { new Uint8Array(memory.buffer).copyWithin(to, from, from + n); },',
      '      _emscripten_get_now: function() { return currentTime * 1000; },',
      '      _setTempRet0: function(v) { temp = v; },',
      '      _getTempRet0: function() { return temp; },',
      '      _fd_write: function(fd, iov, count, written) {',
      '        var w = words(), n = 0;',
      '        for (var i = 0; i < count; i++) n += w[(iov >> 2) + 2 * i + 1];',
      '        w[written >> 2] = n; return 0;',
      '      },',
      '      _abort: function() { throw new Error("the sound mixer stopped"); },',
      '    };',
      '    var imports = {};',
      '    for (var module in o.imports) {',
      '      imports[module] = {};',
      '      for (var key in o.imports[module]) {',
      '        var name = o.imports[module][key];',
      '        imports[module][key] = roles[name] || (/^invoke_/.test(name) ?',
      '          function(index) { return table.get(index).apply(null, Array.prototype.slice.call(arguments, 1)); } :',
      '          function() { return 0; });',
      '      }',
      '    }',
      '    var exports = new WebAssembly.Instance(o.module, imports).exports;',
      '    memory = exports[o.memory]; table = exports[o.table];',
      '    this.memory = memory;',
      '    this.apply = table.get(o.entries[0]); this.alloc = table.get(o.entries[1]);',
      '    this.release = table.get(o.entries[2]); this.mix = table.get(o.entries[3]);',
      '    this.out = this.alloc(QUANTUM * 4);',
      '    this.port.onmessage = function(e) { self.take(e.data); };',
      '  }',
      // One change: [what, clip, a, b, the bytes it brings or null].
      '  take(m) {',
      '    var at = 0, size = m[4] ? m[4].byteLength : 0;',
      '    if (size) {',
      '      at = this.alloc(size);',
      '      new Uint8Array(this.memory.buffer, at, size).set(new Uint8Array(m[4]));',
      '    }',
      '    this.apply(m[0], m[1], m[2], m[3], at, size);',
      '    if (at) this.release(at);',
      '    if (m[0] === PLAY) this.port.postMessage(currentTime);',
      '  }',
      '  process(inputs, outputs) {',
      '    var left = outputs[0][0], right = outputs[0][1] || left, n = Math.min(left.length, QUANTUM);',
      '    this.mix(this.out, n);',
      // A view made again only when the memory has grown (a new buffer):
      // the audio thread makes no garbage of its own.
      '    if (!this.samples || this.samples.buffer !== this.memory.buffer) {',
      '      this.samples = new Int16Array(this.memory.buffer, this.out, 2 * QUANTUM);',
      '    }',
      '    var s = this.samples;',
      '    for (var i = 0; i < n; i++) { left[i] = s[2 * i] * SCALE; right[i] = s[2 * i + 1] * SCALE; }',
      '    return true;',
      '  }',
      '}',
      "registerProcessor('vermina-mixer', VerminaMixer);",
    ].join('\n'),
    // Starts the mixer on the audio thread: its instance of the module is
    // given the page's compiled module, which functions of it to call (as
    // entries of its table), and what each of its imports is.
    startMixer: function() {
      var a = web.audio, compiled = Module['wasmModule'], given = Module['wasmImports'];
      if (!a.audioWorklet || typeof AudioWorkletNode === 'undefined' || a.sampleRate !== 44100 ||
          !compiled || !given) return;
      var find = function(value) {
        for (var key in Module['asm']) if (Module['asm'][key] === value) return key;
      };
      var imports = {};
      for (var module in given) {
        imports[module] = {};
        for (var key in given[module]) imports[module][key] = given[module][key].name;
      }
      var list = Module['_WebMixerEntries']() >> 2;
      var options = {module: compiled, imports: imports, memory: find(wasmMemory), table: find(wasmTable),
                     entries: Array.prototype.slice.call(HEAP32, list, list + 4)};
      var url = URL.createObjectURL(new Blob([web.mixerSource], {type: 'text/javascript'}));
      a.audioWorklet.addModule(url).then(function() {
        var node = new AudioWorkletNode(a, 'vermina-mixer',
                                        {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2],
                                         processorOptions: options});
        node.onprocessorerror = function() {
          web.mixerState = 2;
          web.mixer = null;
          node.disconnect();
        };
        node.port.onmessage = function(e) {
          var heard = a.getOutputTimestamp ? a.getOutputTimestamp() : null;
          for (var i = 0; i < web.plays.length; i++) {
            if (web.plays[i].length > 1) continue;
            web.plays[i].push(e.data, heard && heard.performanceTime ?
                              heard.performanceTime + (e.data - heard.contextTime) * 1000 : NaN);
            break;
          }
        };
        node.connect(a.destination);
        web.mixer = node;
        web.mixerState = 1;
      }).catch(function() {}).then(function() { URL.revokeObjectURL(url); });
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

  // Hands mixed stereo samples (16-bit, interleaved) to the sound output,
  // where the audio thread has no mixer of its own.
  WebQueueSound__deps: ['$web'],
  WebQueueSound: function(frames, count, rate) {
    var a = web.audio;
    if (!a || a.state !== 'running' || count <= 0) return;
    web.queueBuffer(frames, count, rate);
  },

  WebMixerState__deps: ['$web'],
  WebMixerState: function() { return web.mixerState; },

  // One change to the clips, to the mixer on the audio thread (see
  // ApplyMirror), with a copy of the bytes it brings.
  WebMixerTell__deps: ['$web'],
  WebMixerTell: function(op, clip, a, b, data, size) {
    if (!web.mixer) return;
    var bytes = data ? HEAPU8.slice(data, data + size).buffer : null;
    web.mixer.port.postMessage([op, clip, a, b, bytes], bytes ? [bytes] : []);
    web.told++;
    if (op === 6) {
      web.plays.push([performance.now()]);
      if (web.plays.length > 64) web.plays.shift();
    }
  },

  WebSeed: function() {
    var words = new Uint32Array(2);
    if (window.crypto && window.crypto.getRandomValues) window.crypto.getRandomValues(words);
    return words[0] * 4294967296 + words[1] + (Date.now() % 1024);
  },
});
