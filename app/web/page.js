// Runs before the game starts: makes this tab the one that writes the save (or says the game is
// open elsewhere and offers to take over), mounts the browser's persistent storage at /save and
// reads it in, shows the loading bar, and copies the save folder back out when the game asks and
// when the page is hidden or closed. A copy that fails is said once and retried at the next
// commit; it is never counted as saved.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var bar = document.getElementById('bar');
  var status = document.getElementById('status');
  var flushing = false, again = false, afterFlush = [];
  var writer = false, handedOver = false, noticeShown = false, pendingNotice = null;
  var releaseWriter = null;
  var LOCK = 'pilot-zarvok-save';
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(LOCK) : null;

  Module.canvas = document.getElementById('canvas');
  Module.pzSaveFailures = 0;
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

  // The store's notice, once a visit (`key` of store_notice.json, browserStorage unless
  // given): the game draws it in the chosen language.
  function storageNotice(key) {
    if (noticeShown) return;
    noticeShown = true;
    key = key || 'browserStorage';
    if (Module.calledRun && Module._pz_notice) Module.ccall('pz_notice', null, ['string'], [key]);
    else pendingNotice = key;
    Module.pzStorageNotice = key;
  }

  // A private window keeps the save only while it is open, and writes to it succeed. A browser
  // that gives such a window a small storage quota is told apart by it; one that reports a
  // normal profile's quota there (Chromium does) is not.
  var PRIVATE_QUOTA = 120e6;
  function checkPrivate() {
    if (!navigator.storage || !navigator.storage.estimate) return;
    navigator.storage.estimate().then(function (e) {
      if (!e || !(e.quota > 0) || e.quota >= PRIVATE_QUOTA) return;
      console.log('save: a private window (a storage quota of ' + Math.round(e.quota / 1e6) +
        ' MB): progress will not be kept');
      Module.pzPrivate = true;
      storageNotice('browserPrivate');
    }, function () {});
  }
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (pendingNotice) Module.ccall('pz_notice', null, ['string'], [pendingNotice]);
    pendingNotice = null;
  });

  // One copy at a time; a request during a copy starts another when it ends. A tab that is not
  // the writer copies nothing.
  Module.pzFlushSave = function () {
    if (!writer) return;
    if (flushing) { again = true; return; }
    flushing = true;
    var started = performance.now();
    FS.syncfs(false, function (err) {
      flushing = false;
      Module.pzLastFlushMs = performance.now() - started;
      if (err) {
        Module.pzSaveFailures++;
        console.error('save: copying to the browser storage failed: ' + err);
        storageNotice();
      } else {
        Module.pzFlushes = (Module.pzFlushes || 0) + 1;
      }
      if (again) { again = false; Module.pzFlushSave(); return; }
      var waiting = afterFlush;
      afterFlush = [];
      waiting.forEach(function (f) { f(); });
    });
  };
  function whenFlushed(f) {
    if (flushing || again) afterFlush.push(f);
    else f();
  }

  function mountSave() {
    try {
      FS.mkdir('/save');
      FS.mount(IDBFS, {}, '/save');
    } catch (e) {
      console.error('save: cannot mount the browser storage: ' + e);
      storageNotice();
      removeRunDependency('pz-save');
      return;
    }
    FS.syncfs(true, function (err) {
      if (err) {
        console.error('save: reading the browser storage failed: ' + err);
        storageNotice();
      } else {
        checkPrivate();
      }
      removeRunDependency('pz-save');
    });
  }

  // The writer holds a Web Lock for the page's life; the lock goes with the tab when it closes.
  function hold(lock) {
    writer = true;
    Module.pzWriter = true;
    return new Promise(function (resolve) { releaseWriter = resolve; });
  }
  function lostWriter() {
    if (!writer) return;
    writer = false;
    handedOver = true;
    Module.pzWriter = false;
    if (Module._pz_pause) Module._pz_pause(1);
    // Opening it here again asks the other tab in turn (this page starts anew and offers it).
    if (Module.pzCard) Module.pzCard('takenOver', function () { location.reload(); });
  }
  // A reload's old page may still hold the lock for a moment: asked again for 1.5 s first.
  function claimWriter(then, tries) {
    if (!navigator.locks) { writer = true; Module.pzWriter = true; then(); return; }
    tries = tries === undefined ? 6 : tries;
    navigator.locks.request(LOCK, {ifAvailable: true}, function (lock) {
      if (!lock) {
        if (tries > 0) setTimeout(function () { claimWriter(then, tries - 1); }, 250);
        else offerTakeOver(then);
        return null;
      }
      then();
      return hold(lock);
    }).catch(lostWriter);
  }
  // Another tab writes: it is asked to save and let go; one that does not answer in 3 s (a
  // frozen tab) has the lock taken from it.
  function offerTakeOver(then) {
    Module.pzElsewhere = true;
    if (Module.pzCard) Module.pzCard('elsewhere', function () {
      var got = false;
      function take(lock) {
        if (got) return null;
        got = true;
        Module.pzElsewhere = false;
        if (Module.pzCard) Module.pzCard(null);
        then();
        return hold(lock);
      }
      if (channel) channel.postMessage('take-over');
      navigator.locks.request(LOCK, take).catch(lostWriter);
      setTimeout(function () {
        if (!got) navigator.locks.request(LOCK, {steal: true}, take).catch(lostWriter);
      }, 3000);
    });
  }
  if (channel) {
    channel.onmessage = function (e) {
      if (e.data !== 'take-over' || !writer) return;
      if (Module._pz_save_now) Module._pz_save_now();
      whenFlushed(function () {
        var release = releaseWriter;
        lostWriter();
        if (release) release();
      });
    };
  }

  // Settings of the serving machine (make run-web writes the local board's codes there);
  // absent or offline, the shipped ones stay. Asked for at once, beside the code and data, so
  // its round trip does not come after theirs.
  var localSettings = fetch('local-settings.json', {cache: 'no-store'}).then(function (r) {
    return r.ok ? r.json() : {};
  }).catch(function () { return {}; });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('pz-save');
    claimWriter(mountSave);
    addRunDependency('pz-settings');
    localSettings.then(function (s) {
      Module.pzSettings = s && typeof s === 'object' ? s : {};
      removeRunDependency('pz-settings');
    });
  });
  function saveNow() {
    if (writer && Module.calledRun && Module._pz_save_now) Module._pz_save_now();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveNow();
  });
  window.addEventListener('pagehide', saveNow);
  Module.pzHandedOver = function () { return handedOver; };
})();
