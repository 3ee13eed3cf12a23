// Files that come after the game has started: the page downloads the music
// needed later behind the title and hands each file over here as it
// arrives, or says that it will not come. Until then the game's loads of
// such a file wait for it (BackendAssetComing, late_files.cpp) instead of
// finding it missing. (Linked with --pre-js.)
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
    } catch (e) {}
    try {
      FS.writeFile(path, bytes);
    } catch (e) {}
    delete LateFiles.coming[path];
  },
  isComing: function(path) {
    return LateFiles.coming[LateFiles.full(path)] === true;
  },
};

(Module['lateFiles'] || []).forEach(function(path) { LateFiles.coming[path] = true; });

Module['preRun'] = [].concat(Module['preRun'] || [], [function() {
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
