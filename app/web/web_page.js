// The game page's start, run before main() (linked with --pre-js).
//
// - The query string becomes the program's options, as on the desktop's
//   command line: ?trace (the trace, one console line per event), ?seed=N,
//   ?platform=, and the stand-in services' knobs, ?name=value as the one
//   argument --name=value (a bare ?name as --name). A name not listed, or
//   a value not of its option's kind, is refused with one console line and
//   the game starts without it. Packs come from packs/ beside the page, or
//   ?pack-source on its origin.
//   Without ?platform a phone's or tablet's browser plays as that system.
// - The data folder /data lives in IndexedDB: it is loaded before main()
//   runs and written back after every atomic save (tinytunesSyncData) and
//   when the page is hidden.
// - Sound starts with the first touch or key.
// - The browser's back navigation is the back key: a history entry of our
//   own is pushed at the start and at the first touch or key, and each
//   time it is popped the key is pressed and the entry pushed again.
// - A hidden page is silent and paused; the loading bar counts the bytes
//   received; the service worker keeps the build for offline play.
// - A screen of more than one pixel a layout unit (the desktop's rule:
//   the canvas's pixels at its device pixel ratio over 1024x575) gets the
//   2x pictures. An empty /assets/x2 is made before main() runs, so the
//   game chooses 2x from the start (its texts at once; a picture whose 2x
//   file is not there yet is drawn from its 1x file). Their package is
//   fetched after the first frame, so it never holds the menu back,
//   checked against the size and SHA-256 the build wrote into the page,
//   and put under /assets/x2 in one go between frames: screens opened
//   after that draw 2x. Any other screen never downloads it; a package
//   that fails its check is left out and the pictures stay 1x.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var kDataDir = '/data';
  var kAssetsDir = '/assets';

  // The options a link may set, each with the values it takes: the trace,
  // the seed, the system and the stand-in services' knobs. Folders, scripts
  // and recordings are the page's own, so a link cannot point the game's
  // files elsewhere. A value must be wholly of its option's kind, so none
  // can carry another option: a switch takes no value, a number only
  // digits (at most 9, so it never overflows; -1 where it means never).
  var kSwitch = /^$/;
  var kCount = /^[0-9]{1,9}$/;
  var kFrame = /^(-1|[0-9]{1,9})$/;
  var kFill = /^(always|never|[0-9]{1,9})$/;
  var kWord = /^[A-Za-z0-9_]{1,64}$/;
  var kPageOptions = new Map([
    ['trace', kSwitch],
    ['trace-debug', kSwitch],
    ['offline', kSwitch],
    ['seed', /^[0-9]{1,19}$/],
    ['platform', /^(android|ios|windows)$/],
    ['device-lang', /^[a-z]{2}$/],
    ['date', /^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$/],
    ['assets-delay', kFrame],
    ['connection-delay', kFrame],
    ['remote-config-delay', kFrame],
    ['remote-config-result', /^-?[0-9]{1,9}$/],
    ['update-result', /^(Flexible_close|Immediate_close|Last_ver|none)$/],
    ['update-delay', kCount],
    ['ads-banner-fill', kFill],
    ['ads-interstitial-fill', kFill],
    ['ads-banner-delay', kFrame],
    ['ads-interstitial-delay', kFrame],
    ['ads-shown-delay', kFrame],
    ['ads-closed-delay', kFrame],
    ['ads-dismiss-delay', kCount],
    ['ads-consent', /^(none|consent|age_gate)$/],
    ['ads-consent-value', kWord],
    ['promo-validate', /^(true|false)$/],
    ['promo-get', kWord],
    ['promo-life', kCount],
    ['promo-pause', kCount],
    ['promo-link', /^https?:\/\/[!#-~]{1,500}$/],
    ['pack-source', /^[!#-~]{1,500}$/],
  ]);

  // The system the page plays as when the address does not say: a phone's
  // or tablet's from the browser's own report, else the desktop's.
  function pageSystem() {
    var agent = navigator.userAgent;
    if (/iPhone|iPad|iPod/.test(agent)) return 'ios';
    if (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1) return 'ios';
    if (/Android/.test(agent)) return 'android';
    return '';
  }

  // Each option is one argument, --name or --name=value: the program's
  // parser then never reads a value as an option of its own.
  function pageArguments(search) {
    var query = new URLSearchParams(search);
    var args = ['--data-dir=' + kDataDir, '--assets-dir=' + kAssetsDir];
    var seen = new Set();
    function refuse(name, value, why) {
      console.warn('tinytunes: page option refused: ' + JSON.stringify(name) +
                   (value === '' ? '' : '=' + JSON.stringify(value.slice(0, 80))) + ' (' + why + ')');
    }
    var packs = new URL('packs', location.href).href;
    query.forEach(function (value, name) {
      var kind = kPageOptions.get(name);
      if (!kind) return refuse(name, value, 'not an option a link may set');
      if (seen.has(name)) return refuse(name, value, 'given twice');
      if (!kind.test(value)) return refuse(name, value, 'not a value it takes');
      seen.add(name);
      if (name === 'pack-source') {
        var source = new URL(value, location.href);
        if (source.origin !== location.origin) return refuse(name, value, 'not this page\'s origin');
        value = source.href;
      }
      // The trace goes to the console only.
      if (name === 'trace') value = '-';
      args.push('--' + name + (value === '' ? '' : '=' + value));
    });
    // The packs the build published beside the page, on its own origin.
    if (!seen.has('pack-source')) args.push('--pack-source=' + packs);
    if (!seen.has('platform') && pageSystem()) args.push('--platform=' + pageSystem());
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

  // A hidden page (another tab, the phone locked) is silent and still: the
  // audio context stops pulling sound and the game stops stepping, as on
  // the system's background event; both come back with the page. The data
  // folder is written back on the way out.
  var suspendedByHiding = false;
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (hidden) {
      if (Module.calledRun) syncData();
      if (audio && audio.state === 'running') {
        suspendedByHiding = true;
        audio.suspend();
      }
    } else if (audio && suspendedByHiding) {
      suspendedByHiding = false;
      audio.resume();
    }
    if (Module.calledRun) Module._tinytunes_page_shown(hidden ? 0 : 1);
  });
  // A page opened in the background starts paused.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (document.visibilityState === 'hidden') Module._tinytunes_page_shown(0);
  });

  // The browser's back button stays in the game from the start: an entry
  // of our own is pushed at once, and once more at the first touch or key,
  // as browsers skip entries a page pushed before anyone used it.
  history.pushState({tinytunes: true}, '');
  function pushEntry() {
    ['touchstart', 'pointerdown', 'keydown'].forEach(function (type) {
      window.removeEventListener(type, pushEntry, true);
    });
    history.pushState({tinytunes: true}, '');
  }
  ['touchstart', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, pushEntry, true);
  });

  // Full screen, or installed on the home screen: held landscape where the
  // browser lets a page lock it (elsewhere the lock is refused, harmlessly).
  function lockLandscape() {
    if (screen.orientation && screen.orientation.lock)
      screen.orientation.lock('landscape').catch(function () {});
  }
  document.addEventListener('fullscreenchange', function () {
    if (document.fullscreenElement) lockLandscape();
  });
  if (window.matchMedia && window.matchMedia('(display-mode: standalone)').matches) lockLandscape();

  // As the game chooses its picture scale (AssetFolder::choosePictureScale):
  // the canvas's pixels a layout unit, a hair over a whole ratio needing
  // no more. The canvas fills the page at the device pixel ratio.
  function needsDensePictures() {
    var ratio = window.devicePixelRatio || 1;
    var box = Module.canvas ? Module.canvas.getBoundingClientRect() : null;
    var w = (box && box.width) || window.innerWidth;
    var h = (box && box.height) || window.innerHeight;
    return Math.ceil(Math.min((w * ratio) / 1024, (h * ratio) / 575) - 1e-3) >= 2;
  }

  // The package as the build wrote it, or an error: its size, and its
  // SHA-256 where the page may compute one (a secure context).
  function checkedPackage(buffer) {
    if (buffer.byteLength !== dense.size) throw new Error(buffer.byteLength + ' bytes, not ' + dense.size);
    if (!window.crypto || !crypto.subtle) return buffer;
    return crypto.subtle.digest('SHA-256', buffer).then(function (digest) {
      var hex = Array.from(new Uint8Array(digest), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
      if (hex !== dense.sha256) throw new Error('its SHA-256 is not the build\'s');
      return buffer;
    });
  }

  // Its index (4 bytes of length, then a JSON list of [path, bytes]) read
  // and checked whole before anything is written.
  function packageFiles(buffer) {
    var bytes = new Uint8Array(buffer);
    var length = new DataView(buffer).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    var at = 4 + length;
    var files = index.map(function (entry) {
      var name = entry[0];
      if (typeof name !== 'string' || !/^[A-Za-z0-9_.\/-]+$/.test(name) || name.split('/').indexOf('..') >= 0)
        throw new Error('bad path ' + name);
      if (!Number.isInteger(entry[1]) || entry[1] < 0 || at + entry[1] > bytes.length)
        throw new Error('bad size for ' + name);
      var file = {name: name, bytes: bytes.subarray(at, at + entry[1])};
      at += entry[1];
      return file;
    });
    if (at !== bytes.length) throw new Error('the index does not cover the package');
    return files;
  }

  // The files into `folder` (there and empty), in one JS task: the game
  // runs between tasks, so it sees the folder empty or whole, never half
  // written. Written beside it first, then put in its place, so a write
  // that fails leaves the folder empty.
  function putPictures(files, folder) {
    var part = folder + '.part';
    try {
      files.forEach(function (file) {
        var path = part + '/' + file.name;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, file.bytes);
      });
      FS.rmdir(folder);
      FS.rename(part, folder);
    } catch (error) {
      removeTree(part);
      throw error;
    }
  }
  function removeTree(path) {
    var node;
    try {
      node = FS.stat(path);
    } catch (e) {
      return;
    }
    if (!FS.isDir(node.mode)) return FS.unlink(path);
    FS.readdir(path).forEach(function (name) {
      if (name !== '.' && name !== '..') removeTree(path + '/' + name);
    });
    FS.rmdir(path);
  }

  // The loading bar: the bytes of the build's files received so far, over
  // their sizes the build wrote into the page. The script itself is in
  // when this runs; the .wasm is counted as it streams in, the .data as
  // its download reports. Taken away at the first frame (the 2x pictures
  // come after it, so they are not counted).
  var sizes = Object.assign({}, typeof tinytunesFileSizes === 'object' ? tinytunesFileSizes : {});
  var dense = typeof tinytunesDensePictures === 'object' ? tinytunesDensePictures : null;
  if (dense && !needsDensePictures()) dense = null;
  var received = {'tinytunes.js': sizes['tinytunes.js'] || 0};
  function showProgress() {
    var whole = 0;
    var got = 0;
    Object.keys(sizes).forEach(function (name) {
      whole += sizes[name];
      got += Math.min(received[name] || 0, sizes[name]);
    });
    var percent = whole > 0 ? Math.round((100 * got) / whole) : 0;
    var fill = document.getElementById('fill');
    if (fill) fill.style.width = percent + '%';
    var loading = document.getElementById('loading');
    if (loading) loading.setAttribute('aria-valuenow', String(percent));
  }
  showProgress();
  Module.setStatus = function () {
    var downloads = Module.dataFileDownloads || {};
    Object.keys(downloads).forEach(function (url) {
      var d = downloads[url];
      // A fraction: the download may count its bytes compressed or not.
      if (d.total > 0) received['tinytunes.data'] = (sizes['tinytunes.data'] || 0) * (d.loaded / d.total);
    });
    showProgress();
  };
  // A file of the build, its bytes counted on the bar as they come.
  function fetchCounted(name, type) {
    return fetch(name, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      if (!response.body || !window.ReadableStream) return response;
      var reader = response.body.getReader();
      var stream = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) return controller.close();
            received[name] = (received[name] || 0) + part.value.byteLength;
            showProgress();
            controller.enqueue(part.value);
          });
        },
      });
      return new Response(stream, {headers: {'Content-Type': type}});
    });
  }

  // The 2x pictures: their folder is there (empty) before main() runs, so
  // the game chooses 2x; the files come after the first frame, or are left
  // out with one line.
  if (dense) {
    Module.preRun.push(function () {
      FS.mkdirTree(kAssetsDir + '/x2');
    });
  }
  function fetchDensePictures() {
    fetch(dense.name, {credentials: 'same-origin'})
      .then(function (response) {
        if (!response.ok) throw new Error(dense.name + ': ' + response.status);
        return response.arrayBuffer();
      })
      .then(checkedPackage)
      .then(function (buffer) {
        putPictures(packageFiles(buffer), kAssetsDir + '/x2');
        console.info('tinytunes: 2x pictures in');
        keepDensePictures();
      })
      .catch(function (error) {
        console.warn('tinytunes: no 2x pictures (' + error + '); the 1x ones are drawn');
      });
  }

  Module.instantiateWasm = function (imports, done) {
    var counted = fetchCounted('tinytunes.wasm', 'application/wasm');
    var instantiated = WebAssembly.instantiateStreaming
      ? WebAssembly.instantiateStreaming(counted, imports)
      : counted.then(function (r) { return r.arrayBuffer(); }).then(function (bytes) {
          return WebAssembly.instantiate(bytes, imports);
        });
    instantiated.then(function (result) {
      done(result.instance, result.module);
    }, function (error) {
      var loading = document.getElementById('loading');
      if (loading) loading.classList.add('failed');
      console.error('tinytunes: error ' + error);
    });
    return {};
  };
  // The page works offline and installs on the home screen: the service
  // worker keeps the build (tinytunes-sw.js). Registered once the game
  // shows, so its copy of the build never shares the network with the
  // game's own first download.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('tinytunes-sw.js').catch(function (error) {
      console.warn('tinytunes: no offline copy: ' + error);
    });
  }
  // The 2x pictures are kept only for a page that used them.
  function keepDensePictures() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage({keep: dense.name});
    });
  }
  Module.tinytunesShown = function () {
    var loading = document.getElementById('loading');
    if (loading) loading.remove();
    keepOffline();
    if (dense) fetchDensePictures();
  };
  window.addEventListener('popstate', function () {
    history.pushState({tinytunes: true}, '');
    if (Module.calledRun) Module._tinytunes_back_key();
  });
})();
