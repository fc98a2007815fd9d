// Runs before the game starts: mounts the browser's persistent storage at /save and reads it
// in, shows the loading bar, and copies the save folder back out when the game asks and when the
// page is hidden or closed.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');
  var flushing = false, again = false;

  Module.canvas = document.getElementById('canvas');
  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && bar) bar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
    if (!text && document.getElementById('loading')) document.getElementById('loading').hidden = true;
  };
  Module.monitorRunDependencies = function (left) {
    if (left === 0) Module.setStatus('');
  };
  Module.pzFailed = function (why) {
    if (status) status.textContent = why;
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = false;
  };
  // One copy at a time; a request during a copy starts another when it ends.
  Module.pzFlushSave = function () {
    if (flushing) { again = true; return; }
    flushing = true;
    var started = performance.now();
    FS.syncfs(false, function (err) {
      flushing = false;
      Module.pzLastFlushMs = performance.now() - started;
      if (err) console.error('save: copying to the browser storage failed: ' + err);
      else Module.pzFlushes = (Module.pzFlushes || 0) + 1;
      if (again) { again = false; Module.pzFlushSave(); }
    });
  };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('pz-save');
    FS.syncfs(true, function (err) {
      if (err) console.error('save: reading the browser storage failed: ' + err);
      removeRunDependency('pz-save');
    });
  });
  function saveNow() {
    if (Module.calledRun && Module._pz_save_now) Module._pz_save_now();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveNow();
  });
  window.addEventListener('pagehide', saveNow);
  // The canvas follows the window: size and orientation.
  function fit() {
    var c = Module.canvas;
    c.style.width = window.innerWidth + 'px';
    c.style.height = window.innerHeight + 'px';
  }
  window.addEventListener('resize', fit);
  fit();
})();
