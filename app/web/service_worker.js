// The game's service worker (the build writes it as tinytunes-sw.js, with
// its version and file list): the build's files come from a cache of this
// version, so the game starts offline; a new build is a new worker, which
// fills a cache of its own and drops the old one once it takes over. The
// sound packs (packs/) come from the network while there is one, and are
// kept for when there is not. The 2x pictures are kept only once a page
// that needs them asks (a page that does not never downloads them); a new
// build keeps them where the last one had. The data folder lives in
// IndexedDB, not here.
'use strict';

const kVersion = "__TINYTUNES_VERSION__";
const kFiles = "__TINYTUNES_FILES__";
const kOnDemand = "__TINYTUNES_ON_DEMAND__";
const kBuildCache = `tinytunes-build-${kVersion}`;
const kPackCache = 'tinytunes-packs';

// Revalidated, not fetched again, where the browser has them already.
const revalidated = (name) => new Request(name, { cache: 'no-cache' });

// The on-demand files an older build's cache holds: this device used them.
async function usedBefore() {
  const names = (await caches.keys()).filter((n) => n.startsWith('tinytunes-build-') && n !== kBuildCache);
  const used = [];
  for (const file of kOnDemand) {
    for (const name of names) {
      if (await (await caches.open(name)).match(file)) {
        used.push(file);
        break;
      }
    }
  }
  return used;
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(kBuildCache);
      await cache.addAll([...kFiles, ...(await usedBefore())].map(revalidated));
      await self.skipWaiting();
    })(),
  );
});

// A page that used an on-demand file asks for it to be kept.
async function keep(file) {
  const cache = await caches.open(kBuildCache);
  if (!(await cache.match(file))) await cache.add(revalidated(file));
}

self.addEventListener('message', (event) => {
  const file = event.data && event.data.keep;
  if (kOnDemand.includes(file)) event.waitUntil(keep(file));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((n) => n.startsWith('tinytunes-build-') && n !== kBuildCache).map((n) => caches.delete(n)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// Network first, the kept copy when the network fails; answers that are
// not whole (a range, an error) are not kept.
async function fromNetworkKeeping(request, cacheName) {
  const cache = await caches.open(cacheName);
  try {
    const response = await fetch(request);
    if (response.ok && response.status === 200) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const name = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (name.startsWith('packs/')) {
    event.respondWith(fromNetworkKeeping(request, kPackCache));
    return;
  }
  // The page itself with any query (?trace, ?seed): the build's copy.
  const file = request.mode === 'navigate' && name === '' ? 'tinytunes.html' : name;
  if (kOnDemand.includes(file)) {
    event.respondWith(
      caches
        .open(kBuildCache)
        .then((cache) => cache.match(file))
        .then((kept) => kept || fromNetworkKeeping(request, kBuildCache)),
    );
    return;
  }
  if (!kFiles.includes(file)) return;
  event.respondWith(
    caches
      .open(kBuildCache)
      .then((cache) => cache.match(file))
      .then((kept) => kept || fetch(request)),
  );
});
