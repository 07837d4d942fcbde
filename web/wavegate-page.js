// The page around the game: the command line from the URL (?args=...), saves in IndexedDB, the
// navigation module ready before main runs, sound unlocked by the first tap, and window.wavegate
// (ready, frames, firstFrameMs, frameMs, console(line)) for automation.
(function () {
  'use strict';

  // Where the navigation module's browser build lives, and the global the game's navigation reads.
  const NAV_MODULE_URL = './recast-navigation/recast-navigation.wasm.js';
  const NAV_GLOBAL = 'WavegateRecast';
  const SAVES_DIR = '/prefs';

  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const statusText = status.querySelector('.text');
  const statusFill = status.querySelector('.fill');

  function showStatus(text, fraction) {
    statusText.textContent = text;
    if (fraction !== undefined) statusFill.style.width = Math.round(fraction * 100) + '%';
  }

  function fail(text) {
    status.hidden = false;
    status.classList.add('failed');
    status.querySelector('.bar').hidden = true;
    showStatus(text);
    console.error('wavegate: ' + text);
  }

  // ?args=--scene%20Level1%20--seed%203 -> ["--scene", "Level1", "--seed", "3"]
  function commandLine() {
    const raw = new URLSearchParams(window.location.search).get('args');
    return raw ? raw.split(' ').filter((word) => word.length > 0) : [];
  }

  // The game's exports may be called only once its runtime is up (before that they read memory
  // that is not there yet).
  let runtimeUp = false;
  function exported(name) {
    return runtimeUp && typeof Module[name] === 'function' ? Module[name] : null;
  }

  function firstFrameMs() {
    const f = exported('_wavegate_first_frame_ms');
    return f ? f() : -1;
  }

  window.wavegate = {
    get ready() { return firstFrameMs() >= 0; },
    get frames() { const f = exported('_wavegate_frames'); return f ? f() : 0; },
    get firstFrameMs() { return firstFrameMs(); },
    get frameMs() { const f = exported('_wavegate_frame_ms'); return f ? f() : 0; },
    console(line) {
      if (!exported('_wavegate_console')) return JSON.stringify({ ok: false, error: 'the game is still loading' });
      return Module.ccall('wavegate_console', 'string', ['string'], [String(line)]);
    },
  };

  // Saves: IndexedDB mounted before main reads the prefs, synced after every prefs write (the
  // game calls Module.wavegateSyncSaves) and when the page goes away. Overlapping syncs coalesce.
  let syncing = false;
  let syncAgain = false;
  function syncSaves() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('wavegate: saving to IndexedDB failed', err);
      if (syncAgain) { syncAgain = false; syncSaves(); }
    });
  }

  function mountSaves() {
    const FS = Module.FS;
    const IDBFS = Module.IDBFS || FS.filesystems.IDBFS;
    FS.mkdir(SAVES_DIR);
    FS.mount(IDBFS, {}, SAVES_DIR);
    Module.addRunDependency('wavegate-saves');
    FS.syncfs(true, (err) => {
      if (err) console.warn('wavegate: reading the saves from IndexedDB failed; starting without them', err);
      Module.removeRunDependency('wavegate-saves');
    });
  }

  function flushSaves() {
    const flush = exported('_wavegate_flush_prefs');
    if (flush) flush();
  }
  window.addEventListener('pagehide', flushSaves);
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') flushSaves(); });

  // Browsers keep sound off until the player touches the page: resume it on the first gesture.
  function unlockAudio() {
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (context && context.state === 'running') {
      for (const type of ['pointerdown', 'touchend', 'keydown']) window.removeEventListener(type, unlockAudio, true);
    }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, unlockAudio, true);

  // What the game last wrote to its error output: shown when it stops before its first frame.
  const errorLines = [];
  function printErr(text) {
    console.warn(text);
    errorLines.push(text);
    if (errorLines.length > 40) errorLines.shift();
  }

  // After main: either the browser runs the game's loop now, or main stopped early (a bad
  // command line, broken content), and the page says why instead of loading forever.
  function checkStarted() {
    const running = exported('_wavegate_running');
    if (running && running()) return;
    const why = errorLines.find((line) => line.startsWith('wavegate: ')) || errorLines[0] || 'see the browser console';
    fail('The game did not start: ' + why.replace(/^wavegate: /, ''));
  }

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); fail('The graphics context was lost: reload the page.'); });

  const Module = window.Module = {
    canvas: canvas,
    arguments: commandLine(),
    preRun: [mountSaves],
    postRun: [checkStarted],
    print: (text) => console.log(text),
    printErr: printErr,
    wavegateSyncSaves: syncSaves,
    onRuntimeInitialized() { runtimeUp = true; },
    wavegateEnded(code) {
      status.hidden = false;
      showStatus(code === 0 ? 'Wavegate has ended. Reload the page to play again.'
                            : 'Wavegate stopped with an error (code ' + code + '). Reload the page to play again.');
      status.querySelector('.bar').hidden = true;
    },
    setStatus(text) {
      // "Downloading data... (12345/67890)" while the content package arrives.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) showStatus('Loading Wavegate…', Number(m[1]) / Number(m[2]));
    },
    onAbort(what) { fail('The game stopped: ' + what); },
    onExit(code) { if (code !== 0) fail('The game ended with code ' + code + ' (see the browser console).'); },
  };

  function hideStatusOnFirstFrame() {
    if (firstFrameMs() >= 0) { status.hidden = true; return; }
    window.requestAnimationFrame(hideStatusOnFirstFrame);
  }

  // The navigation module loads beside the game's own files; main waits for it (a run dependency),
  // since the game builds its navigation meshes through it from the first scene on.
  const navigation = import(NAV_MODULE_URL)
    .then((nav) => nav.default())
    .then((instance) => { window[NAV_GLOBAL] = instance; });
  navigation.catch((err) => fail('The navigation module could not be loaded: ' + err));

  function waitForNavigation() {
    Module.addRunDependency('wavegate-navigation');
    navigation.then(() => Module.removeRunDependency('wavegate-navigation'), () => {});
  }
  Module.preRun.push(waitForNavigation);

  const script = document.createElement('script');
  script.src = 'wavegate.js';
  script.onerror = () => fail('wavegate.js could not be loaded.');
  document.body.appendChild(script);
  hideStatusOnFirstFrame();
})();
