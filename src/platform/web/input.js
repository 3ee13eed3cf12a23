// The page's other ways to play, read together with the keyboard once per
// frame: the keys held through the page's on-screen controls (a touch
// screen's pad and buttons, listed by the page as KeyboardEvent codes in
// Module.pageKeys) and gamepads through the browser's Gamepad API.
// Linked with --js-library beside library.js.
mergeInto(LibraryManager.library, {
  WebReadPageKeys__deps: ['$web'],
  WebReadPageKeys: function(snapshot) {
    var held = Module['pageKeys'];
    if (!held) return;
    for (var i = 0; i < held.length; i++) {
      var code = web.codes[held[i]];
      if (code !== undefined) HEAP8[snapshot + code] = 1;
    }
  },

  // Gamepads the browser reports (a pad shows up once one of its buttons is
  // pressed, before or during play); slots of unplugged pads stay empty.
  // While a page listens for pads the browser polls the devices sixty
  // times a second, which costs more than a still screen's own work, so
  // until the page has seen a pad it listens only a quarter of each second:
  // a pad is noticed when one of its buttons is held, or pressed again,
  // within a second. From then on it is read every frame.
  $webPads: {
    seen: false,
    list: null,
    heard: function() { webPads.seen = true; },
    // Looks for pads at the start and at the end of each quarter second.
    look: function() {
      var now = navigator.getGamepads();
      for (var i = 0; now && i < now.length; i++) if (now[i]) webPads.seen = true;
    },
    listen: function() {
      if (webPads.seen) return;
      window.addEventListener('gamepadconnected', webPads.heard);
      webPads.look();
      setTimeout(webPads.rest, 250);
    },
    rest: function() {
      webPads.look();
      if (webPads.seen) return;
      window.removeEventListener('gamepadconnected', webPads.heard);
      setTimeout(webPads.listen, 750);
    },
  },
  WebPadSlots__deps: ['$webPads'],
  WebPadSlots: function() {
    if (!webPads.list) {
      webPads.list = [];
      if (!navigator.getGamepads) return 0;
      webPads.listen();
    }
    if (!webPads.seen) return 0;
    webPads.list = navigator.getGamepads() || [];
    return webPads.list.length;
  },

  // Fills buttons[9] (south, east, west, north, start, up, down, left, right:
  // positions of the standard layout) and stick[2] (-32768..32767); returns 0
  // for an empty slot.
  WebReadPad__deps: ['$webPads'],
  WebReadPad: function(slot, buttons, stick) {
    var pad = webPads.list[slot];
    if (!pad || !pad.connected) return 0;
    var standard = [0, 1, 2, 3, 9, 12, 13, 14, 15];
    for (var b = 0; b < standard.length; b++) {
      var button = pad.buttons[standard[b]];
      HEAP32[(buttons >> 2) + b] = button && (button.pressed || button.value > 0.5) ? 1 : 0;
    }
    for (var a = 0; a < 2; a++) {
      var value = pad.axes.length > a ? pad.axes[a] : 0;
      HEAP32[(stick >> 2) + a] = Math.max(-32768, Math.min(32767, Math.round(value * 32767)));
    }
    return 1;
  },
});
