// The game page's start, run before main() (linked with --pre-js).
//
// - The query string becomes the program's options, as on the desktop's
//   command line: ?trace (the trace, one console line per event), ?seed=N,
//   and any other ?name=value as --name value (a bare ?name as --name).
//   Packs come from packs/ beside the page unless ?pack-source says.
// - The data folder /data lives in IndexedDB: it is loaded before main()
//   runs and written back after every atomic save (tinytunesSyncData) and
//   when the page is hidden.
// - Sound starts with the first touch or key.
// - The browser's back navigation is the back key: one history entry of
//   our own is pushed at the first touch or key, and each time it is popped
//   the key is pressed and the entry pushed again.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var kDataDir = '/data';
  var kAssetsDir = '/assets';

  function pageArguments(search) {
    var query = new URLSearchParams(search);
    var args = ['--data-dir', kDataDir, '--assets-dir', kAssetsDir];
    // The packs the build published beside the page, on its own origin.
    if (!query.has('pack-source')) args.push('--pack-source', new URL('packs', location.href).href);
    query.forEach(function (value, name) {
      if (name === 'trace' && value === '') value = '-';
      args.push('--' + name);
      if (value !== '') args.push(value);
    });
    return args;
  }
  Module.arguments = pageArguments(window.location.search);
  // The game decodes its own images and sounds: the browser is not asked to
  // decode the package's PNG and OGG files before the start.
  Module.noImageDecoding = true;
  Module.noAudioDecoding = true;

  // One write-back at a time; saves during it are written by one more.
  var syncing = false;
  var again = false;
  function syncData() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('tinytunes: data folder not saved: ' + err);
      if (again) {
        again = false;
        syncData();
      }
    });
  }
  Module.tinytunesSyncData = syncData;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(kDataDir);
    FS.mount(IDBFS, {}, kDataDir);
    addRunDependency('tinytunes-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('tinytunes: data folder not loaded: ' + err);
      removeRunDependency('tinytunes-data');
    });
  });

  // Sound starts with the first touch: browsers let a page start its audio
  // only from an input that counts as the user's (a touch's end, a key, a
  // click), not from the touch's start, which SDL's own resume listens to
  // once. Listened to until the sound runs.
  var kSoundStarters = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function startSound() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume();
    if (audio.state === 'running') {
      kSoundStarters.forEach(function (type) {
        document.removeEventListener(type, startSound, true);
      });
    }
  }
  kSoundStarters.forEach(function (type) {
    document.addEventListener(type, startSound, true);
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) syncData();
  });

  // Pushed at the first touch or key: browsers skip entries a page pushes
  // before anyone used it when their own back button is pressed.
  function pushEntry() {
    ['touchstart', 'pointerdown', 'keydown'].forEach(function (type) {
      window.removeEventListener(type, pushEntry, true);
    });
    history.pushState({tinytunes: true}, '');
  }
  ['touchstart', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, pushEntry, true);
  });
  window.addEventListener('popstate', function () {
    history.pushState({tinytunes: true}, '');
    if (Module.calledRun) Module._tinytunes_back_key();
  });
})();
