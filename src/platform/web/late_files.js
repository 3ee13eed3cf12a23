// Files that come after the game has started: the page downloads the music
// needed later behind the title and hands each file over here as it
// arrives, or says that it will not come. Until then the game's loads of
// such a file wait for it (BackendAssetComing, late_files.cpp) instead of
// finding it missing. And the game's pictures, sounds and glyphs, early or
// late, are let go of once the game has read one whole: it keeps what it
// needs of each in its own memory (decoded pictures, the music's bytes for
// streaming), so the page's copy would only double it. (Linked with
// --pre-js.)
var LateFiles = {
  coming: {},  // full path: true while on its way
  early: [],   // [path, bytes] come before the file system was ready
  ready: false,

  full: function(path) {
    return PATH.normalize(path.charAt(0) === '/' ? path : FS.cwd() + '/' + path);
  },
  put: function(path, bytes) {
    try {
      FS.mkdirTree(PATH.dirname(path));
    } catch {
      // The folder is there already.
    }
    try {
      // The file system takes the page's bytes as they are, no copy.
      FS.writeFile(path, bytes, {canOwn: true});
    } catch {
      // Not written: the game's load finds no file, as for a file lost.
    }
    delete LateFiles.coming[path];
  },
  isComing: function(path) {
    return LateFiles.coming[LateFiles.full(path)] === true;
  },
  // The files the page delivers for the game (the package's and the late
  // music), by full path.
  delivered: function(path) {
    return /^\/(gazou|music)\//.test(path) || path === '/glyphs.bin';
  },
  // A delivered file read to its end and closed is gone from the file
  // system, and its bytes with it.
  releaseAfterReading: function() {
    var close = FS.close;
    FS.close = function(stream) {
      var node = stream.node;
      var read = node && FS.isFile(node.mode) && (stream.flags & 3) === 0 && typeof stream.path === 'string' &&
                 LateFiles.delivered(stream.path) && stream.position >= node.usedBytes;
      var result = close.apply(FS, arguments);
      if (read) {
        try {
          FS.unlink(stream.path);
        } catch {
          // Gone already.
        }
      }
      return result;
    };
  },
};

(Module['lateFiles'] || []).forEach(function(path) { LateFiles.coming[path] = true; });

Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
  LateFiles.releaseAfterReading();
  LateFiles.ready = true;
  LateFiles.early.forEach(function(file) { LateFiles.put(file[0], file[1]); });
  LateFiles.early = [];
}]);

// For the page: a file has arrived whole (written at once, between two of
// the game's frames), or will not come (the game then finds it missing).
Module['lateFileArrived'] = function(path, bytes) {
  if (LateFiles.ready) LateFiles.put(path, bytes);
  else LateFiles.early.push([path, bytes]);
};
Module['lateFileLost'] = function(path) {
  delete LateFiles.coming[path];
};
