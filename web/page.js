// The page around the game: it downloads the game with a progress bar (or
// says plainly why it cannot), keeps the game whole on the screen at even
// pixels, runs the Money.dat buttons, gives touch screens a pad and the
// game's four buttons, and lets the service worker keep everything for
// playing offline. The game itself knows none of this: it reads its keys
// and draws its frames through the web backend as anywhere else.
(function () {
  'use strict';
  // Each file of this build with its content hash and size (put in by the
  // build); the hash in a file's address keeps one build's files together.
  var site = JSON.parse(document.getElementById('site-files').textContent);
  var $ = function (id) { return document.getElementById(id); };
  var screen = $('screen');

  function Url(name) {
    return site[name] ? name + '?v=' + site[name].v : name;
  }

  // --- The status line ------------------------------------------------
  // A message stays 15 s, or until the next (a lasting one until then).
  var statusTimer = 0;
  function Say(text, lasting) {
    var line = $('status-line');
    line.textContent = text;
    clearTimeout(statusTimer);
    if (!lasting) statusTimer = setTimeout(function () { line.textContent = ''; }, 15000);
    Layout();
  }

  // --- Loading ----------------------------------------------------------
  var loading = $('loading');
  var loaded = {}, total = 0;
  ['vermina.js', 'vermina.wasm', 'vermina.data'].forEach(function (n) {
    total += site[n] ? site[n].size : 0;
  });
  function MB(bytes) { return (bytes / 1e6).toFixed(1); }
  function ShowProgress() {
    if (loading.classList.contains('failed')) return;
    var sum = 0;
    for (var n in loaded) sum += loaded[n];
    var all = Math.max(total, sum);
    $('loading-bar').max = all || 1;
    $('loading-bar').value = sum;
    $('loading-text').textContent = tr('読み込み中… %s / %s MB', MB(sum), MB(all));
  }
  function Fail(text) {
    if (loading.classList.contains('failed')) return;
    loading.classList.remove('done');
    loading.classList.add('failed');
    $('loading-text').textContent = text;
    screen.style.visibility = 'hidden';
  }
  // A failure the player is told as it is (the others in general words).
  function FileFailed(name) {
    var error = new Error(tr('ゲームのファイル（%s）を読み込めませんでした。\n' +
                             '通信を確かめて、ページを再読み込みしてください。', name));
    error.toPlayer = true;
    return error;
  }
  function Failed(error) {
    Fail(error && error.toPlayer ? error.message : tr('ゲームを始められませんでした。ページを再読み込みしてください。'));
  }

  // A file's body as a stream that counts its bytes into the progress bar.
  function Download(name) {
    return fetch(Url(name)).then(function (response) {
      if (!response.ok || !response.body) throw FileFailed(name);
      var reader = response.body.getReader();
      loaded[name] = 0;
      return new ReadableStream({
        pull: function (out) {
          return reader.read().then(function (part) {
            if (part.done) return out.close();
            loaded[name] += part.value.length;
            ShowProgress();
            out.enqueue(part.value);
          }, function () { throw FileFailed(name); });
        },
      });
    }, function () { throw FileFailed(name); });
  }
  function Whole(name, stream) {
    return new Response(stream).arrayBuffer().catch(function () { throw FileFailed(name); });
  }

  // --- The music that comes behind the title ---------------------------
  // Downloaded one file after another, in the order the game needs them,
  // once the game's own files are in; each is handed to the game whole.
  // The game waits for a file still on its way (the menu's music starts
  // when it arrives); one that cannot be had after a few tries is said
  // plainly, and the game plays on without it.
  var late = Object.keys(site).filter(function (n) { return site[n].late; });
  var lateDone = 0, lateGot = 0, lateTotal = 0, lateShown = '', lateSaidAt = 0, lateOver = false;
  late.forEach(function (n) { lateTotal += site[n].size; });

  // The progress goes in the status line only when the download is slow
  // enough for a player to wonder (still going a few seconds after the
  // title came up), and never over another message.
  var lateSlow = false;
  function ShowLateProgress() {
    var line = $('status-line');
    if (!lateSlow || (line.textContent && line.textContent !== lateShown)) return;
    if (lateOver) {
      if (lateShown) Say('');
      lateShown = '';
      return;
    }
    var now = Date.now();
    if (now - lateSaidAt < 250) return;
    lateSaidAt = now;
    lateShown = tr('音楽を読み込み中… %s / %s MB', MB(lateDone + lateGot), MB(lateTotal));
    Say(lateShown, true);
  }

  function FetchLate(name, tries) {
    return fetch(Url(name)).then(function (response) {
      if (!response.ok || !response.body) throw FileFailed(name);
      var reader = response.body.getReader(), parts = [], got = 0;
      lateGot = 0;
      return (function Read() {
        return reader.read().then(function (part) {
          if (part.done) return parts;
          parts.push(part.value);
          got += part.value.length;
          lateGot = got;
          ShowLateProgress();
          return Read();
        });
      })().then(function (list) {
        var bytes = new Uint8Array(got), at = 0;
        list.forEach(function (p) { bytes.set(p, at); at += p.length; });
        return bytes;
      });
    }).catch(function () {
      if (tries <= 1) throw FileFailed(name);
      return new Promise(function (again) { setTimeout(again, 2000); }).then(function () {
        return FetchLate(name, tries - 1);
      });
    });
  }

  function LoadLate() {
    var lost = [];
    return late.reduce(function (before, name) {
      return before.then(function () {
        return FetchLate(name, 3).then(function (bytes) {
          Module.lateFileArrived('/' + name, bytes);
        }, function () {
          lost.push(name.replace(/^.*\//, ''));
          Module.lateFileLost('/' + name);
        }).then(function () {
          lateDone += site[name].size;
          lateGot = 0;
        });
      });
    }, Promise.resolve()).then(function () {
      lateOver = true;
      ShowLateProgress();
      if (lost.length) {
        Say(tr('音楽のファイル（%s）を読み込めませんでした。その音楽なしで続きます。' +
               '通信を確かめて、ページを再読み込みしてください。', lost.join(tr('、'))), true);
      }
    });
  }

  function Start() {
    if (typeof WebAssembly !== 'object' || !window.fetch || !window.ReadableStream) {
      Fail(tr('このブラウザではゲームを動かせません。\n' +
              'WebAssembly に対応した新しいブラウザ（Chrome、Firefox、Edge、Safari など）で開いてください。'));
      return;
    }
    ShowProgress();
    // The machine code compiles while it downloads, and while the pictures
    // and sounds download beside it.
    var compiled = Download('vermina.wasm').then(function (stream) {
      var response = new Response(stream, {headers: {'Content-Type': 'application/wasm'}});
      if (WebAssembly.compileStreaming) {
        return WebAssembly.compileStreaming(response).catch(function (e) {
          if (e.toPlayer) throw e;
          throw FileFailed('vermina.wasm');
        });
      }
      return response.arrayBuffer().then(function (b) { return WebAssembly.compile(b); });
    });
    var data = Download('vermina.data').then(function (s) { return Whole('vermina.data', s); });
    var code = Download('vermina.js').then(function (s) {
      return Whole('vermina.js', s).then(function (b) { return new TextDecoder().decode(b); });
    });
    compiled.catch(Failed);
    var ran;
    var running = new Promise(function (resolve) { ran = resolve; });
    var begun = Promise.all([code, data]).then(function (both) { StartGame(both[0], both[1], compiled, ran); });
    begun.catch(Failed);
    // The late music starts downloading once the game's own files are in,
    // and the page keeps everything for offline play once it is all here.
    var lateIn = Promise.all([compiled, begun]).then(LoadLate);
    running.then(function () {
      setTimeout(function () {
        lateSlow = true;
        ShowLateProgress();
      }, 3000);
    });
    Promise.all([lateIn, running]).then(KeepForOffline, function () {});
  }

  function StartGame(code, files, compiled, ran) {
    window.Module = {
      canvas: screen,
      // The game speaks the page's language.
      arguments: ['--lang', pageLanguage.code],
      pageKeys: [],
      // Where the game finds the late music, on its way until it arrives.
      lateFiles: late.map(function (name) { return '/' + name; }),
      locateFile: Url,
      getPreloadedPackage: function () { var d = files; files = null; return d; },
      instantiateWasm: function (imports, receive) {
        compiled.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            // Kept for the sound mixer, which runs an instance of its own
            // on the audio thread.
            window.Module.wasmModule = module;
            window.Module.wasmImports = imports;
            receive(instance, module);
          });
        }).catch(Failed);
        return {};
      },
      onRuntimeInitialized: function () {
        loading.classList.add('done');
        ran();
      },
      onAbort: function () { Fail(tr('ゲームが止まりました。ページを再読み込みしてください。')); },
    };
    var script = document.createElement('script');
    script.textContent = code;
    document.body.appendChild(script);
  }

  // --- Fitting the game to the window -----------------------------------
  // Every game pixel covers the same whole number of device pixels (the
  // largest that fits, counted in device pixels so display scaling of 125 %
  // or 150 % stays even). Only when not even one device pixel per game pixel
  // fits is the game shrunk to fit. On a touch screen the game is as large
  // as fits, unless a whole multiple comes close to that.
  var touch = false;
  var W = 800, H = 600;

  function FitCanvas(x, y, w, h) {
    var dpr = window.devicePixelRatio || 1;
    var dw = Math.floor(w * dpr), dh = Math.floor(h * dpr);
    var largest = Math.min(dw / W, dh / H);
    var whole = Math.floor(largest);
    var scale = whole >= 1 && (!touch || whole >= 0.8 * largest) ? whole : largest;
    var sw = Math.floor(W * scale), sh = Math.floor(H * scale);
    var left = Math.round(x * dpr) + Math.floor((dw - sw) / 2);
    var top = Math.round(y * dpr) + Math.floor((dh - sh) / 2);
    var stage = $('stage');
    stage.style.left = x + 'px';
    stage.style.top = y + 'px';
    stage.style.width = w + 'px';
    stage.style.height = h + 'px';
    screen.style.left = (left / dpr - x) + 'px';
    screen.style.top = (top / dpr - y) + 'px';
    screen.style.width = sw / dpr + 'px';
    screen.style.height = sh / dpr + 'px';
    screen.dataset.scale = String(scale);
  }

  function Place(element, x, y) {
    element.style.left = x + 'px';
    element.style.top = y + 'px';
  }

  function Layout() {
    var vw = window.innerWidth, vh = window.innerHeight;
    var bar = $('bar'), dpad = $('dpad'), actions = $('actions');
    var land = touch && vw > vh;
    document.body.className = !touch ? 'desk' : land ? 'touch land' : 'touch port';
    bar.style.top = bar.style.width = bar.style.bottom = '';
    if (!touch) {
      FitCanvas(0, 0, vw, vh - bar.offsetHeight);
    } else if (land) {
      // The game in the middle, as tall as the screen; the pad on the left
      // under the page's buttons, the game's buttons on the right.
      var side = Math.max(156 + 16, Math.floor((vw - vh * W / H) / 2));
      bar.style.width = (side - 8) + 'px';
      bar.style.top = '0px';
      bar.style.bottom = 'auto';
      Place(dpad, Math.floor((side - 156) / 2), vh - 156 - 12);
      Place(actions, vw - side + Math.floor((side - 136) / 2), vh - 136 - 12);
      FitCanvas(side, 0, vw - 2 * side, vh);
    } else {
      // The game across the top, the page's buttons under it, the pad and
      // the buttons at the bottom where the thumbs are.
      var controls = 156 + 24;
      var gameH = Math.min(Math.floor(vw * H / W), vh - controls - bar.offsetHeight);
      FitCanvas(0, 0, vw, gameH);
      bar.style.top = gameH + 'px';
      bar.style.bottom = 'auto';
      Place(dpad, 12, vh - 156 - 12);
      Place(actions, vw - 136 - 12, vh - 136 - 12);
    }
  }

  // --- Touch controls -----------------------------------------------------
  // Every touch event recomputes the held keys from all fingers on the
  // screen, so several at once (walking while swinging) and a finger
  // sliding from one button to the next both come out right. A finger that
  // went down on the pad steers it until it lifts.
  var onPad = {};

  function PadKeys(t, keys) {
    var box = $('dpad').getBoundingClientRect();
    var dx = t.clientX - (box.left + box.width / 2), dy = t.clientY - (box.top + box.height / 2);
    var dead = box.width * 0.12, slant = 0.414;  // tan 22.5°: eight directions
    if (Math.abs(dx) > dead && Math.abs(dx) >= Math.abs(dy) * slant)
      keys.push(dx < 0 ? 'ArrowLeft' : 'ArrowRight');
    if (Math.abs(dy) > dead && Math.abs(dy) >= Math.abs(dx) * slant)
      keys.push(dy < 0 ? 'ArrowUp' : 'ArrowDown');
  }

  function OnTouch(e) {
    if (!touch) {
      touch = true;
      Layout();
    }
    var inPage = e.target.closest && e.target.closest('button, #controls, #ask');
    for (var i = 0; i < e.changedTouches.length; i++) {
      var c = e.changedTouches[i];
      if (e.type === 'touchstart') onPad[c.identifier] = !!(c.target.closest && c.target.closest('#dpad'));
      else if (e.type === 'touchend' || e.type === 'touchcancel') delete onPad[c.identifier];
    }
    var keys = [];
    for (var j = 0; j < e.touches.length; j++) {
      var t = e.touches[j];
      if (onPad[t.identifier]) {
        PadKeys(t, keys);
        continue;
      }
      var under = document.elementFromPoint(t.clientX, t.clientY);
      var action = under && under.closest && under.closest('.action');
      if (action && keys.indexOf(action.dataset.key) < 0) keys.push(action.dataset.key);
    }
    if (window.Module) Module.pageKeys = keys;
    var shown = document.querySelectorAll('#dpad .arrow, .action');
    for (var k = 0; k < shown.length; k++) {
      var el = shown[k];
      var key = el.dataset.key || 'Arrow' + el.classList[1].charAt(0).toUpperCase() + el.classList[1].slice(1);
      el.classList.toggle('held', keys.indexOf(key) >= 0);
    }
    // The page's own buttons and panels still take taps; elsewhere a touch
    // neither scrolls, zooms, selects nor opens a menu.
    if (!inPage && e.cancelable) e.preventDefault();
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    document.addEventListener(type, OnTouch, {passive: false});
  });
  // Fingers lifted while the page was away send no touchend.
  function LetGo() {
    onPad = {};
    if (window.Module) Module.pageKeys = [];
    var shown = document.querySelectorAll('.held');
    for (var i = 0; i < shown.length; i++) shown[i].classList.remove('held');
  }
  window.addEventListener('blur', LetGo);
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) LetGo();
  });
  document.addEventListener('contextmenu', function (e) {
    if (touch) e.preventDefault();
  });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  // --- The page's buttons ---------------------------------------------------
  // A click leaves the focus where it was, so Z or the space bar never press
  // a page button by accident; the Tab key still reaches them.
  document.addEventListener('mousedown', function (e) {
    if (e.target.closest && e.target.closest('button')) e.preventDefault();
  });

  // What the buttons do, said when the pointer rests on them.
  $('download').title = tr('ブラウザにセーブされたお金を Money.dat ファイルとしてダウンロードします');
  $('upload').title = tr('Money.dat ファイルのお金でゲームを始め直します');
  $('demo-save').title = tr('ここまでのプレイをデモファイルとしてダウンロードします');
  $('demo-load').title = tr('デモファイルを読み込んで、そのプレイを見ます');

  function GameReady() {
    if (window.Module && Module.savedMoneyFile && Module.calledRun) return true;
    Say(tr('ゲームの読み込みが終わるまでお待ちください'));
    return false;
  }

  // The money as the game last saved it, as the native game's file.
  $('download').addEventListener('click', function () {
    if (!GameReady()) return;
    var bytes = null;
    try { bytes = Module.savedMoneyFile(); } catch { /* the browser refuses its local storage: no file to save */ }
    if (!bytes) {
      Say(tr('まだセーブされていません（メインメニューで C を押すとセーブできます）'));
      return;
    }
    if (bytes.length !== 4) {
      Say(tr('セーブされたお金が壊れています。メインメニューで C を押してセーブし直してください'));
      return;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = 'Money.dat';
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    Say(tr('Money.dat をダウンロードしました'));
  });

  // A Money.dat from elsewhere takes the place of the saved money; the game
  // reads its money only when it starts, so it starts again, after asking,
  // since unsaved money is lost.
  function Ask(text, yes, no) {
    $('ask-text').textContent = text;
    $('ask').hidden = false;
    $('ask-yes').onclick = function () { $('ask').hidden = true; yes(); };
    $('ask-no').onclick = function () { $('ask').hidden = true; Say(no); };
  }
  var file = $('file');
  $('upload').addEventListener('click', function () {
    if (GameReady()) file.click();
  });
  file.addEventListener('change', function () {
    var chosen = file.files[0];
    file.value = '';
    if (!chosen) return;
    if (chosen.size !== 4) {
      Say(tr('「%s」は Money.dat ではありません（Money.dat は 4 バイト、このファイルは %s バイト）。' +
             '読み込みませんでした', chosen.name, chosen.size.toLocaleString(pageLanguage.code)));
      return;
    }
    chosen.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      if (bytes.length !== 4) throw new Error('changed');
      var yen = new DataView(buffer).getInt32(0, true);
      Ask(tr('「%s」の %s 円で始め直しますか？\n' +
             'セーブしていないお金と、いま遊んでいるゲームは失われます。',
             chosen.name, yen.toLocaleString(pageLanguage.code)), function () {
        try {
          Module.replaceMoneyFile(bytes);
        } catch {
          Say(tr('読み込めませんでした（ブラウザが保存を許しません）'));
          return;
        }
        location.reload();
      }, tr('読み込みをやめました'));
    }).catch(function () { Say(tr('読み込めませんでした')); });
  });

  // The language, each named in its own words. The game takes it when it
  // starts, so another starts the game again, after asking, since unsaved
  // money is lost; the choice then holds for every later visit.
  function LanguageName(code) {
    try {
      return new Intl.DisplayNames([code], {type: 'language'}).of(code);
    } catch {
      return code;
    }
  }
  var language = $('language');
  pageLanguage.codes.forEach(function (code) {
    var option = document.createElement('option');
    option.value = code;
    option.textContent = LanguageName(code);
    language.appendChild(option);
  });
  language.value = pageLanguage.code;
  language.addEventListener('change', function () {
    var code = language.value;
    language.value = pageLanguage.code;
    language.blur();
    ShowControls(false);
    Ask(tr('ゲームを始め直して、%s にしますか？\n' +
           'セーブしていないお金と、いま遊んでいるゲームは失われます。', LanguageName(code)), function () {
      if (!pageLanguage.Choose(code)) {
        Say(tr('言語を変えられませんでした（ブラウザが保存を許しません）'));
        return;
      }
      location.reload();
    }, tr('言語はそのままです'));
  });

  var fullscreen = $('fullscreen');
  var root = document.documentElement;
  var requestFull = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!requestFull || document.fullscreenEnabled === false) fullscreen.hidden = true;
  fullscreen.addEventListener('click', function () {
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    var asked = requestFull.call(root);
    // A phone turns to landscape where the browser lets a page ask for it.
    if (asked && asked.then) {
      asked.then(function () {
        var turn = window.screen.orientation;
        if (touch && turn && turn.lock) return turn.lock('landscape');
      }).catch(function () {});
    }
  });
  ['fullscreenchange', 'webkitfullscreenchange'].forEach(function (type) {
    document.addEventListener(type, function () {
      var on = document.fullscreenElement || document.webkitFullscreenElement;
      fullscreen.textContent = on ? tr('全画面をやめる') : tr('全画面');
    });
  });

  function ShowControls(on) {
    $('controls').hidden = !on;
    $('help').setAttribute('aria-expanded', String(on));
  }
  $('help').addEventListener('click', function () { ShowControls($('controls').hidden); });
  $('controls-close').addEventListener('click', function () { ShowControls(false); });

  // --- Start ------------------------------------------------------------------
  touch = window.matchMedia('(pointer: coarse)').matches;
  window.addEventListener('resize', Layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', Layout);
  // Zooming or moving to another screen changes the pixel ratio.
  (function WatchRatio() {
    var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      Layout();
      WatchRatio();
    };
    query.addEventListener('change', changed);
  })();
  Layout();
  Start();

  // Offline play: the service worker keeps this build's files. It starts
  // once the game runs, so it never slows the first start down.
  function KeepForOffline() {
    if ('serviceWorker' in navigator && window.isSecureContext) {
      navigator.serviceWorker.register('sw.js').catch(function () {});
    }
  }
})();
