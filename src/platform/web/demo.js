// Demos in the browser. Every run in the page is recorded as it plays into
// the page's memory (/last.demo), for the page's button that saves it as a
// file; a demo the player loads is kept for one start of the page
// (sessionStorage) and the game starts with it to watch it. (Linked with
// --pre-js.)
var DemoPage = {
  recordPath: '/last.demo',
  watchPath: '/watch.demo',
  key: 'vermina/watch.demo',
  // The game refuses larger files; the storage holds this much as text.
  maxBytes: 3 << 20,
  watching: null,

  crc32: function(bytes, from, to) {
    var c = 0xFFFFFFFF;
    for (var i = from; i < to; i++) {
      c ^= bytes[i];
      for (var k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    }
    return (c ^ 0xFFFFFFFF) >>> 0;
  },

  // A varint at at.i, or -1 when the bytes end first.
  varint: function(bytes, at) {
    var v = 0, scale = 1;
    for (var n = 0; n < 10; n++) {
      if (at.i >= bytes.length) return -1;
      var b = bytes[at.i++];
      v += (b & 127) * scale;
      if (!(b & 128)) return v;
      scale *= 128;
    }
    return -1;
  },

  // The run so far as a whole demo: its whole chunks and an end mark that
  // counts them (the game writes the end mark itself only when it stops).
  finished: function(bytes) {
    var at = { i: 8 + 2 };
    at.i += 1 + bytes[at.i];
    at.i += 8;
    var money = bytes[at.i++];
    if (money !== 0xFF) at.i += money;
    var start = DemoPage.varint(bytes, at);
    if (start < 0) return null;
    at.i += start + 4;
    if (at.i > bytes.length) return null;
    var frames = 0, whole = at.i;
    while (at.i < bytes.length && bytes[at.i] === 0x46) {
      at.i++;
      var count = DemoPage.varint(bytes, at), length = DemoPage.varint(bytes, at);
      if (count < 0 || length < 0 || at.i + length + 4 > bytes.length) break;
      at.i += length + 4;
      frames += count;
      whole = at.i;
    }
    var end = [0x45];
    for (var v = frames; ; v = Math.floor(v / 128)) {
      if (v < 128) { end.push(v); break; }
      end.push((v % 128) | 128);
    }
    var out = new Uint8Array(whole + end.length + 4);
    out.set(bytes.subarray(0, whole));
    out.set(end, whole);
    var crc = DemoPage.crc32(out, whole, whole + end.length);
    for (var k = 0; k < 4; k++) out[whole + end.length + k] = (crc >>> (8 * k)) & 0xFF;
    return out;
  },

  install: function() {
    if (DemoPage.watching) FS.writeFile(DemoPage.watchPath, DemoPage.watching);
  },
};

(function() {
  var text = null;
  try {
    text = window.sessionStorage.getItem(DemoPage.key);
    window.sessionStorage.removeItem(DemoPage.key);
  } catch {
    // The browser refuses the tab its storage: no demo to watch.
  }
  if (text !== null) {
    try {
      var raw = atob(text);
      var bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
      DemoPage.watching = bytes;
    } catch {
      // Not a demo the page kept: the game starts as usual.
    }
  }
  // The game's own options, as on the command line.
  Module['arguments'] = (Module['arguments'] || []).concat(
    DemoPage.watching ? ['--play', DemoPage.watchPath] : ['--record', DemoPage.recordPath]);
})();

Module['preRun'] = [].concat(Module['preRun'] || [], [DemoPage.install]);

// For the page's buttons: the run recorded so far as a whole demo (null
// before the first frame), whether a demo is being watched, and a demo of
// the player's kept for the next start of the page.
Module['recordedDemo'] = function() {
  try {
    return DemoPage.finished(FS.readFile(DemoPage.recordPath));
  } catch {
    return null;
  }
};
Module['watchingDemo'] = function() { return DemoPage.watching !== null; };
Module['watchDemoNext'] = function(bytes) {
  if (bytes.length > DemoPage.maxBytes) throw new Error('too large');
  var text = '';
  for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  window.sessionStorage.setItem(DemoPage.key, btoa(text));
};
