// The page's demo buttons: save the run played so far as a demo file, and
// load a demo file to watch (the game starts again with it; a reload after
// that plays as usual).
(function () {
  var status = document.getElementById('status-line');
  document.getElementById('demo-save').addEventListener('click', function () {
    var bytes = null;
    try { bytes = Module.recordedDemo(); } catch { /* the game is not loaded yet: nothing recorded */ }
    if (!bytes) { status.textContent = tr('まだ記録がありません'); return; }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = 'vermina.demo';
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  });
  var file = document.getElementById('demo-file');
  document.getElementById('demo-load').addEventListener('click', function () { file.click(); });
  file.addEventListener('change', function () {
    if (!file.files.length) return;
    file.files[0].arrayBuffer().then(function (buffer) {
      Module.watchDemoNext(new Uint8Array(buffer));
      location.reload();
    }).catch(function () { status.textContent = tr('読み込めませんでした'); });
  });
  for (var b of document.querySelectorAll('#demo-save, #demo-load'))
    b.addEventListener('focus', function () { this.blur(); });
})();
