// The page around the canvas on a phone: the canvas fills the window (the game sizes its
// backing store at the pixel ratio), a card asks to turn a phone held upright (the game waits
// under it and goes on when turned), the first tap asks for full screen and a landscape lock,
// sound comes back at the next touch after an interruption, the back gesture is the game's Esc,
// and a real text element covers the field the game has focused, so the phone's own keyboard
// types into it. Texts come from assets/text/page.json (Module.pzTexts).
(function () {
  var touch = navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia('(pointer: coarse)').matches);
  var card = document.getElementById('card');
  var cardKind = null, turnPaused = false;

  function language() {
    var lang = null;
    if (Module.calledRun && Module._pz_language) {
      lang = Module.ccall('pz_language', 'string', [], []);
      try { localStorage.setItem('pz-lang', lang); } catch (e) {}
    } else {
      try { lang = localStorage.getItem('pz-lang'); } catch (e) {}
    }
    return lang === 'en' ? 'en' : 'tr';
  }
  function text(key) {
    var row = (Module.pzTexts || {})[key];
    return row ? row[language()] : key;
  }

  // A card over the game: 'turn', 'elsewhere' (with a take-over button) or 'takenOver'; null hides it.
  Module.pzCard = function (kind, onButton) {
    cardKind = kind;
    card.hidden = !kind;
    if (!kind) return;
    card.dataset.kind = kind;
    card.querySelector('h1').textContent = text(kind + 'Title');
    card.querySelector('p').textContent = text(kind + 'Body');
    var button = card.querySelector('button');
    button.hidden = !onButton;
    if (onButton) {
      button.textContent = text(kind + 'Button');
      button.onclick = function () { button.onclick = null; onButton(); };
    }
  };

  // Upright on a touch device: the game stops under the card, and goes on when turned.
  function followShape() {
    var c = Module.canvas;
    c.style.width = window.innerWidth + 'px';
    c.style.height = window.innerHeight + 'px';
    var upright = touch && window.innerHeight > window.innerWidth;
    if (upright && !cardKind) {
      Module.pzCard('turn');
      if (Module._pz_pause) { Module._pz_pause(1); turnPaused = true; }
    } else if (!upright && cardKind === 'turn') {
      Module.pzCard(null);
      if (turnPaused && Module._pz_pause) Module._pz_pause(0);
      turnPaused = false;
    }
  }
  window.addEventListener('resize', followShape);
  window.addEventListener('orientationchange', followShape);
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { turnPaused = false; if (cardKind === 'turn') { cardKind = null; } followShape(); });
  followShape();

  // Full screen and a landscape lock where the browser allows them, from the first tap.
  var askedFullscreen = false;
  function fullscreenOnce() {
    if (askedFullscreen || !touch) return;
    askedFullscreen = true;
    var el = document.documentElement;
    if (!el.requestFullscreen) return;
    el.requestFullscreen({navigationUI: 'hide'}).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }

  // A phone suspends the page's sound when the app goes to the background; any touch or key
  // after that resumes it.
  function resumeSound() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function () {});
  }
  ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, true);
  });
  window.addEventListener('touchend', fullscreenOnce, true);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'visible') resumeSound();
  });

  // A key to the game as SDL hears it (its keyboard listens on the window).
  function key(name, code) {
    var init = {key: name, code: name, keyCode: code, which: code, bubbles: true, cancelable: true};
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    setTimeout(function () { window.dispatchEvent(new KeyboardEvent('keyup', init)); }, 50);
  }

  // The back gesture: one history entry of our own, put back each time, so going back is Esc
  // (close a dialog, pause, a screen back) and never leaves the page.
  Module.postRun.push(function () {
    history.pushState({pz: true}, '');
    window.addEventListener('popstate', function () {
      history.pushState({pz: true}, '');
      if (!cardKind) key('Escape', 27);
      Module.pzBacks = (Module.pzBacks || 0) + 1;
    });
  });

  // The text element over the game's focused field. Its keys stay with it (SDL would type them a
  // second time); its whole value goes to the field; Enter, the keyboard's done key or leaving
  // it ends the edit.
  var field = document.getElementById('pz-text');
  Module.pzShowTextField = function (x, y, w, h, value, limit, fresh) {
    field.style.left = x + 'px';
    field.style.top = y + 'px';
    field.style.width = w + 'px';
    field.style.height = h + 'px';
    field.style.fontSize = Math.max(16, Math.round(h * 0.55)) + 'px';
    if (limit > 0) field.maxLength = limit; else field.removeAttribute('maxlength');
    if (fresh) {
      field.value = value;
      field.hidden = false;
      field.focus();
    }
  };
  Module.pzHideTextField = function () {
    field.hidden = true;
    if (document.activeElement === field) field.blur();
  };
  field.addEventListener('input', function () {
    Module.ccall('pz_set_text', null, ['string'], [field.value]);
  });
  ['keydown', 'keyup', 'keypress'].forEach(function (type) {
    field.addEventListener(type, function (e) {
      e.stopPropagation();
      if (type === 'keydown' && (e.key === 'Enter' || e.keyCode === 13)) {
        e.preventDefault();
        field.blur();
      }
    });
  });
  field.addEventListener('blur', function () {
    if (!field.hidden) { field.hidden = true; key('Enter', 13); }
  });
})();

// Offline after the first visit: the service worker the build put beside the page.
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('offline copy: not kept (' + e + ')'); });
  });
}
