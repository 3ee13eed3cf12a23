// Money.dat in the browser: the page's local storage holds the file's bytes.
// Before the game starts they are put where the game reads its money file;
// a save persists only once its new bytes are in local storage, so the
// game's "saved" notice means the amount really survives a reload. Nothing
// is written when the tab closes. (Linked with --pre-js.)
var MoneyStorage = {
  key: 'vermina/Money.dat',
  path: '/Money.dat',
  // Money.dat files are 4 bytes; a file of any other size is not one.
  bytes: 4,

  read: function() {
    var text = window.localStorage.getItem(MoneyStorage.key);
    if (text === null || !/^([0-9a-f]{2})*$/.test(text)) return null;
    var bytes = new Uint8Array(text.length / 2);
    for (var i = 0; i < bytes.length; i++) bytes[i] = parseInt(text.substr(2 * i, 2), 16);
    return bytes;
  },

  // Throws when the storage refuses (full, blocked, private mode).
  write: function(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i++) text += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
    window.localStorage.setItem(MoneyStorage.key, text);
    if (window.localStorage.getItem(MoneyStorage.key) !== text) throw new Error('not stored');
  },

  // The game writes its new bytes to a fresh file beside Money.dat and
  // renames it over Money.dat; the rename is where they reach the storage,
  // or fail to (and then the game is told, and its fresh file is removed).
  // Money.dat itself is never opened for writing: a save that would write
  // it in place could not reach the storage, so it is refused outright.
  isMoneyFile: function(path) {
    var full = path.charAt(0) === '/' ? path : FS.cwd() + '/' + path;
    return PATH.normalize(full) === MoneyStorage.path;
  },

  install: function() {
    try {
      var bytes = MoneyStorage.read();
      if (bytes) FS.writeFile(MoneyStorage.path, bytes);
    } catch {
      // No storage to read: the game starts as on a first run.
    }
    var open = FS.open;
    FS.open = function(path, flags) {
      var access = (typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags) & 3;
      if (access !== 0 /* O_RDONLY */ && typeof path === 'string' && MoneyStorage.isMoneyFile(path)) {
        throw new FS.ErrnoError(2 /* EACCES */);
      }
      return open.apply(FS, arguments);
    };
    var rename = FS.rename;
    FS.rename = function(from, to) {
      if (MoneyStorage.isMoneyFile(to)) {
        try {
          MoneyStorage.write(FS.readFile(from));
        } catch {
          throw new FS.ErrnoError(29 /* EIO */);
        }
      }
      return rename.apply(FS, arguments);
    };
  },
};

Module['preRun'] = [].concat(Module['preRun'] || [], [MoneyStorage.install]);

// For the page's buttons: the saved file as it is stored, and a file of
// the player's put in its place (the game reads it at its next start).
Module['savedMoneyFile'] = function() { return MoneyStorage.read(); };
Module['replaceMoneyFile'] = function(bytes) {
  if (bytes.length !== MoneyStorage.bytes) throw new Error('not a Money.dat file');
  MoneyStorage.write(bytes);
};
