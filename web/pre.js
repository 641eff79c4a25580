// The page's side of the game: its options from the address, the saves between IndexedDB and
// /data, what the first tap may ask of the browser, and the state the game shows the page.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var page = (window.lanerush = window.lanerush || {});
  page.loadStartedAt = page.loadStartedAt || performance.now();

  // ?seed=7&quick-run&density=12 reads as --seed 7 --quick-run --density 12.
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');

  // The saves are read before the game starts, so it starts on them.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('saves');
    FS.syncfs(true, function (err) {
      if (err) {
        page.storeProblem = String(err);
        console.warn('lanerush: saved games cannot be read in this browser (' + err +
                     '); playing on new ones, which last until the page closes');
      }
      removeRunDependency('saves');
    });
  });

  // One write-back at a time; a save made meanwhile is written by the next one.
  var writing = false, again = false;
  Module.keepSaves = function () {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err && !page.storeProblem) {
        page.storeProblem = String(err);
        console.warn('lanerush: saved games cannot be kept in this browser (' + err +
                     '); they last until the page closes');
      }
      page.savesKept = (page.savesKept || 0) + 1;
      if (again) { again = false; Module.keepSaves(); }
    });
  };

  // The state after each frame, and the milliseconds the game's own work took in it.
  Module.publishState = function (json, frameMs) {
    page.stateJson = json;
    page.frameWork = page.frameWork || [];
    page.frameWork.push(frameMs);
    if (page.frameWork.length > 600) page.frameWork.shift();
    if (page.firstFrameAt === undefined) {
      page.firstFrameAt = performance.now();
      document.body.classList.add('running');
    }
    if (page.startMenuAt === undefined && JSON.parse(json).menu === 'Start')
      page.startMenuAt = performance.now();
  };
  page.state = function () { return page.stateJson ? JSON.parse(page.stateJson) : null; };

  function card(id, text) {
    var el = document.getElementById(id);
    if (!el) return;
    if (text) el.querySelector('p').textContent = text;
    el.hidden = false;
  }
  Module.showProblem = function (text) {
    page.problem = text;
    card('problem', text);
  };
  Module.showClosed = function () { card('closed'); };

  // While the game wants text the hidden field holds the focus, so a phone shows its keyboard;
  // what is typed there goes to the game a character at a time.
  var wanted = false;
  Module.wantText = function (on) {
    wanted = on;
    var field = document.getElementById('text');
    if (!field) return;
    if (on) field.focus({ preventScroll: true }); else field.blur();
  };
  function whenReady(work) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', work);
    else work();
  }
  whenReady(function () {
    var field = document.getElementById('text');
    if (!field) return;
    field.addEventListener('input', function (e) {
      if (e.inputType === 'deleteContentBackward') Module.ccall('lanerush_type', null, ['string'], ['\b']);
      else if (e.data) Module.ccall('lanerush_type', null, ['string'], [e.data]);
      field.value = '';
    });
    field.addEventListener('keydown', function (e) {
      // An empty field sends no input event for a Backspace.
      if (e.key === 'Backspace' && field.value === '') {
        Module.ccall('lanerush_type', null, ['string'], ['\b']);
        e.preventDefault();
      }
    });
  });

  // Browsers allow full screen, the landscape lock, sound and the device's orientation only
  // from a tap: the first one asks for each where the browser has it.
  var asked = false;
  function firstTap() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
      }
    }
    if (Module.pendingUrl) {
      window.open(Module.pendingUrl, '_blank', 'noopener');
      Module.pendingUrl = null;
    }
    // A tap while the game wants text keeps the keyboard up (iPhones focus only from a tap).
    if (wanted) Module.wantText(true);
    if (asked) return;
    asked = true;
    var touch = navigator.maxTouchPoints > 0;
    if (touch && document.fullscreenEnabled && !document.fullscreenElement) {
      document.getElementById('page').requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock('landscape');
      }).catch(function () { /* a browser that says no plays in the page */ });
    }
    if (typeof DeviceOrientationEvent !== 'undefined' &&
        typeof DeviceOrientationEvent.requestPermission === 'function') {
      DeviceOrientationEvent.requestPermission().catch(function () { /* buttons steer */ });
    }
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstTap, true);
  });
})();
